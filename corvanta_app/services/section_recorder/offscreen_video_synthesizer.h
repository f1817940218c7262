#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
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

// What a synthesis reaches of the dictation page: its preparations, the word audio in the cache,
// the playback settings and the offscreen listening view. Unset parts count as absent.
struct ListeningSynthesisEnvironment {
    using Progress = std::function<void(int done, int total)>;
    std::function<bool()> mounted;
    using Preparation = std::function<QCoro::Task<bool>(std::function<bool()> isCancelled,
                                                        Progress, QList<WordData> words)>;
    Preparation preloadAudio;
    Preparation preloadImages;
    // The word's audio file in the cache; empty when it has none.
    std::function<QCoro::Task<QString>(WordData word)> cachedAudioPath;
    int audioRepeatCount = 1;
    double repeatIntervalSeconds = 3;
    // Lays the listening view of `words` out offscreen for frames of `size`; false without one.
    std::function<QCoro::Task<bool>(QSize size, QList<WordData> words)> setUpView;
    // Shows the word and reads the rendered view back as RGBA; empty when it could not.
    std::function<QCoro::Task<QByteArray>(qint64 wordIndex)> captureWord;
    // Removes the view and puts the page's state back.
    std::function<void()> cleanUpView;
    // Up to two pictures of the word, for a fallback frame.
    std::function<QCoro::Task<QList<QImage>>(WordData word)> loadWordImages;
};

// Turns a section into a listen-only video: the word audio on one timeline, a frame of the
// listening view per word, both handed to the writer behind the asset-writer channel.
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
        std::function<void(double progress, QString status)> onProgress,
        ListeningSynthesisEnvironment environment = {}, QSize size = {defaultWidth, defaultHeight});

    // A frame drawn without the view: the listening page's layout in plain painting, as raw
    // RGBA rows from the top.
    static QByteArray renderFallbackListeningFrameImage(
        QSize size, const QList<WordData>& words, qint64 wordIndex, const QString& sectionName,
        const QString& chapterName, const QString& corpusLabel, const QList<QImage>& images);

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
