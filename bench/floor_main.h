#pragma once

// The main of a bench whose figures stand against one floor of the same run.
#include "floor_reporter.h"
#include "result_digest.h"

#include <QCoreApplication>

#include <functional>
#include <string>
#include <vector>

namespace corvanta::bench {

// A figure printed against the floor: its words, its benchmark, its goal (0: the ratio alone).
struct FloorFigure {
    std::string figure;
    std::string name;
    double goal = 0;
};

// Runs the registered benchmarks and prints each figure against `floorName` (`floorFigure` its
// words). With "--digest" among the arguments, the digest of `addResults` follows; `after` runs
// last, under the application, when given.
inline int runAgainstFloor(int argc, char** argv, const std::string& floorFigure,
                           const std::string& floorName, const std::vector<FloorFigure>& figures,
                           const std::function<void(QCryptographicHash&)>& addResults = {},
                           const std::function<void()>& after = {}) {
    QCoreApplication application(argc, argv);
    const bool digest = takeFlag(argc, argv, "--digest");
    FloorReporter reporter;
    runWith(reporter, argc, argv);
    for (const FloorFigure& figure : figures) {
        reporter.printAgainstFloor(figure.figure, figure.name, floorFigure, floorName, figure.goal);
    }
    if (digest && addResults) {
        printDigest(addResults);
    }
    if (after) {
        after();
    }
    return 0;
}

}  // namespace corvanta::bench
