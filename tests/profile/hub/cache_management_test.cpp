/*
 * Checks how the cache page formats sizes and when it lets a cache be emptied, using fake caches.
 * The fixture's callbacks read its fields at the moment they run, so a test can change a size, the
 * confirmation answer or a failure flag between two calls. Tests measure first, because the size
 * texts and the clear buttons follow from the last measurement.
 */
#include "cache_management_page_state.h"
#include "l10n/uii18n.h"
#include "task_outcome.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace corvanta {
namespace {

using test::awaitOutcome;

// Units step by 1024 and plain bytes have no decimal. The unit is chosen before rounding: 1048575
// is one byte short of a megabyte, so it reads 1024.0 KB. The LL in the last row keeps the product
// from overflowing int.
TEST(CacheManagementRules, sizesReadInTheirUnitWithOneDecimal) {
    const std::pair<qint64, const char*> rows[] = {
        {0, "0 B"},          {1023, "1023 B"},          {1024, "1.0 KB"},
        {1536, "1.5 KB"},    {1048575, "1024.0 KB"},    {1048576, "1.0 MB"},
        {1073741824, "1.0 GB"}, {5LL * 1073741824 + 536870912, "5.5 GB"},
    };
    for (const auto& [bytes, text] : rows) {
        EXPECT_EQ(CacheManagementPageState::formatBytes(bytes), QString::fromLatin1(text)) << bytes;
    }
}

// A page over fake caches: sizes, a confirmation answer and an emptying that can fail.
class CacheManagementTest : public ::testing::Test {
protected:
    void SetUp() override {
        CacheManagementPageState::Caches caches;
        caches.audioSize = [this]() -> QCoro::Task<qint64> {
            // Only the audio measurement can fail, yet both cards must then show the failure.
            if (measureFails) {
                throw std::runtime_error("disk gone");
            }
            co_return audioBytes;
        };
        caches.imageSize = [this]() -> QCoro::Task<qint64> { co_return imageBytes; };
        caches.clearAudio = [this]() -> QCoro::Task<> {
            // Counted before the throw, so a failed attempt is counted too.
            ++audioClears;
            if (clearFails) {
                throw std::runtime_error("file in use");
            }
            co_return;
        };
        caches.clearImages = [this]() -> QCoro::Task<> {
            ++imageClears;
            co_return;
        };
        caches.confirm = [this](QString, QString) -> QCoro::Task<bool> { co_return confirms; };
        page.setCaches(caches);
    }

    // Passes with measureFails set as well: the page keeps the failure to itself and shows it in
    // its texts.
    void measure() { ASSERT_FALSE(awaitOutcome(page.loadSize()).error); }

    CacheManagementPageState page;
    qint64 audioBytes = 1536;
    qint64 imageBytes = 0;
    bool measureFails = false;
    bool clearFails = false;
    bool confirms = true;
    int audioClears = 0;
    int imageClears = 0;
};

TEST_F(CacheManagementTest, anEmptiedCacheReadsZeroAtOnceAndAnEmptyOneCannotBeCleared) {
    EXPECT_TRUE(page.firstMeasurement());
    measure();
    EXPECT_EQ(page.audioSizeText(), "1.5 KB");
    EXPECT_EQ(page.imageSizeText(), "0 B");
    EXPECT_TRUE(page.canClearAudio());
    EXPECT_FALSE(page.canClearImages());

    // False selects the images and true the audio; with 0 bytes of images the call ends before
    // anything is cleared.
    ASSERT_FALSE(awaitOutcome(page.confirmClearCache(false)).error);
    EXPECT_EQ(imageClears, 0);

    audioBytes = 999;  // the folder filling again is not measured
    ASSERT_FALSE(awaitOutcome(page.confirmClearCache(true)).error);
    EXPECT_EQ(audioClears, 1);
    // A new measurement would read "999 B" here.
    EXPECT_EQ(page.audioSizeText(), "0 B");
    EXPECT_FALSE(page.canClearAudio());
}

TEST_F(CacheManagementTest, aRefusedOrFailedEmptyingKeepsTheSize) {
    measure();
    confirms = false;
    // The learner's refusal ends the call before clearAudio runs.
    ASSERT_FALSE(awaitOutcome(page.confirmClearCache(true)).error);
    EXPECT_EQ(audioClears, 0);
    confirms = true;
    clearFails = true;
    ASSERT_FALSE(awaitOutcome(page.confirmClearCache(true)).error);
    EXPECT_EQ(audioClears, 1);
    EXPECT_EQ(page.audioSizeText(), "1.5 KB");
    // Must be false again after a failure, or the page would stay busy.
    EXPECT_FALSE(page.clearing());
}

TEST_F(CacheManagementTest, aFailedMeasurementShowsOnBothCards) {
    measureFails = true;
    measure();
    const QString failed = UiI18n::tr(QStringLiteral("statistics.fail"));
    EXPECT_EQ(page.audioSizeText(), failed);
    EXPECT_EQ(page.imageSizeText(), failed);
    EXPECT_FALSE(page.errorText().isEmpty());
    EXPECT_FALSE(page.canClearAudio());
}

}  // namespace
}  // namespace corvanta
