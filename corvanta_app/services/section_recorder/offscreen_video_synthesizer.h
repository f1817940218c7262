#pragma once

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "models/word_data.h"
#include "services/section_recorder/apple_av_asset_writer_bridge.h"
#include "services/section_recorder/section_video_recording_result.h"

namespace corvanta {

// One stretch of a listening video showing one word.
struct ListeningSegment {
    qint64 wordIndex = 0;
    qint64 durationFrames = 1;

    bool operator==(const ListeningSegment&) const = default;
};

// What the timeline knows of one word's audio: its cached file (empty when none), whether that
// file exists, and its length when the writer could read one.
struct ListeningWordAudio {
    QString path;
    bool fileExists = false;
    std::optional<double> durationSeconds;
};

struct ListeningTimeline {
    QList<ListeningSegment> segments;
    QList<AssetWriterAudioClip> audioClips;
    qint64 totalFrames = 0;
};

// Turns a section into a listen-only video through the native writer. No writer exists on this
// platform, so a synthesis computes its file name and place, checks the words and ends with the
// not-supported failure, writing nothing.
class OffscreenVideoSynthesizer {
public:
    static constexpr int defaultWidth = 3840;
    static constexpr int defaultHeight = 2160;
    static constexpr int defaultBitrate = 16000000;
    static constexpr int kFramesPerSecond = 10;
    // The last word stays on screen this much longer (2 s).
    static constexpr int kTrailingFrames = 20;

    static QCoro::Task<SectionVideoRecordingResult> synthesizeListening(
        QString sectionName, QString chapterName, QString corpusLabel, QList<WordData> words,
        std::function<bool()> isCancelled,
        std::function<void(double progress, QString status)> onProgress);

    static QString qualityLabel(int width);
    // Path separators and the characters file systems refuse become "_".
    static QString cleanSectionName(const QString& sectionName);
    static QString listeningFileName(const QString& sectionName, qsizetype wordCount,
                                     int width = defaultWidth);
    // The documents folder, "/tmp" when it cannot be found; the bare name without a folder.
    static QString listeningOutputPath(const QString& folder, const QString& fileName);

    // The segments and audio clips of the words in order, from the session's raw repeat count
    // (clamped to 1–3) and repeat interval in seconds (3 below 1, then clamped to 1–10).
    static ListeningTimeline buildListeningTimeline(const QList<ListeningWordAudio>& words,
                                                    int audioRepeatCount,
                                                    double repeatIntervalSeconds);
};

}  // namespace corvanta
