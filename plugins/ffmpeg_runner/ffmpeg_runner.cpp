/*
 * Holds one process-wide slot for an installed runner and falls back to a process runner, built on
 * first need, while the slot is null.
 */
#include "ffmpeg_runner.h"

#include "process_ffmpeg_runner.h"

namespace corvanta {

namespace {

// A function-local static is ready even when first used during another file's static
// initialisation.
std::shared_ptr<FfmpegRunner>& installed() {
    static std::shared_ptr<FfmpegRunner> runner;
    return runner;
}

}  // namespace

void installFfmpegRunner(std::shared_ptr<FfmpegRunner> runner) {
    installed() = std::move(runner);
}

std::shared_ptr<FfmpegRunner> ffmpegRunner() {
    if (const std::shared_ptr<FfmpegRunner> runner = installed()) {
        return runner;
    }
    static const std::shared_ptr<FfmpegRunner> process = std::make_shared<ProcessFfmpegRunner>();
    return process;
}

}  // namespace corvanta
