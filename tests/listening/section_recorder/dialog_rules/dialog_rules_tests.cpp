/*
 * Checks the recorder dialog's text parsing, panel height and number formatting through tables of
 * input and expected output, then the shared exporter when no writer is available. The tables mix
 * ordinary values with the limits where a rule switches, clamps or refuses. The exporter test runs
 * in order: support is refreshed first, then start, stop and cancel are each shown to leave it
 * idle.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "task_outcome.h"

#include <tuple>

#include "services/section_recorder/section_recording_rules.h"
#include "services/section_recorder/section_video_exporter.h"

namespace corvanta {
namespace {

// Numbers up to 1 are read as fractions and larger ones as percentages, capped at 1.0: "0.75"
// stays 0.75, "1.5" becomes 0.015, "250" becomes 1.0. Negative, non-numeric and NaN texts give no
// value.
TEST(RecordingInputs, AccuracyTexts) {
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"80%", 0.8},         {"80", 0.8},        {" 80 % ", 0.8},       {"0.75", 0.75},
        {"1", 1.0},           {"1.5", 0.015},     {"250", 1.0},          {"0", 0.0},
        {"-5", std::nullopt}, {"", std::nullopt}, {"abc", std::nullopt}, {"nan", std::nullopt},
    };
    for (const auto& [text, accuracy] : cases) {
        const std::optional<double> parsed = parseRecordingAccuracy(QString::fromUtf8(text));
        ASSERT_EQ(parsed.has_value(), accuracy.has_value()) << text;
        if (accuracy) {
            EXPECT_DOUBLE_EQ(*parsed, *accuracy) << text;
        }
    }
    EXPECT_EQ(recordingAccuracyText(0.8), "80%");
    // 1.5 percent is shown without its fraction, not rounded up to 2%.
    EXPECT_EQ(recordingAccuracyText(0.015), "1%");
}

// Results are held within 30 to 2000 ms and a minus sign is ignored, but zero is refused, not
// raised to 30.
TEST(RecordingInputs, SpeedTexts) {
    const std::pair<const char*, std::optional<qint64>> cases[] = {
        {"120ms", 120},
        {"150 ms", 150},
        {"5", 30},
        {"-50", 50},
        {"9000", 2000},
        {"0", std::nullopt},
        {"ms", std::nullopt},
        {"", std::nullopt},
        {"99999999999999999999", std::nullopt},  // beyond 64 bits
    };
    for (const auto& [text, speed] : cases)
        EXPECT_EQ(parseRecordingSpeedMs(QString::fromUtf8(text)), speed) << text;
}

TEST(RecordingDialogLayout, NarrowPanelKeepsAboveTheKeyboard) {
    // screen height, keyboard height, panel height
    const std::tuple<double, double, double> cases[] = {
        {800, 0, 704},    // 88 %
        {500, 0, 480},    // at least 480
        {400, 0, 400},    // but never taller than the screen
        {800, 300, 500},  // the space above the keyboard
        {800, 900, 0},
    };
    for (const auto& [screen, keyboard, panel] : cases)
        EXPECT_DOUBLE_EQ(sectionRecordingNarrowPanelHeight(screen, keyboard), panel)
            << screen << " " << keyboard;
}

TEST(RecordingFormats, SecondsAndBytes) {
    const std::pair<qint64, const char*> seconds[] = {
        {0, "00:00"}, {75, "01:15"}, {6000, "100:00"}, {-3, "00:00"}};
    for (const auto& [value, text] : seconds)
        EXPECT_EQ(formatRecordingSeconds(value), QString::fromUtf8(text)) << value;
    // The unit is chosen before rounding, so one byte below 1 MB reads "1024.0 KB". Zero and
    // negative sizes give an empty text.
    const std::pair<qint64, const char*> bytes[] = {
        {0, ""},
        {-1, ""},
        {512, "512 B"},
        {1023, "1023 B"},
        {1536, "1.5 KB"},
        {1048575, "1024.0 KB"},
        {5242880, "5.0 MB"},
    };
    for (const auto& [value, text] : bytes)
        EXPECT_EQ(formatRecordingBytes(value), QString::fromUtf8(text)) << value;
}

TEST(SectionVideoExporterWithoutAWriter, SupportsNothingAndSaysWhy) {
    SectionVideoExporterPlatform& exporter = SectionVideoExporter::instance();
    EXPECT_EQ(&exporter, &SectionVideoExporter::instance());
    // The fallback is true so that a task without a value fails this check too.
    EXPECT_FALSE(test::awaitOutcome(exporter.refreshSupport()).value.value_or(true));
    EXPECT_FALSE(exporter.isSupported());
    EXPECT_EQ(exporter.unsupportedReason(), QStringLiteral("当前桌面平台暂未适配系统硬件录像器"));
    EXPECT_FALSE(exporter.startRecording([] { return QImage(4, 4, QImage::Format_RGB32); },
                                         QStringLiteral("/tmp/x.mp4"), QStringLiteral("x.mp4")));
    const auto stopped = test::awaitOutcome(exporter.stopRecording());
    // The outer optional says the task finished; the inner one, empty here, says there was no
    // recording to return.
    ASSERT_TRUE(stopped.value);
    EXPECT_FALSE(stopped.value->has_value());
    // With the empty output path a cancel deletes nothing and does not fail.
    exporter.cancelRecording();
    EXPECT_FALSE(exporter.isRecording());
    EXPECT_TRUE(exporter.outputPath().isEmpty());
}

}  // namespace
}  // namespace corvanta
