/*
 * Checks how the waveform strip is drawn, how it turns gestures and QML values into its model, and
 * how recognition languages are matched and listed. The painter tests build a model with equal
 * bars, paint it into an image off screen and compare single pixels, so they depend on the exact
 * layout: bars two pixels wide, six pixels apart, around row 34. The other tests call setters and
 * static functions directly and need no window.
 */
#include "pages/dictation/voice/dictation_recognition_language.h"
#include "pages/dictation/voice/view/waveform_track.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using namespace std::chrono_literals;

// Opaque white marks the background. The comparison is exact, so even a faintly tinted pixel
// counts as painted.
constexpr QRgb kWhite = 0xFFFFFFFF;

// The fixed height of 68 puts the middle row at 34, which the expected rows below assume. The
// painter is ended before the image is returned, since an image should not leave while a painter
// is still active on it.
QImage render(const WaveformTrackModel& model, int width) {
    QImage image(width, 68, QImage::Format_ARGB32);
    image.fill(kWhite);
    QPainter painter(&image);
    paintWaveformTrack(painter, QSizeF(width, 68), model);
    painter.end();
    return image;
}

// The rows of column `x` that are not background, as [first, last].
std::pair<int, int> paintedRows(const QImage& image, int x) {
    // Both stay -1 for a column without paint, so tests check `first` for -1 to prove a column
    // empty. A gap between the two rows would go unnoticed.
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixel(x, y) != kWhite) {
            first = first < 0 ? y : first;
            last = y;
        }
    }
    return {first, last};
}

// All bars get the same level over a timeline of 1 s, so differences between columns come from
// phase, selection or cursor and not from the sound.
WaveformTrackModel flat(double level, int bars) {
    WaveformTrackModel model;
    model.timeline = 1s;
    model.levels = WaveformLevels(bars, level);
    return model;
}

TEST(WaveformPainterTest, barHeightsFollowTheLevelAroundTheMiddleRow) {
    struct Case {
        double level;
        int first;
        int last;
    };
    // mid 34; q = round((v * 35.5 + 0.5) / 2): 0.06 → 1 (2 px), 1 → 18 (36 px), 0 → 0 (dot only).
    // Levels above 1 count as 1.
    for (const Case& c : {Case{0.06, 33, 34}, Case{1.0, 16, 51}, Case{1.7, 16, 51},
                          Case{0.0, 34, 34}}) {
        // 97 bars are what fits into 580 px. A bar covers the rows 34 - q to 34 + q - 1, so q = 18
        // gives 16 to 51 and q = 1 gives 33 to 34.
        const QImage image = render(flat(c.level, 97), 580);
        // Column 1 holds the bar's second column and the baseline dot.
        EXPECT_EQ(paintedRows(image, 1), std::make_pair(c.first, c.last)) << c.level;
        EXPECT_EQ(image.pixel(1, 34), waveform_colors::kGrey) << c.level;
        // A bar is two columns wide, so column 2 already belongs to the gap and must be blank even
        // at full level.
        EXPECT_EQ(paintedRows(image, 2).first, -1) << c.level;
    }
}

TEST(WaveformPainterTest, tooNarrowOrWithoutTimelineDrawsNothing) {
    WaveformTrackModel noTimeline = flat(1.0, 10);
    noTimeline.timeline = 0us;
    // One pixel is less than the width of a bar, and a timeline of zero leaves nothing to map onto
    // the strip.
    for (const auto& [model, width] : {std::pair{flat(1.0, 10), 1}, std::pair{noTimeline, 300}}) {
        const QImage image = render(model, width);
        for (int x = 0; x < width; ++x) {
            EXPECT_EQ(paintedRows(image, x).first, -1) << width;
        }
    }
}

TEST(WaveformPainterTest, recordingFillsBarsUpToTheProgressInVioletWithTheProgressLine) {
    WaveformTrackModel model = flat(0.5, 97);
    model.phase = WaveformTrackPhase::recording;
    // Half of 580 px puts the progress at x = 290. At level 0.5, q is 9 and the bars cover rows 25
    // to 42, so the checks at row 30 hit a bar and not the baseline dot.
    model.recordingProgress = 0.5;
    const QImage image = render(model, 580);
    // Bar 48 starts at 288 (6 × 48 + 1 = 289 ≤ 290); bar 49 at 294 is not drawn.
    EXPECT_EQ(image.pixel(288, 30), waveform_colors::kRecorded);
    EXPECT_EQ(image.pixel(0, 30), waveform_colors::kRecorded);
    EXPECT_EQ(paintedRows(image, 294).first, -1);
    EXPECT_EQ(paintedRows(image, 295), std::make_pair(34, 34));
    EXPECT_EQ(image.pixel(295, 34), waveform_colors::kGrey);
    // The progress line: two columns at 290 over the full height.
    EXPECT_EQ(paintedRows(image, 290), std::make_pair(0, 67));
    EXPECT_EQ(paintedRows(image, 291), std::make_pair(0, 67));
    EXPECT_EQ(image.pixel(290, 0), waveform_colors::kRecorded);
}

TEST(WaveformPainterTest, selectionAndPlayedRangeTakeTheKindsAccent) {
    WaveformTrackModel selected = flat(1.0, 100);
    selected.selectionStart = 200ms;
    selected.selectionEnd = 500ms;
    selected.phase = WaveformTrackPhase::selecting;
    // 600 px for 1 s: the selection covers x 120..300.
    QImage image = render(selected, 600);
    // At full level the bars reach from row 16 to 51, so row 20 shows the bar's colour. The
    // columns are multiples of 6, where bars begin: 114 is the last one before the selection and
    // 306 lies past its end.
    EXPECT_EQ(image.pixel(114, 20), waveform_colors::kGrey);
    EXPECT_EQ(image.pixel(120, 20), waveform_colors::kReference);
    EXPECT_EQ(image.pixel(294, 20), waveform_colors::kReference);
    EXPECT_EQ(image.pixel(306, 20), waveform_colors::kGrey);

    WaveformTrackModel playing = selected;
    playing.kind = WaveformTrackKind::recording;
    playing.phase = WaveformTrackPhase::playing;
    playing.cursor = 400ms;
    image = render(playing, 600);
    // Played from the start handle (x 120) to the cursor (x 240); the cursor line at 240.
    EXPECT_EQ(image.pixel(120, 20), waveform_colors::kRecording);
    EXPECT_EQ(image.pixel(234, 20), waveform_colors::kRecording);
    // This bar is inside the selection, which reaches to 300, but behind the cursor; while
    // playing, only the played part is coloured.
    EXPECT_EQ(image.pixel(246, 20), waveform_colors::kGrey);
    EXPECT_EQ(paintedRows(image, 240), std::make_pair(0, 67));
    EXPECT_EQ(image.pixel(240, 0), waveform_colors::kRecording);

    // The cursor is still set to 400 ms, yet a completed playback colours the strip up to its last
    // bar, 99 × 6 = 594.
    playing.playbackCompleted = true;
    image = render(playing, 600);
    EXPECT_EQ(image.pixel(594, 20), waveform_colors::kRecording);

    WaveformTrackModel oneHandle = flat(1.0, 100);
    // Without an end there is no range, so a lone start handle colours nothing.
    oneHandle.selectionStart = 0ms;
    image = render(oneHandle, 600);
    EXPECT_EQ(image.pixel(0, 20), waveform_colors::kGrey);
}

TEST(WaveformTrackTest, tapsBecomeFractionsAndRecordingTakesNoGestures) {
    // 145 / 580 = 0.25. Taps outside the strip are clamped to 0 or 1, and a strip without width
    // gives 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(WaveformTrack::tapFraction(145, 580), 0.25);
    EXPECT_DOUBLE_EQ(WaveformTrack::tapFraction(-5, 580), 0.0);
    EXPECT_DOUBLE_EQ(WaveformTrack::tapFraction(700, 580), 1.0);
    EXPECT_DOUBLE_EQ(WaveformTrack::tapFraction(10, 0), 0.0);

    WaveformTrack track;
    track.setPhaseName(QStringLiteral("recorded"));
    EXPECT_TRUE(track.acceptsGestures());
    EXPECT_EQ(track.acceptedMouseButtons(), Qt::LeftButton);
    track.setPhaseName(QStringLiteral("recording"));
    EXPECT_FALSE(track.acceptsGestures());
    // With no accepted button Qt Quick does not deliver mouse presses to the item, so a tap cannot
    // disturb a running recording.
    EXPECT_EQ(track.acceptedMouseButtons(), Qt::NoButton);
    track.setPhaseName(QStringLiteral("idle"));
    // Gestures need both a suitable phase and the interactive flag; idle alone is not enough.
    track.setInteractive(false);
    EXPECT_FALSE(track.acceptsGestures());
}

TEST(WaveformTrackTest, qmlValuesMapOntoTheModelWithNegativeAsNone) {
    WaveformTrack track;
    track.setTimelineMs(1500);
    track.setSelectionStartMs(250);
    // The setters take plain numbers, with a negative one standing for "not set"; the model holds
    // optionals, so a position of 0 stays distinct from no position.
    track.setSelectionEndMs(-1);
    track.setCursorMs(-1);
    track.setRecordingProgress(-1);
    track.setLevelsVariant({0.25, 0.5});
    EXPECT_EQ(track.model().timeline, 1500ms);
    EXPECT_EQ(track.model().selectionStart, std::optional(std::chrono::microseconds(250ms)));
    EXPECT_FALSE(track.model().selectionEnd);
    EXPECT_FALSE(track.model().cursor);
    EXPECT_FALSE(track.model().recordingProgress);
    EXPECT_EQ(track.model().levels, (WaveformLevels{0.25, 0.5}));
}

TEST(RecognitionLanguageTest, codesFoldOntoTheListAndUnknownOnesOntoEnglish) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"en-GB", "en-US"}, {"zh-CN", "cmn-CN"}, {"en-us", "en-US"}, {"ja-JP", "ja-JP"},
        {"", "en-US"},      {"xx", "en-US"},     {"nb-NO", "nb-NO"},
    };
    // Letter case does not matter ("en-us"), another region can fold onto the listed one
    // ("en-GB"), and an empty or unknown code falls back to English.
    for (const auto& [code, canonical] : cases) {
        EXPECT_EQ(DictationRecognitionLanguage::canonicalCode(code), canonical) << code.toStdString();
    }
    EXPECT_EQ(DictationRecognitionLanguage::values().size(), 16);
    EXPECT_EQ(DictationRecognitionLanguage::labelFor(QStringLiteral("xx")),
              DictationRecognitionLanguage::labelFor(QStringLiteral("en-US")));
    const auto order = DictationRecognitionLanguage::translationPickerOrder();
    ASSERT_EQ(order.size(), 16);
    // Only the four leading places are fixed here; the order of the remaining languages is left
    // open.
    EXPECT_EQ(order[0].code, "cmn-CN");
    EXPECT_EQ(order[1].code, "en-US");
    EXPECT_EQ(order[2].code, "ja-JP");
    EXPECT_EQ(order[3].code, "ko-KR");
}

TEST(RecognitionLanguageTest, theLastTranslationLanguageCannotBeRemoved) {
    // The selection holds codes such as "zh_cn" and "en", while the toggle is given recognition
    // codes such as "cmn-CN", so the function has to match one form to the other.
    QStringList selection = toggleTranslationLanguage({QStringLiteral("zh_cn")}, "cmn-CN");
    EXPECT_EQ(selection, QStringList{"zh_cn"});
    selection = toggleTranslationLanguage(selection, QStringLiteral("en-US"));
    EXPECT_EQ(selection, (QStringList{"zh_cn", "en"}));
    // With "en" also selected, the same toggle that did nothing at first now removes Chinese.
    selection = toggleTranslationLanguage(selection, QStringLiteral("cmn-CN"));
    EXPECT_EQ(selection, QStringList{"en"});
}

TEST(RecognitionLanguageTest, chineseVariantsShowOneLabel) {
    const QString chinese = DictationRecognitionLanguage::labelFor(QStringLiteral("cmn-CN"));
    const QString english = DictationRecognitionLanguage::labelFor(QStringLiteral("en-US"));
    // Both variants map to the same label, and it is shown once, not twice.
    EXPECT_EQ(translationLanguagesLabel({QStringLiteral("zh_cn"), QStringLiteral("zh_tw")}), chinese);
    EXPECT_EQ(translationLanguagesLabel({QStringLiteral("zh_cn"), QStringLiteral("en")}),
              chinese + QChar(0x3001) + english);
    // An empty selection is labelled as Chinese and never yields an empty text.
    EXPECT_EQ(translationLanguagesLabel({}), chinese);
}

}  // namespace
}  // namespace corvanta
