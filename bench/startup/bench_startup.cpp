// Start-up of the host with its module against a bare Qt Quick window, both on the offscreen
// platform: time to the native splash's first paint, time to the engine's first frame and peak
// memory. The two programs start in turns, so a load on the machine falls on both alike; the
// summary prints each figure beside the bare window's from the same run, with its goal. Both
// start from a plain copy of the program folder, as an installed program does: a module the
// linker has just written sits in the page cache in large folios that the start maps whole,
// which read 10 MiB and more above the start of the same file copied.
#include <benchmark/benchmark.h>

#include "floor_reporter.h"

#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct StartUp {
    double splashSeconds = -1;  // -1: the program printed no such mark
    double firstFrameSeconds = -1;
    double peakMiB = 0;
};

// Starts the program, timestamps its marks as they arrive on its output, and reads its peak
// resident size from the kernel when it has exited.
std::optional<StartUp> runOnce(const std::string& program) {
    int output[2];
    if (pipe(output) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addclose(&actions, output[1]);
    std::vector<char*> argv{const_cast<char*>(program.c_str()),
                            const_cast<char*>("--quit-after-first-frame"),
                            const_cast<char*>("--print-start-up-marks"), nullptr};
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        return std::nullopt;
    }

    StartUp result;
    std::string pending;
    char buffer[512];
    pollfd readable{output[0], POLLIN, 0};
    while (poll(&readable, 1, 120000) > 0) {
        const ssize_t size = read(output[0], buffer, sizeof buffer);
        if (size <= 0) {
            break;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        pending.append(buffer, static_cast<std::size_t>(size));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (line == "splash painted") {
                result.splashSeconds = seconds;
            } else if (line == "first frame") {
                result.firstFrameSeconds = seconds;
            }
        }
    }
    close(output[0]);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0 || result.firstFrameSeconds < 0) {
        return std::nullopt;
    }
    result.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return result;
}

std::vector<StartUp> g_bare;
std::vector<StartUp> g_corvanta;

// Copies `from` into `to` file by file with plain reads and writes, keeping each file's mode.
bool copyFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(to, error);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from, error)) {
        const fs::path target = to / fs::relative(entry.path(), from);
        if (entry.is_directory()) {
            fs::create_directories(target, error);
        } else if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ofstream out(target, std::ios::binary | std::ios::trunc);
            out << in.rdbuf();
            if (!out.good()) {
                return false;
            }
            out.close();
            fs::permissions(target, fs::status(entry.path()).permissions(), error);
        }
    }
    return !error;
}

// The programs' folder copied once per run, removed at exit.
const std::string& programFolder() {
    static const std::string folder = [] {
        namespace fs = std::filesystem;
        char pattern[] = "/tmp/corvanta-startup-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made == nullptr || !copyFolder(CORVANTA_BIN_DIR, made)) {
            return std::string(CORVANTA_BIN_DIR "/");
        }
        static const std::string copy = made;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(copy, ignored);
        });
        return copy + "/";
    }();
    return folder;
}

void BM_StartUpInTurns(benchmark::State& state) {
    const std::string& folder = programFolder();
    for (auto _ : state) {
        const auto bare = runOnce(folder + "bare_quick_window");
        const auto corvanta = runOnce(folder + "corvanta_app");
        if (!bare || !corvanta) {
            state.SkipWithError("a program did not draw its first frame and exit with 0");
            return;
        }
        g_bare.push_back(*bare);
        g_corvanta.push_back(*corvanta);
        state.SetIterationTime(corvanta->firstFrameSeconds);
    }
}

BENCHMARK(BM_StartUpInTurns)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

template <typename Field>
std::vector<double> column(const std::vector<StartUp>& runs, Field field) {
    std::vector<double> values;
    for (const StartUp& run : runs) {
        values.push_back(run.*field);
    }
    return values;
}

// Medians, and the range of the ratio of each pair of runs started one after the other.
template <typename Field>
void printAgainstBare(const char* figure, Field field, Field bareField, double scale,
                      const char* unit, double goal) {
    const std::vector<double> values = column(g_corvanta, field);
    const std::vector<double> floors = column(g_bare, bareField);
    if (*std::min_element(values.begin(), values.end()) < 0) {
        std::printf("%s: not reported by corvanta_app\n", figure);
        return;
    }
    std::vector<double> ratios;
    for (std::size_t i = 0; i < values.size(); ++i) {
        ratios.push_back(values[i] / floors[i]);
    }
    const double value = corvanta::bench::medianOf(values);
    const double floorValue = corvanta::bench::medianOf(floors);
    std::printf(
        "%s: corvanta_app %.1f %s, bare window %.1f %s, %.2f× (goal ≤ %.1f×; pairs "
        "%.2f–%.2f×)\n",
        figure, value * scale, unit, floorValue * scale, unit, value / floorValue, goal,
        *std::min_element(ratios.begin(), ratios.end()),
        *std::max_element(ratios.begin(), ratios.end()));
    corvanta::bench::printFigureLine(figure, value * scale, unit, "bare window", floorValue * scale,
                                     goal);
}

}  // namespace

int main(int argc, char** argv) {
    // Both programs run headless unless the caller chose a platform.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_bare.empty() || g_bare.size() != g_corvanta.size()) {
        return 1;
    }
    std::printf("%zu runs of each, in turns\n", g_bare.size());
    // The bare window has no splash: its first frame is the floor of both times.
    printAgainstBare("native splash first paint", &StartUp::splashSeconds,
                     &StartUp::firstFrameSeconds, 1e3, "ms", 1.2);
    printAgainstBare("engine first frame", &StartUp::firstFrameSeconds, &StartUp::firstFrameSeconds,
                     1e3, "ms", 2.0);
    printAgainstBare("peak memory", &StartUp::peakMiB, &StartUp::peakMiB, 1.0, "MiB", 2.0);
    return 0;
}
