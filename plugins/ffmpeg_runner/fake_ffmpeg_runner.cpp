/*
 * Answers run calls without starting a program: each call is logged, its coroutine handle is
 * parked in m_hung while hang is set, and the result is then built from the public fields.
 * releaseHungRuns resumes the parked handles.
 */
#include "fake_ffmpeg_runner.h"

#include <QFile>

#include <utility>

namespace corvanta {

namespace {

struct Hold {
    std::vector<std::coroutine_handle<>>* hung;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) { hung->push_back(handle); }
    void await_resume() const noexcept {}
};

}  // namespace

FakeFfmpegRunner::~FakeFfmpegRunner() {
    // Frames still parked here are never resumed; they go with the process.
    m_hung.clear();
}

QCoro::Task<FfmpegRunResult> FakeFfmpegRunner::run(QStringList arguments,
                                                   std::chrono::milliseconds timeout) {
    runs.append({arguments, timeout});
    if (hang) {
        Hold hold{&m_hung};
        co_await hold;
    }
    // The fields are read after any wait, so a test can still change succeed or outputBytes before
    // it releases a hung run.
    FfmpegRunResult result;
    result.success = succeed;
    result.exitCode = succeed ? 0 : 1;
    result.output = succeed ? QString() : QStringLiteral("fake ffmpeg failed");
    if (succeed && !arguments.isEmpty()) {
        QFile out(arguments.last());
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            out.write(outputBytes);
        }
    }
    co_return result;
}

void FakeFfmpegRunner::releaseHungRuns() {
    hang = false;
    // The list is emptied first, so a resumed run that leads to another parked one cannot change
    // the vector being walked.
    for (const std::coroutine_handle<> handle : std::exchange(m_hung, {})) {
        handle.resume();
    }
}

}  // namespace corvanta
