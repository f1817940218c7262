/*
 * Runs the program through QProcess and suspends the calling coroutine until it ends, fails to
 * start or passes its deadline. The signal handlers and the coroutine share a RunState: handlers
 * call finish, which schedules the resume, and the coroutine then reads the exit state. The wait
 * depends on a running Qt event loop in the calling thread.
 */
#include "process_ffmpeg_runner.h"

#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <coroutine>

namespace corvanta {

namespace {

// Caps what is kept of FFmpeg's chatter: its banner and progress lines are not needed whole.
constexpr qsizetype kMaxKeptOutput = 64 * 1024;

// The environment variable wins and is not checked. The bare name is the last resort, so a missing
// program shows up as a failed start of the run.
QString defaultProgram() {
    const QString configured = qEnvironmentVariable("CORVANTA_FFMPEG_PATH");
    if (!configured.isEmpty()) {
        return configured;
    }
    const QString found = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    return found.isEmpty() ? QStringLiteral("ffmpeg") : found;
}

struct RunState {
    bool done = false;
    std::coroutine_handle<> waiter;
    void finish() {
        if (done) {
            return;
        }
        done = true;
        if (waiter) {
            // Resumed from the event loop, not inside the signal: the coroutine destroys the
            // QProcess when it ends, which must not happen while that object is still emitting.
            QTimer::singleShot(0, [handle = std::exchange(waiter, {})] { handle.resume(); });
        }
    }
};

struct RunWait {
    RunState* state;
    // finish may already have run before the coroutine waits. Suspending then would hang for good,
    // since finish acts only once.
    bool await_ready() const noexcept { return state->done; }
    void await_suspend(std::coroutine_handle<> handle) { state->waiter = handle; }
    void await_resume() const noexcept {}
};

}  // namespace

ProcessFfmpegRunner::ProcessFfmpegRunner(QString program)
    : m_program(program.isEmpty() ? defaultProgram() : std::move(program)) {}

QCoro::Task<FfmpegRunResult> ProcessFfmpegRunner::run(QStringList arguments,
                                                      std::chrono::milliseconds timeout) {
    auto state = std::make_shared<RunState>();
    auto process = std::make_unique<QProcess>();
    FfmpegRunResult result;
    process->setProgram(m_program);
    process->setArguments(arguments);
    // Input from the null device: FFmpeg never waits on, or reads commands from, a stdin of ours.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    QProcess* raw = process.get();
    QObject::connect(raw, &QProcess::readyReadStandardError, raw, [raw, &result] {
        // Read even when the cap is reached, so QProcess's buffer does not grow. The cap counts
        // characters: with 65000 kept, a chunk of 1000 adds 536.
        const QByteArray chunk = raw->readAllStandardError();
        if (result.output.size() < kMaxKeptOutput) {
            result.output += QString::fromUtf8(chunk).left(kMaxKeptOutput - result.output.size());
        }
    });
    QObject::connect(raw, &QProcess::finished, raw, [state] { state->finish(); });
    QObject::connect(raw, &QProcess::errorOccurred, raw, [state](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            state->finish();
        }
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, raw, [raw, state, &result] {
        result.timedOut = true;
        raw->kill();
        // For a running program the finished signal ends the wait after the kill; with no process
        // left that signal will not come.
        if (raw->state() == QProcess::NotRunning) {
            state->finish();
        }
    });
    raw->start(QIODevice::ReadOnly);
    deadline.start(timeout);
    RunWait wait{state.get()};
    co_await wait;
    deadline.stop();
    // The handlers write to result by reference, so they are cut off before the coroutine
    // completes it.
    raw->disconnect();
    const QByteArray rest = raw->readAllStandardError();
    if (!rest.isEmpty() && result.output.size() < kMaxKeptOutput) {
        result.output += QString::fromUtf8(rest).left(kMaxKeptOutput - result.output.size());
    }
    // QProcess reports NormalExit for a program that never started, hence the second test. A
    // killed run counts as a crash and gives exit code -1.
    const bool exited = raw->exitStatus() == QProcess::NormalExit && raw->error() != QProcess::FailedToStart;
    result.exitCode = exited ? raw->exitCode() : -1;
    result.success = !result.timedOut && exited && result.exitCode == 0;
    if (raw->state() != QProcess::NotRunning) {
        raw->kill();
        raw->waitForFinished(1000);
    }
    co_return result;
}

}  // namespace corvanta
