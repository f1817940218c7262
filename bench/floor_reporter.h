#pragma once

// The console table as usual, plus the time per iteration of every benchmark kept by name, so
// that main can print each figure beside its floor from the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace corvanta::bench {

class FloorReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                m_seconds[run.benchmark_name()] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // "figure: 95.0 ms, floor 40.0 ms, 2.38× (goal ≤ 2.5×)"; nothing when either did not run.
    // A goal of 0 prints the ratio alone.
    void printAgainstFloor(const std::string& figure, const std::string& name,
                           const std::string& floorFigure, const std::string& floorName,
                           double goal = 0) const {
        const auto value = m_seconds.find(name);
        const auto floor = m_seconds.find(floorName);
        if (value == m_seconds.end() || floor == m_seconds.end()) {
            return;
        }
        std::printf("%s: %.1f ms, %s %.1f ms, %.2f×", figure.c_str(), value->second * 1e3,
                    floorFigure.c_str(), floor->second * 1e3, value->second / floor->second);
        if (goal > 0) {
            std::printf(" (goal ≤ %.1f×)", goal);
        }
        std::printf("\n");
    }

private:
    std::map<std::string, double> m_seconds;
};

// Runs the registered benchmarks through the reporter.
inline void runWith(FloorReporter& reporter, int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}

}  // namespace corvanta::bench
