#pragma once

#include "ffmpeg_runner.h"

#include <QByteArray>
#include <QList>

#include <coroutine>
#include <vector>

namespace corvanta {

// Records every run. Unless `hang` is set, it answers at once: on success it writes
// `outputBytes` to the last argument (FFmpeg's output path), as the real program would.
// A hanging run waits until `releaseHungRuns`, then answers as configured.
class FakeFfmpegRunner : public FfmpegRunner {
public:
    struct Run {
        QStringList arguments;
        std::chrono::milliseconds timeout{0};
    };

    ~FakeFfmpegRunner() override;

    QCoro::Task<FfmpegRunResult> run(QStringList arguments,
                                     std::chrono::milliseconds timeout) override;

    void releaseHungRuns();
    int hungRuns() const { return static_cast<int>(m_hung.size()); }

    QList<Run> runs;
    bool succeed = true;
    bool hang = false;
    QByteArray outputBytes;

private:
    std::vector<std::coroutine_handle<>> m_hung;
};

}  // namespace corvanta
