/*
 * Converts an audio file to a temporary WAV with FFmpeg, decodes that into waveform levels and
 * pads them for the silence around the sound. extractDetailed() only queues the work; the static
 * extract() does it when the queue reaches the job. Each failure along the way ends in an empty
 * result instead of an exception.
 */
#include "recorded_waveform_extractor.h"

#include "ffmpeg_runner.h"
#include "services/audio/voice_file_folder.h"
#include "services/utils/time_of_day.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>

namespace corvanta {

namespace {

// Shared by all extractors in the process, so that two of them get different temporary file names
// even within the same millisecond.
std::atomic<int> nextInstance{0};

}  // namespace

RecordedWaveformExtractor::RecordedWaveformExtractor(std::shared_ptr<FfmpegRunner> runner,
                                                     RecordedWaveformLimits limits)
    : m_runner(std::move(runner)), m_limits(limits), m_instance(++nextInstance) {}

QStringList RecordedWaveformExtractor::extractionArguments(const QString& inputPath,
                                                           const QString& outputPath) {
    // The output format has to stay 16-bit PCM in a WAV container, because
    // decodePcm16WavWaveform() rejects anything else. "0:a:0" picks the first audio stream of the
    // input.
    return {QStringLiteral("-y"),      QStringLiteral("-v"),     QStringLiteral("error"),
            QStringLiteral("-nostdin"), QStringLiteral("-protocol_whitelist"),
            QStringLiteral("file"),    QStringLiteral("-i"),     inputPath,
            QStringLiteral("-map"),    QStringLiteral("0:a:0"),  QStringLiteral("-vn"),
            QStringLiteral("-ac"),     QStringLiteral("1"),      QStringLiteral("-ar"),
            QStringLiteral("16000"),   QStringLiteral("-c:a"),   QStringLiteral("pcm_s16le"),
            QStringLiteral("-f"),      QStringLiteral("wav"),    outputPath};
}

QCoro::Task<RecordedWaveformResult> RecordedWaveformExtractor::extractDetailed(
    QString source, double leadingSilenceSeconds, double trailingSilenceSeconds,
    StillWanted stillWanted) {
    // The job gets copies of the members and not this, so a queued job does not depend on the
    // extractor still existing.
    auto runner = m_runner;
    auto limits = m_limits;
    const int instance = m_instance;
    auto queue = m_queue;
    // The lambda is no coroutine itself: it passes its captures by value into extract(), whose own
    // frame then keeps them alive across its suspensions.
    std::function<QCoro::Task<RecordedWaveformResult>()> job =
        [runner, limits, instance, source, leadingSilenceSeconds, trailingSilenceSeconds,
         stillWanted]() {
            return extract(runner, limits, instance, source, leadingSilenceSeconds,
                           trailingSilenceSeconds, stillWanted);
        };
    auto queued = queue->run<RecordedWaveformResult>(std::move(job));
    co_return co_await std::move(queued);
}

QCoro::Task<RecordedWaveformResult> RecordedWaveformExtractor::extract(
    std::shared_ptr<FfmpegRunner> runner, RecordedWaveformLimits limits, int instance,
    QString source, double leading, double trailing, StillWanted stillWanted) {
    // Asked when the job's turn comes, not when it is queued. It is not asked again, so a request
    // that goes stale during the conversion still runs to its end; an empty callback counts as
    // wanted.
    if (stillWanted && !stillWanted()) {
        co_return RecordedWaveformResult{};
    }
    if (source.isEmpty() || !runner) {
        co_return RecordedWaveformResult{};
    }
    const QString path = waveformExtractionSource(source);
    const QFileInfo input(path);
    if (!input.isFile() || input.size() <= 0 || input.size() > limits.maxInputBytes) {
        co_return RecordedWaveformResult{};
    }
    const QString folder = voiceFileFolder();
    if (folder.isEmpty()) {
        co_return RecordedWaveformResult{};
    }
    // At clock value 5 ms, instance 2 writes "corvanta-waveform-5000-2.wav".
    const QString output = QDir(folder).filePath(
        QStringLiteral("corvanta-waveform-%1-%2.wav")
            .arg(clockMSecsSinceEpoch() * 1000)
            .arg(instance));
    // Clears a leftover of the same name, so that an old file cannot be taken for this run's
    // output.
    QFile::remove(output);
    RecordedWaveformResult result;
    try {
        auto run = runner->run(extractionArguments(path, output), limits.runTimeout);
        const FfmpegRunResult ran = co_await std::move(run);
        QFile file(output);
        if (ran.success && file.size() >= 1 && file.open(QIODevice::ReadOnly)) {
            const auto decoded = decodePcm16WavWaveform(file.readAll(), kReferenceWaveformBars);
            if (decoded && !decoded->levels.isEmpty()) {
                // The padding needs the duration in seconds, while result.duration keeps the
                // decoded length without the added silence.
                result.levels = withWaveformSilencePadding(
                    decoded->levels, decoded->duration.count() / 1e6, leading, trailing);
                result.duration = decoded->duration;
            }
        }
    } catch (...) {
        result = RecordedWaveformResult{};
    }
    // Reached after success and after an exception alike. The QFile above has gone out of scope by
    // now, so its handle is closed before the removal.
    QFile::remove(output);
    co_return result;
}

}  // namespace corvanta
