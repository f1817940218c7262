#include "services/section_recorder/offscreen_video_synthesizer.h"

#include <algorithm>
#include <cmath>

#include "services/storage/app_directories.h"

namespace corvanta {
namespace {

constexpr double kUnknownAudioSeconds = 1.5;
constexpr double kPauseBetweenRepeatsSeconds = 1.5;
// Each word's audio starts this long after its segment does.
constexpr double kLeadInSeconds = 0.35;

}  // namespace

QString OffscreenVideoSynthesizer::qualityLabel(int width) {
    return width < 3840 ? QStringLiteral("1080P") : QStringLiteral("4K");
}

QString OffscreenVideoSynthesizer::cleanSectionName(const QString& sectionName) {
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString cleaned = sectionName;
    for (QChar& c : cleaned)
        if (forbidden.contains(c))
            c = u'_';
    return cleaned.trimmed();
}

QString OffscreenVideoSynthesizer::listeningFileName(const QString& sectionName,
                                                     qsizetype wordCount, int width) {
    return cleanSectionName(sectionName) + QStringLiteral("_随身听录制_") +
           QString::number(wordCount) + QStringLiteral("词_离屏") + qualityLabel(width) +
           QStringLiteral(".mp4");
}

QString OffscreenVideoSynthesizer::listeningOutputPath(const QString& folder,
                                                       const QString& fileName) {
    return folder.isEmpty() ? fileName : folder + u'/' + fileName;
}

ListeningTimeline OffscreenVideoSynthesizer::buildListeningTimeline(
    const QList<ListeningWordAudio>& words, int audioRepeatCount, double repeatIntervalSeconds) {
    const int repeats = std::clamp(audioRepeatCount, 1, 3);
    const double gap = std::clamp(std::isnan(repeatIntervalSeconds) || repeatIntervalSeconds < 1.0
                                      ? 3.0
                                      : repeatIntervalSeconds,
                                  1.0, 10.0);
    ListeningTimeline timeline;
    qint64 startMs = 0;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const ListeningWordAudio& word = words.at(i);
        const double audio = word.durationSeconds.value_or(kUnknownAudioSeconds);
        const double spoken =
            repeats == 1 ? audio : audio * repeats + (repeats - 1) * kPauseBetweenRepeatsSeconds;
        const double seconds = spoken + kLeadInSeconds + gap;
        const qint64 frames = std::max<qint64>(1, std::llround(seconds * kFramesPerSecond));
        if (!word.path.isEmpty() && word.fileExists) {
            for (int k = 0; k < repeats; ++k) {
                const qint64 offset =
                    std::llround(k * (audio * 1000.0 + kPauseBetweenRepeatsSeconds * 1000.0));
                timeline.audioClips.append(
                    {word.path, offset + startMs + std::llround(kLeadInSeconds * 1000.0)});
            }
        }
        timeline.segments.append({i, frames});
        timeline.totalFrames += frames;
        startMs += std::llround(static_cast<double>(frames) / kFramesPerSecond * 1000.0);
    }
    if (!words.isEmpty()) {
        timeline.segments.append({words.size() - 1, kTrailingFrames});
        timeline.totalFrames += kTrailingFrames;
    }
    return timeline;
}

QCoro::Task<SectionVideoRecordingResult> OffscreenVideoSynthesizer::synthesizeListening(
    QString sectionName, QString chapterName, QString corpusLabel, QList<WordData> words,
    std::function<bool()> isCancelled,
    std::function<void(double progress, QString status)> onProgress) {
    Q_UNUSED(chapterName)
    Q_UNUSED(corpusLabel)
    Q_UNUSED(isCancelled)
    Q_UNUSED(onProgress)
    const QString fileName = listeningFileName(sectionName, words.size());
    const bool available = co_await AppleAvAssetWriterBridge::isAvailable();
    QString folder = AppDirectories::documents();
    if (folder.isNull())
        folder = QStringLiteral("/tmp");
    const QString outputPath = listeningOutputPath(folder, fileName);
    Q_UNUSED(outputPath)
    if (words.isEmpty())
        co_return SectionVideoRecordingResult::failure(
            fileName, QStringLiteral("单词列表为空，无法生成随身听视频"));
    // Only a native writer goes on from here. None exists on this platform, whatever the channel
    // is given, so nothing is written; a writer added later must create its file exclusively
    // (docs/decisions/0042).
    Q_UNUSED(available)
    co_return SectionVideoRecordingResult::failure(
        fileName, QStringLiteral("当前系统环境暂不支持 Apple AVAssetWriter 硬件编码管道"));
}

}  // namespace corvanta
