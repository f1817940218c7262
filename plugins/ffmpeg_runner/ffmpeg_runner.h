#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

namespace corvanta {

struct FfmpegRunResult {
    bool success = false;
    int exitCode = -1;
    // What the program wrote to its error stream, where FFmpeg reports.
    QString output;
    bool timedOut = false;
};

// Runs the `ffmpeg` program with the caller's arguments as they are: it adds no flag of its
// own. Never fails; a program that cannot start or runs past `timeout` gives success false.
class FfmpegRunner {
public:
    FfmpegRunner() = default;
    virtual ~FfmpegRunner() = default;

    FfmpegRunner(const FfmpegRunner&) = delete;
    FfmpegRunner& operator=(const FfmpegRunner&) = delete;

    virtual QCoro::Task<FfmpegRunResult> run(QStringList arguments,
                                             std::chrono::milliseconds timeout) = 0;
};

// The registration name the host gives the plug-in, also the published service's name.
inline constexpr char kFfmpegRunnerPluginName[] = "CorvantaFfmpegRunnerPlugin";

// A runner for the whole process that wins over the default one (tests install their fake);
// null puts the default back.
void installFfmpegRunner(std::shared_ptr<FfmpegRunner> runner);
// The installed runner, else one process runner for the whole process.
std::shared_ptr<FfmpegRunner> ffmpegRunner();

}  // namespace corvanta
