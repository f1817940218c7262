#pragma once

#include "ffmpeg_runner.h"

namespace corvanta {

// QProcess with a program and an argument vector, never a shell: no argument is ever read by
// anything but FFmpeg. Standard input is the null device, so a run never waits on it; the error
// stream is kept for the result; a run past its time-out is killed.
class ProcessFfmpegRunner : public FfmpegRunner {
public:
    // `program`: an absolute path or a name looked up on PATH; empty means "ffmpeg" (or
    // CORVANTA_FFMPEG_PATH when set).
    explicit ProcessFfmpegRunner(QString program = {});

    QCoro::Task<FfmpegRunResult> run(QStringList arguments,
                                     std::chrono::milliseconds timeout) override;

    const QString& program() const { return m_program; }

private:
    QString m_program;
};

}  // namespace corvanta
