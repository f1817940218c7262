/*
 * Builds a listening video from a word list: one still picture per word, held for as long as its
 * audio, repeats and pause last. synthesizeListening gathers and measures the audio, lets
 * buildListeningTimeline lay out pictures and sound, and then feeds the AVAssetWriter bridge
 * segment by segment. Each picture comes from the environment's live view or, failing that, from
 * renderFallbackListeningFrameImage. Pictures are placed by frame index and audio clips by
 * milliseconds, so both must come from the same timeline. The session has to be started before a
 * frame is appended, and it is finished only when the loop ran to its end; a stop or an error in
 * the loop cancels it.
 */
#include "services/section_recorder/offscreen_video_synthesizer.h"

#include <algorithm>
#include <cmath>

#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QRadialGradient>

#include "services/storage/app_directories.h"
#include "services/utils/app_exception.h"

namespace corvanta {
namespace {

// Stands in for a length that could not be measured, so the word still gets a slot on screen.
constexpr double kUnknownAudioSeconds = 1.5;
// Counted only between two repeats, not after the last one.
constexpr double kPauseBetweenRepeatsSeconds = 1.5;
// Each word's audio starts this long after its segment does.
constexpr double kLeadInSeconds = 0.35;

}  // namespace

// There are two labels only: each width below 3840 counts as 1080P.
QString OffscreenVideoSynthesizer::qualityLabel(int width) {
    return width < 3840 ? QStringLiteral("1080P") : QStringLiteral("4K");
}

// Replaces one for one, so "Unit 3: A/B" becomes "Unit 3_ A_B". The painted frame shows the name
// in this form too.
QString OffscreenVideoSynthesizer::cleanSectionName(const QString& sectionName) {
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString cleaned = sectionName;
    for (QChar& c : cleaned)
        if (forbidden.contains(c))
            c = u'_';
    return cleaned.trimmed();
}

// "Unit 1" with 20 words at width 3840 gives "Unit 1_随身听录制_20词_离屏4K.mp4". The name holds no time
// stamp, so the same section, word count and label lead to the same path again.
QString OffscreenVideoSynthesizer::listeningFileName(const QString& sectionName,
                                                     qsizetype wordCount, int width) {
    return cleanSectionName(sectionName) + QStringLiteral("_随身听录制_") +
           QString::number(wordCount) + QStringLiteral("词_离屏") + qualityLabel(width) +
           QStringLiteral(".mp4");
}

// Without the test an empty folder would give "/name", a path at the root of the file system.
QString OffscreenVideoSynthesizer::listeningOutputPath(const QString& folder,
                                                       const QString& fileName) {
    return folder.isEmpty() ? fileName : folder + u'/' + fileName;
}

// Gives each word one segment and, if its file exists, one clip per repeat. totalFrames is the sum
// of the segments' frames, the trailing one included.
ListeningTimeline OffscreenVideoSynthesizer::buildListeningTimeline(
    const QList<ListeningWordAudio>& words, int audioRepeatCount, double repeatIntervalSeconds) {
    const int repeats = std::clamp(audioRepeatCount, 1, 3);
    // A value below 1 or NaN means the default of 3 seconds, not the lower bound: 0.5 becomes 3,
    // while 12 becomes 10. NaN needs its own test because it compares false with everything.
    const double gap = std::clamp(std::isnan(repeatIntervalSeconds) || repeatIntervalSeconds < 1.0
                                      ? 3.0
                                      : repeatIntervalSeconds,
                                  1.0, 10.0);
    ListeningTimeline timeline;
    qint64 startMs = 0;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const ListeningWordAudio& word = words.at(i);
        const double audio = word.durationSeconds.value_or(kUnknownAudioSeconds);
        // Audio of 2 s played three times takes 2 × 3 + 2 × 1.5 = 9 s. With the lead-in and a gap
        // of 3 s the segment lasts 12.35 s.
        const double spoken =
            repeats == 1 ? audio : audio * repeats + (repeats - 1) * kPauseBetweenRepeatsSeconds;
        const double seconds = spoken + kLeadInSeconds + gap;
        // At least one frame, so that no word vanishes from the picture track.
        const qint64 frames = std::max<qint64>(1, std::llround(seconds * kFramesPerSecond));
        // A word without a playable file keeps its segment and is simply silent.
        if (!word.path.isEmpty() && word.fileExists) {
            for (int k = 0; k < repeats; ++k) {
                // The start of repeat k within the word: for audio of 2 s these are 0, 3500 and
                // 7000 ms, before the lead-in is added.
                const qint64 offset =
                    std::llround(k * (audio * 1000.0 + kPauseBetweenRepeatsSeconds * 1000.0));
                timeline.audioClips.append(
                    {word.path, offset + startMs + std::llround(kLeadInSeconds * 1000.0)});
            }
        }
        timeline.segments.append({i, frames});
        timeline.totalFrames += frames;
        // Advances by the rounded frame count rather than by `seconds`. Otherwise the frame
        // rounding of each word would add up and the sound would drift away from the pictures.
        startMs += std::llround(static_cast<double>(frames) / kFramesPerSecond * 1000.0);
    }
    // The last word's picture is held a little longer, without sound. An empty list is skipped
    // because its last index would be −1.
    if (!words.isEmpty()) {
        timeline.segments.append({words.size() - 1, kTrailingFrames});
        timeline.totalFrames += kTrailingFrames;
    }
    return timeline;
}

// The parameters are taken by value because the coroutine outlives the call at its first
// suspension; references to the caller's objects could dangle by then. Expected failures come back
// as a failure result carrying the file name.
QCoro::Task<SectionVideoRecordingResult> OffscreenVideoSynthesizer::synthesizeListening(
    QString sectionName, QString chapterName, QString corpusLabel, QList<WordData> words,
    std::function<bool()> isCancelled,
    std::function<void(double progress, QString status)> onProgress,
    ListeningSynthesisEnvironment environment, QSize size) {
    const int width = size.width();
    const int height = size.height();
    const QString label = qualityLabel(width);
    const QString fileName = listeningFileName(sectionName, words.size(), width);
    const bool available = co_await AppleAvAssetWriterBridge::isAvailable();
    QString folder = AppDirectories::documents();
    // Only a null folder is replaced. One that is empty but not null goes on to
    // listeningOutputPath, which then uses the bare file name.
    if (folder.isNull())
        folder = QStringLiteral("/tmp");
    const QString outputPath = listeningOutputPath(folder, fileName);
    // Tested before the availability, so an empty list is reported as such even where the encoder
    // is missing.
    if (words.isEmpty())
        co_return SectionVideoRecordingResult::failure(
            fileName, QStringLiteral("单词列表为空，无法生成随身听视频"));
    if (!available)
        co_return SectionVideoRecordingResult::failure(
            fileName, QStringLiteral("当前系统环境暂不支持 Apple AVAssetWriter 硬件编码管道"));
    // Calling an empty std::function throws, so a caller without a progress callback is handled
    // here once for all reports.
    const auto report = [&onProgress](double value, const QString& status) {
        if (onProgress)
            onProgress(value, status);
    };
    // Asked anew at each use, since the page can close during any await. Without a `mounted` hook
    // the page counts as gone.
    const auto mounted = [&environment] { return environment.mounted && environment.mounted(); };

    // Preparation: every word's audio, then its pictures.
    report(0.04, QStringLiteral("正在使用现有音频管线预加载本小节全部发音 (100%)..."));
    // Tasks are named before their await: this compiler destroys a temporary operand of
    // co_await twice.
    if (environment.preloadAudio) {
        // Maps the audio loading to 0.04–0.12 of the progress: 5 of 10 words give 0.08. A total of
        // 0 goes straight to the end of the range instead of dividing by zero.
        auto preparing = environment.preloadAudio(isCancelled, [&report](int done, int total) {
            report(total == 0 ? 0.12 : 0.04 + 0.08 * done / total,
                   QStringLiteral("现有音频管线加载中 (%1/%2)...").arg(done).arg(total));
        }, words);
        co_await std::move(preparing);
    }
    report(0.12, QStringLiteral("正在预加载本小节全部生词图解配图 (100%)..."));
    // No session has been started yet, so there is nothing to cancel on this way out.
    if (!mounted())
        co_return SectionVideoRecordingResult::failure(fileName, QStringLiteral("界面上下文已失效"));
    if (environment.preloadImages) {
        // The same mapping for the pictures, over 0.12–0.2: 10 of 20 give 0.16.
        auto warming = environment.preloadImages(isCancelled, [&report](int done, int total) {
            report(total == 0 ? 0.2 : 0.12 + 0.08 * done / total,
                   QStringLiteral("生词配图加载中 (%1/%2)...").arg(done).arg(total));
        }, words);
        co_await std::move(warming);
    }
    // `audio` gets one entry per word, `paths` only the words that have a path. The two lists can
    // therefore differ in length and are matched up again after measuring.
    QStringList paths;
    QList<ListeningWordAudio> audio;
    for (const WordData& word : std::as_const(words)) {
        QString path;
        if (environment.cachedAudioPath) {
            // A lookup that throws costs this word its sound, not the whole video.
            try {
                auto looking = environment.cachedAudioPath(word);
                path = co_await std::move(looking);
            } catch (...) {
                path.clear();
            }
        }
        // A path whose file is missing is kept and still sent to be measured, so its place in
        // `paths` stays taken; the false flag keeps it out of the clips.
        audio.append({path, !path.isEmpty() && QFileInfo::exists(path), std::nullopt});
        if (!path.isEmpty())
            paths.append(path);
    }
    auto measuring = AppleAvAssetWriterBridge::getAudioDurations(paths);
    const QList<double> durations = co_await std::move(measuring);
    // Paired by position among the words that have a file; a length that could not be read
    // (0) counts as unknown.
    for (qsizetype i = 0, k = 0; i < audio.size() && k < durations.size(); ++i) {
        // Skipped without moving k. With paths for the first and third word only, durations 1.2
        // and 0.8 go to the first and the third.
        if (audio[i].path.isEmpty())
            continue;
        if (durations.at(k) > 0)
            audio[i].durationSeconds = durations.at(k);
        // Moves on even when the length was unreadable; otherwise that 0 would be matched to the
        // following word as well.
        ++k;
    }
    // Must be ready before the session starts, as startSession takes all audio clips at once.
    const ListeningTimeline timeline = buildListeningTimeline(
        audio, environment.audioRepeatCount, environment.repeatIntervalSeconds);
    report(0.2, QStringLiteral("启动 %1 随身听视频硬件加速通道 (共 %2 帧)...")
                    .arg(label)
                    .arg(timeline.totalFrames));

    // Writing.
    auto starting = AppleAvAssetWriterBridge::startSession(
        outputPath, width, height, kFramesPerSecond, defaultBitrate, timeline.audioClips);
    // The view is not set up yet, so this exit needs no cleanUp.
    if (!co_await std::move(starting))
        co_return SectionVideoRecordingResult::failure(
            fileName, QStringLiteral("未能初始化 Apple AVAssetWriter 硬件编码器"));
    // The live view is optional: if it is missing or reports false, each picture is painted
    // instead.
    bool viewReady = false;
    if (mounted() && environment.setUpView) {
        auto settingUp = environment.setUpView(size, words);
        viewReady = co_await std::move(settingUp);
    }
    // Errors of the hook are swallowed so that they cannot replace the outcome of the synthesis.
    // It also runs when setUpView returned false or was not called, so the hook has to cope with a
    // view that was never set up.
    const auto cleanUp = [&] {
        if (environment.cleanUpView) {
            try {
                environment.cleanUpView();
            } catch (...) {
            }
        }
    };
    // C++ allows no co_await inside a catch block, so the loop only notes what happened and the
    // session is cancelled further down.
    std::optional<QString> loopError;
    bool cancelled = false;
    try {
        // The frame at which the next segment begins.
        qint64 frameIndex = 0;
        const qsizetype segments = timeline.segments.size();
        for (qsizetype j = 0; j < segments; ++j) {
            // Looked at once per segment: a stop during a capture takes effect when the next
            // segment begins.
            if (isCancelled && isCancelled()) {
                cancelled = true;
                break;
            }
            const ListeningSegment& segment = timeline.segments.at(j);
            QByteArray frame;
            // A page that closes during the loop does not end the video; the remaining pictures
            // are painted.
            if (viewReady && mounted() && environment.captureWord) {
                auto capturing = environment.captureWord(segment.wordIndex);
                frame = co_await std::move(capturing);
            }
            // Raw pixels of 4 bytes each, 33177600 bytes for 3840 × 2160. This catches the empty
            // frame of a skipped capture as well as one of another size.
            if (frame.size() != qsizetype(width) * height * 4) {
                QList<QImage> images;
                // The word's pictures are loaded only here, because a captured view does not use
                // them.
                if (environment.loadWordImages) {
                    auto loading = environment.loadWordImages(words.at(segment.wordIndex));
                    images = co_await std::move(loading);
                }
                frame = renderFallbackListeningFrameImage(size, words, segment.wordIndex,
                                                          sectionName, chapterName, corpusLabel,
                                                          images);
            }
            // A refused frame is not fatal: the next segment goes on at its own index.
            auto appending =
                AppleAvAssetWriterBridge::appendRawFrame(frameIndex, segment.durationFrames, frame);
            co_await std::move(appending);
            // Moves on by the planned length whether or not the frame was accepted, so later
            // pictures stay in step with their audio.
            frameIndex += segment.durationFrames;
            // Covers 0.2 up to just below 0.96: segment 5 of 10 gives 0.58. The cast matters,
            // since an integer division would stay at 0.
            const double progress = double(j) / double(segments) * 0.76 + 0.2;
            report(progress, QStringLiteral("随身听原生视图离屏编码中 (%1% • 单词 %2/%3)...")
                                 .arg(static_cast<int>(progress * 100))
                                 .arg(segment.wordIndex + 1)
                                 .arg(words.size()));
        }
    } catch (const std::exception& error) {
        // Only an AppException carries a text meant for the user; for other exceptions the cast
        // gives null and what() is used.
        const auto* app = dynamic_cast<const AppException*>(&error);
        loopError = app ? app->userMessage() : QString::fromUtf8(error.what());
    }
    if (cancelled || loopError) {
        // If cancelling itself fails, the view is still released before the error goes on to the
        // caller.
        try {
            auto cancelling = AppleAvAssetWriterBridge::cancelSession();
            co_await std::move(cancelling);
        } catch (...) {
            cleanUp();
            throw;
        }
        cleanUp();
        // A cancelled loop ends by break and leaves loopError unset; it is dereferenced only when
        // the loop was not cancelled, and then it holds a value.
        co_return SectionVideoRecordingResult::failure(
            fileName, cancelled ? QStringLiteral("用户已取消随身听合成")
                                : QStringLiteral("离屏随身听合成异常: ") + *loopError);
    }
    // No more pictures are needed, so the view is released before the final encoding starts.
    cleanUp();
    report(0.97, QStringLiteral("正在通过 Apple 硬件加速管线将多轨发音编码为 AAC 并封装 MP4..."));
    auto finishing = AppleAvAssetWriterBridge::finishSession(fileName);
    // The bridge's own result is passed on, so a failure in this last step reaches the caller
    // through it.
    const SectionVideoRecordingResult result = co_await std::move(finishing);
    report(1.0, QStringLiteral("随身听 %1 原生视频已极速生成！").arg(label));
    co_return result;
}

namespace {

// Draws one line with its top left corner at `topLeft`. Empty text draws nothing, which lets
// callers pass optional texts unchecked.
void drawText(QPainter& painter, const QString& text, QPointF topLeft, double size, int weight,
              const QColor& colour) {
    if (text.isEmpty())
        return;
    QFont font(QStringLiteral("Roboto"));
    // Font sizes must be above 0, and a small frame can scale a size down to 0.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    painter.setFont(font);
    painter.setPen(colour);
    // Measured after all font settings, as the ascent depends on them. QPainter places text by its
    // baseline, so the ascent is added to the wanted top.
    const QFontMetricsF metrics(font);
    painter.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), text);
}

}  // namespace

// Paints a complete frame from the word data alone, without the live view. Later strokes cover
// earlier ones, so the order of the steps decides what is visible.
QByteArray OffscreenVideoSynthesizer::renderFallbackListeningFrameImage(
    QSize size, const QList<WordData>& words, qint64 wordIndex, const QString& sectionName,
    const QString& chapterName, const QString& corpusLabel, const QList<QImage>& images) {
    const double width = size.width();
    const double height = size.height();
    // All measures below are written for a width of 3840 and scaled by f: at 1920 it is 0.5, and a
    // margin of 80 becomes 40 pixels.
    const double f = width / 3840.0;
    // Four bytes per pixel leave no padding at the end of a row, so the buffer has the width ×
    // height × 4 bytes a raw frame is expected to have.
    QImage frame(size, QImage::Format_RGBA8888);
    frame.fill(Qt::white);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient background(0, 0, 0, height);
    background.setColorAt(0, QColor(0xF8, 0xFA, 0xFC));
    background.setColorAt(0.45, QColor(0xEE, 0xF2, 0xFF));
    background.setColorAt(1, QColor(0xF8, 0xFA, 0xFC));
    painter.fillRect(frame.rect(), background);

    const QColor primary(0x0F, 0x17, 0x2A);
    const QColor secondary(0x33, 0x41, 0x55);
    const QColor muted(0x94, 0xA3, 0xB8);
    const QColor accent(0x63, 0x66, 0xF1);
    const QString section = cleanSectionName(sectionName);
    const qsizetype count = words.size();
    // Keeps the index inside the list: 12 with 10 words becomes 9. With an empty list it is 0, and
    // the word blocks below are skipped.
    const qsizetype index = count == 0 ? 0 : std::clamp<qsizetype>(wordIndex, 0, count - 1);

    QString header = QStringLiteral("<  ") + section;
    if (!chapterName.isEmpty())
        header += QStringLiteral(" · ") + chapterName;
    header += QStringLiteral(" · 00:00");
    drawText(painter, header, {80 * f, 60 * f}, 32 * f, 500, secondary);

    // The picture column: the word's pictures on white cards, or the vinyl disc.
    const double areaX = 80 * f;
    // At width 3840 this is 1706.4, so the column ends at 1786.4, left of the text column at
    // 1996.8.
    const double areaWidth = 0.46 * width - 60 * f;
    const double areaY = 160 * f;
    const double areaHeight = height - 340 * f;
    // At most two pictures are shown, side by side in equal slots.
    const QList<QImage> shown = images.mid(0, 2);
    if (!shown.isEmpty()) {
        const double slot = areaWidth / shown.size();
        for (qsizetype k = 0; k < shown.size(); ++k) {
            const QImage& image = shown.at(k);
            // A null image has zero width and height and would break the divisions below. Its slot
            // stays empty.
            if (image.isNull())
                continue;
            // The smaller factor keeps the proportions and fits both ways. At 3840 × 2160 a single
            // 1000 × 1000 picture gets min(1.6764, 1.365) and is enlarged to 1365. The 30 units
            // taken off the slot leave room for the card's border of 12 on each side.
            const double scale = std::min((slot - 30 * f) / image.width(),
                                          0.75 * areaHeight / image.height());
            const QSizeF fitted(image.width() * scale, image.height() * scale);
            const QPointF topLeft(areaX + slot * k + (slot - fitted.width()) / 2,
                                  areaY + (areaHeight - fitted.height()) / 2);
            const QRectF card(topLeft - QPointF(12 * f, 12 * f),
                              fitted + QSizeF(24 * f, 24 * f));
            painter.setPen(Qt::NoPen);
            // The translucent shape, shifted down, is the card's shadow, so it has to come before
            // the card itself.
            painter.setBrush(QColor(15, 23, 42, 24));
            painter.drawRoundedRect(card.translated(0, 8 * f), 28 * f, 28 * f);
            painter.setBrush(Qt::white);
            painter.drawRoundedRect(card, 28 * f, 28 * f);
            painter.drawImage(QRectF(topLeft, fitted), image);
        }
    } else {
        const QPointF centre(areaX + 0.23 * width, areaY + areaHeight / 2);
        // The tighter of the two directions sets the radius: at 3840 × 2160 that is 706.56 from
        // the width against 728 from the height.
        const double r = std::min(0.4 * 0.46 * width, 0.4 * areaHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xA5, 0xB4, 0xFC, 90));
        painter.drawEllipse(centre, r + 14 * f, r + 14 * f);
        painter.setBrush(QColor(0x11, 0x18, 0x27));
        painter.drawEllipse(centre, r, r);
        // Without clearing the brush each groove would be filled and cover the disc.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(255, 255, 255, 28), 2 * f));
        for (double groove = 0.45 * r; groove <= 0.95 * r; groove += 18 * f)
            painter.drawEllipse(centre, groove, groove);
        QRadialGradient labelGradient(centre, 0.35 * r);
        labelGradient.setColorAt(0, QColor(0x81, 0x8C, 0xF8));
        labelGradient.setColorAt(1, accent);
        painter.setPen(Qt::NoPen);
        painter.setBrush(labelGradient);
        painter.drawEllipse(centre, 0.35 * r, 0.35 * r);
        painter.setBrush(QColor(0xF8, 0xFA, 0xFC));
        painter.drawEllipse(centre, 16 * f, 16 * f);
    }

    // The text column.
    const double textX = 0.52 * width;
    drawText(painter, section, {textX, 160 * f}, 64 * f, 700, primary);
    const QStringList tabs{QStringLiteral("音标"), QStringLiteral("释义"), QStringLiteral("例句"),
                           QStringLiteral("错写")};
    // The tabs are only painted, with the first one always shown as active.
    for (int t = 0; t < tabs.size(); ++t) {
        const QRectF pill(textX + 118 * f * t, 248 * f, 100 * f, 44 * f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(t == 0 ? accent : QColor(0xE2, 0xE8, 0xF0));
        painter.drawRoundedRect(pill, 22 * f, 22 * f);
        drawText(painter, tabs.at(t), pill.topLeft() + QPointF(22 * f, 8 * f), 22 * f, 600,
                 t == 0 ? Qt::white : secondary);
    }
    QString book;
    if (!chapterName.isEmpty())
        book += QStringLiteral("章节: ") + chapterName + QStringLiteral("   ");
    if (!corpusLabel.isEmpty())
        book += QStringLiteral("词书: ") + corpusLabel;
    drawText(painter, book, {textX, 314 * f}, 26 * f, 400, muted);

    // y is the running top of the next block; an absent phonetic or translation takes no space. At
    // full scale a first word stands at 426, and with both of those present the upcoming words
    // begin at 664.
    double y = 386 * f;
    // The word before, if there is one, appears faintly above the current one.
    if (index >= 1 && index - 1 < count) {
        const WordData& previous = words.at(index - 1);
        drawText(painter, previous.word, {textX, y}, 34 * f, 400, QColor(51, 65, 85, 140));
        y += 46 * f;
        if (!previous.transStr.isEmpty()) {
            drawText(painter, previous.transStr, {textX, y}, 26 * f, 400, QColor(100, 116, 139, 110));
            y += 48 * f;
        }
    } else {
        y += 20 * f;
    }
    if (count > 0) {
        const WordData& word = words.at(index);
        y += 20 * f;
        drawText(painter, word.word, {textX, y}, 78 * f, 700, primary);
        y += 96 * f;
        if (!word.phonetic.isEmpty()) {
            drawText(painter, QStringLiteral("/ ") + word.phonetic + QStringLiteral(" /"),
                     {textX, y}, 38 * f, 400, secondary);
            y += 54 * f;
        }
        if (!word.transStr.isEmpty()) {
            drawText(painter, word.transStr, {textX, y}, 46 * f, 600, secondary);
            y += 64 * f;
        }
        y += 24 * f;
        // One entry for each upcoming word the loop can show; raising its limit of 4 needs more
        // entries here.
        const double opacities[] = {0.65, 0.5, 0.35, 0.2};
        // Stops early near the end of the list: at index 8 of 10 words only one follows. The sizes
        // shrink from 34 to 28 units.
        for (int k = 1; k <= 4 && index + k < count; ++k) {
            const WordData& next = words.at(index + k);
            QColor colour = primary;
            colour.setAlphaF(opacities[k - 1]);
            drawText(painter, next.word, {textX, y}, (36 - 2 * k) * f, 400, colour);
            y += 46 * f;
            if (!next.transStr.isEmpty()) {
                // Translations are fainter than their word: 0.65 × 0.8 = 0.52 for the first.
                colour.setAlphaF(opacities[k - 1] * 0.8);
                drawText(painter, next.transStr, {textX, y}, (26 - k) * f, 400, colour);
                y += 48 * f;
            }
        }
    }

    // The progress bar and the controls.
    const double barY = height - 160 * f;
    const double barX = 0.11 * width;
    const double barLength = 0.78 * width;
    // Counts the current word as done, so the last one fills the bar: index 4 of 20 gives 0.25.
    const double fill =
        count == 0 ? 0 : std::clamp(double(index + 1) / double(count), 0.0, 1.0);
    painter.setPen(QPen(QColor(0xCB, 0xD5, 0xE1), 6 * f, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(barX, barY), QPointF(barX + barLength, barY));
    painter.setPen(QPen(accent, 6 * f, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(barX, barY), QPointF(barX + barLength * fill, barY));
    // Otherwise the knob would get the bar's thick pen as an outline and come out larger.
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawEllipse(QPointF(barX + barLength * fill, barY), 12 * f, 12 * f);
    drawText(painter, QString::number(index + 1), {barX, barY + 16 * f}, 26 * f, 400, muted);
    drawText(painter, QString::number(count), {barX + barLength - 36 * f, barY + 16 * f}, 26 * f,
             400, muted);
    const QPointF play(width / 2, barY + 68 * f + 38 * f);
    painter.setBrush(accent);
    painter.drawEllipse(play, 38 * f, 38 * f);
    QPolygonF triangle;
    // Reaches 16 units to the right but only 12 to the left of the centre, so that the triangle
    // looks centred in the circle.
    triangle << play + QPointF(-12 * f, -16 * f) << play + QPointF(16 * f, 0)
             << play + QPointF(-12 * f, 16 * f);
    painter.setBrush(Qt::white);
    painter.drawPolygon(triangle);
    drawText(painter, QStringLiteral("|◀"), play + QPointF(-90 * f - 26 * f, -16 * f), 26 * f, 400,
             secondary);
    drawText(painter, QStringLiteral("▶|"), play + QPointF(66 * f, -16 * f), 26 * f, 400,
             secondary);
    // The painter must let go of the image before its pixels are read.
    painter.end();
    // Copies the pixels into the byte array, since `frame` and its buffer are gone once the
    // function returns.
    return QByteArray(reinterpret_cast<const char*>(frame.constBits()), frame.sizeInBytes());
}

}  // namespace corvanta
