// Time from process start to the first drawn frame, for the host with its module and for a bare
// Qt Quick window, both on the offscreen platform; the ratio is printed at the end.
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

std::map<std::string, double> g_meanSeconds;

double runOnce(const QString& program) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains("QT_QPA_PLATFORM")) {
        environment.insert("QT_QPA_PLATFORM", "offscreen");
    }
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, {QStringLiteral("--quit-after-first-frame")});
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        return -1.0;
    }
    return timer.nsecsElapsed() / 1e9;
}

void startUp(benchmark::State& state, const char* name, const char* program) {
    const QString path = QStringLiteral(CORVANTA_BIN_DIR "/") + QLatin1String(program);
    double total = 0;
    std::int64_t runs = 0;
    for (auto _ : state) {
        const double seconds = runOnce(path);
        if (seconds < 0) {
            state.SkipWithError("the program did not draw its first frame and exit with 0");
            return;
        }
        state.SetIterationTime(seconds);
        total += seconds;
        ++runs;
    }
    if (runs > 0) {
        g_meanSeconds[name] = total / runs;
    }
}

BENCHMARK_CAPTURE(startUp, bare_quick_window, "bare", "bare_quick_window")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(startUp, corvanta_app, "corvanta", "corvanta_app")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_meanSeconds.count("bare") && g_meanSeconds.count("corvanta")) {
        std::printf(
            "start-up to first frame: corvanta_app %.1f ms, bare window %.1f ms, ratio %.2f\n",
            g_meanSeconds["corvanta"] * 1e3, g_meanSeconds["bare"] * 1e3,
            g_meanSeconds["corvanta"] / g_meanSeconds["bare"]);
    }
    return 0;
}
