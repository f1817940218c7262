#pragma once

#include "services/audio/serial_async_queue.h"
#include "services/voice/waveform_levels.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

class FfmpegRunner;

struct RecordedWaveformResult {
    WaveformLevels levels;
    std::optional<std::chrono::microseconds> duration;

    bool isEmpty() const { return levels.isEmpty() && !duration; }
};

struct RecordedWaveformLimits {
    // A source larger than this is not handed to FFmpeg.
    qint64 maxInputBytes = 64 * 1024 * 1024;
    std::chrono::milliseconds runTimeout{30000};
};

// Turns any audio file into a padded 56-bar waveform through a 16 kHz mono WAV made by FFmpeg.
// One conversion runs at a time per extractor; a job whose request went stale before its turn
// returns the empty result without running.
class RecordedWaveformExtractor {
public:
    using StillWanted = std::function<bool()>;

    explicit RecordedWaveformExtractor(std::shared_ptr<FfmpegRunner> runner,
                                       RecordedWaveformLimits limits = {});

    // Never fails: any failure gives the empty result; the temporary WAV is always removed.
    QCoro::Task<RecordedWaveformResult> extractDetailed(QString source,
                                                        double leadingSilenceSeconds,
                                                        double trailingSilenceSeconds,
                                                        StillWanted stillWanted = {});

    // The fixed conversion command with "-nostdin" and "-protocol_whitelist file" before "-i".
    static QStringList extractionArguments(const QString& inputPath, const QString& outputPath);

private:
    static QCoro::Task<RecordedWaveformResult> extract(std::shared_ptr<FfmpegRunner> runner,
                                                       RecordedWaveformLimits limits,
                                                       int instance, QString source,
                                                       double leading, double trailing,
                                                       StillWanted stillWanted);

    std::shared_ptr<FfmpegRunner> m_runner;
    RecordedWaveformLimits m_limits;
    int m_instance = 0;
    std::shared_ptr<SerialAsyncQueue> m_queue = std::make_shared<SerialAsyncQueue>();
};

}  // namespace corvanta
