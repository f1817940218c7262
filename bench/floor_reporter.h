#pragma once

// The console table as usual, plus the time per iteration and the counters of every benchmark
// kept by name, so that main can print each figure beside its floor from the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace corvanta::bench {

// One figure for scripts/bench, after the line a reader sees: tab-separated fields
// "@figure", figure, value, unit, floor figure, floor value, ratio, goal. The ratio is "-" for a
// figure measured on its own, whose goal is then in the value's unit; the goal is "-" when the
// bench has none (scripts/bench may hold one).
inline void printFigureLine(const std::string& figure, double value, const char* unit,
                            const std::string& floorFigure, double floorValue, double goal) {
    std::printf("@figure\t%s\t%.3f\t%s\t%s\t", figure.c_str(), value, unit,
                floorFigure.empty() ? "-" : floorFigure.c_str());
    if (floorFigure.empty() || floorValue <= 0) {
        std::printf("-\t-\t");
    } else {
        std::printf("%.3f\t%.3f\t", floorValue, value / floorValue);
    }
    if (goal > 0) {
        std::printf("%g\n", goal);
    } else {
        std::printf("-\n");
    }
    std::fflush(stdout);
}

// A figure that has no floor, only a goal in its own unit: "figure: 3.2 ms (goal ≤ 4 ms)".
inline void printAgainstGoal(const std::string& figure, double value, const char* unit,
                             double goal) {
    std::printf("%s: %.1f %s", figure.c_str(), value, unit);
    if (goal > 0) {
        std::printf(" (goal ≤ %g %s)", goal, unit);
    }
    std::printf("\n");
    printFigureLine(figure, value, unit, {}, 0, goal);
}

// The medians of a figure and its floor timed in turns, in ms: on a shared machine a load
// that comes and goes falls on both alike, which one run of each after the other does not give.
struct AlternatedTimes {
    double figureMs = 0;
    double floorMs = 0;
    std::vector<double> ratios;  // figure over floor, round by round
};

inline double medianOf(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// `rounds` rounds, each the floor then the figure (the order swapped every other round, so
// that neither always runs on the caches the other left). `prepare`, untimed, runs at the start
// of each round, for a figure that needs a fresh input.
inline AlternatedTimes alternate(int rounds, const std::function<void()>& floor,
                                 const std::function<void()>& figure,
                                 const std::function<void()>& prepare = {}) {
    using Clock = std::chrono::steady_clock;
    const auto timed = [&](const std::function<void()>& work) {
        const Clock::time_point start = Clock::now();
        work();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    std::vector<double> floors;
    std::vector<double> figures;
    AlternatedTimes times;
    for (int round = 0; round < rounds; ++round) {
        if (prepare) {
            prepare();
        }
        double floorMs = 0;
        double figureMs = 0;
        if (round % 2 == 0) {
            floorMs = timed(floor);
            figureMs = timed(figure);
        } else {
            figureMs = timed(figure);
            floorMs = timed(floor);
        }
        floors.push_back(floorMs);
        figures.push_back(figureMs);
        times.ratios.push_back(floorMs > 0 ? figureMs / floorMs : 0);
    }
    times.floorMs = medianOf(floors);
    times.figureMs = medianOf(figures);
    return times;
}

// "figure: 95.0 ms, floor 40.0 ms, 2.38× (goal ≤ 2.5×; rounds 2.10–2.60×)" and the script's line.
inline void printAlternated(const std::string& figure, const AlternatedTimes& times,
                            const std::string& floorFigure, double goal) {
    const auto [low, high] = std::minmax_element(times.ratios.begin(), times.ratios.end());
    std::printf("%s: %.2f ms, %s %.2f ms, %.2f×", figure.c_str(), times.figureMs,
                floorFigure.c_str(), times.floorMs,
                times.floorMs > 0 ? times.figureMs / times.floorMs : 0.0);
    if (goal > 0) {
        std::printf(" (goal ≤ %g×", goal);
    } else {
        std::printf(" (");
    }
    if (low != times.ratios.end()) {
        std::printf("%srounds %.2f–%.2f×", goal > 0 ? "; " : "", *low, *high);
    }
    std::printf(")\n");
    printFigureLine(figure, times.figureMs, "ms", floorFigure, times.floorMs, goal);
}

class FloorReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                m_seconds[run.benchmark_name()] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
                for (const auto& [counter, value] : run.counters) {
                    m_counters[run.benchmark_name()][counter] = value.value;
                }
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
        printRatio(figure, value->second * 1e3, floorFigure, floor->second * 1e3, "ms", goal);
    }

    // As printAgainstFloor, with a counter of each run (in `unit`) in place of its time.
    void printCounterAgainstFloor(const std::string& figure, const std::string& name,
                                  const std::string& floorFigure, const std::string& floorName,
                                  const std::string& counter, const char* unit,
                                  double goal = 0) const {
        const auto value = counterOf(name, counter);
        const auto floor = counterOf(floorName, counter);
        if (value < 0 || floor < 0) {
            return;
        }
        printRatio(figure, value, floorFigure, floor, unit, goal);
    }

    // The time of one run, in ms, against a goal in ms.
    void printTimeAgainstGoal(const std::string& figure, const std::string& name,
                              double goal) const {
        const auto value = m_seconds.find(name);
        if (value != m_seconds.end()) {
            printAgainstGoal(figure, value->second * 1e3, "ms", goal);
        }
    }

    // A counter of one run against a goal in its own unit.
    void printCounterAgainstGoal(const std::string& figure, const std::string& name,
                                 const std::string& counter, const char* unit, double goal) const {
        const double value = counterOf(name, counter);
        if (value >= 0) {
            printAgainstGoal(figure, value, unit, goal);
        }
    }

private:
    // -1 when that run or counter is missing.
    double counterOf(const std::string& name, const std::string& counter) const {
        const auto run = m_counters.find(name);
        if (run == m_counters.end()) {
            return -1;
        }
        const auto value = run->second.find(counter);
        return value == run->second.end() ? -1 : value->second;
    }

    static void printRatio(const std::string& figure, double value, const std::string& floorFigure,
                           double floor, const char* unit, double goal) {
        std::printf("%s: %.1f %s, %s %.1f %s, %.2f×", figure.c_str(), value, unit,
                    floorFigure.c_str(), floor, unit, value / floor);
        if (goal > 0) {
            std::printf(" (goal ≤ %.1f×)", goal);
        }
        std::printf("\n");
        printFigureLine(figure, value, unit, floorFigure, floor, goal);
    }

    std::map<std::string, double> m_seconds;
    std::map<std::string, std::map<std::string, double>> m_counters;
};

// Runs the registered benchmarks through the reporter.
inline void runWith(FloorReporter& reporter, int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}

}  // namespace corvanta::bench
