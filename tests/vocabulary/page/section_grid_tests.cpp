#include "pages/personal_vocabulary/page/personal_vocabulary_section_grid.h"
#include "pages/personal_vocabulary/shared/long_press_hint_state.h"

#include "fake_timers.h"

#include <QTest>

#include <gtest/gtest.h>

#include <tuple>

namespace corvanta {
namespace {

TEST(SectionCovers, TheRowFollowsTheSeed) {
    const auto cover = [](qint64 seed) {
        return personalVocabularySectionCoverAssetFor(seed).section(QLatin1Char('/'), -1);
    };
    EXPECT_EQ(cover(0), QStringLiteral("section_cover_08.webp"));
    EXPECT_EQ(cover(1), QStringLiteral("section_cover_28.webp"));
    EXPECT_EQ(cover(2), QStringLiteral("section_cover_19.webp"));
    EXPECT_EQ(cover(3), QStringLiteral("section_cover_07.webp"));
    EXPECT_EQ(cover(-3), cover(3));
    EXPECT_EQ(personalVocabularyEpisodeLabel(0, 0), QStringLiteral("EP.01"));
    EXPECT_EQ(personalVocabularyEpisodeLabel(12345, 0), QStringLiteral("EP.9999"));
    EXPECT_EQ(personalVocabularyEpisodeLabel(std::nullopt, 4), QStringLiteral("EP.05"));
}

TEST(SectionCovers, GridColumnsFollowTheWidths) {
    EXPECT_EQ(PersonalVocabularySectionGridGeometry::forWidths(599, 800).columns, 1);
    EXPECT_EQ(PersonalVocabularySectionGridGeometry::forWidths(800, 719).columns, 2);
    const auto wide = PersonalVocabularySectionGridGeometry::forWidths(1200, 1000);
    EXPECT_EQ(wide.columns, 3);
    EXPECT_NEAR(wide.tileWidth, 313.33, 0.01);
    EXPECT_NEAR(wide.tileHeight, 261.48, 0.01);
}

TEST(ChapterDragScroll, TheListFollowsACardPastItsEdges) {
    struct Case {
        double cardTop, cardBottom, expected;
    };
    // The view spans 100 … 500.
    const Case cases[] = {
        {120, 200, 0},                   // inside: no scroll
        {100, 500, 0},                   // touching both edges is still inside
        {95, 175, -5},                   // over the top by 5
        {40, 120, -20},                  // far over the top: at most 20 a step
        {430, 510, 10},                  // over the bottom by 10
        {480, 600, 20}, {50, 600, -20},  // taller than the view: the top wins
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(personalVocabularyDragScrollStep(c.cardTop, c.cardBottom, 100, 500),
                         c.expected)
            << c.cardTop << " " << c.cardBottom;
    }
}

class SectionDragTest : public ::testing::Test {
protected:
    SectionDragTest() {
        drag.setChapterIndex(4);
        drag.setReorder(
            [this](int chapter, int from, int to) { reorders.emplace_back(chapter, from, to); });
    }
    PersonalVocabularySectionDragState drag;
    std::vector<std::tuple<int, int, int>> reorders;
};

TEST_F(SectionDragTest, ADropCommitsThePreviewedPlace) {
    struct Case {
        int dragged;
        std::vector<int> hovers;
        std::tuple<int, int, int> expected;
    };
    const Case cases[] = {
        {0, {2}, {4, 0, 3}},     // the first onto the third
        {2, {0}, {4, 2, 0}},     // the third onto the first
        {0, {2, 0}, {4, 0, 3}},  // back over its own place: the preview stays
    };
    for (const Case& c : cases) {
        reorders.clear();
        drag.beginSectionDrag(std::vector<int>{0, 1, 2}, c.dragged);
        for (int target : c.hovers) {
            drag.previewSectionReorder(c.dragged, target);
        }
        drag.finishSectionDrag(true);
        ASSERT_EQ(reorders.size(), 1u);
        EXPECT_EQ(reorders[0], c.expected);
    }
}

TEST_F(SectionDragTest, PreviewsAndReleasesThatChangeNothing) {
    drag.beginSectionDrag(std::vector<int>{0, 1, 2}, 1);
    drag.beginSectionDrag(std::vector<int>{0, 1, 2}, 2);  // a second start is ignored
    drag.previewSectionReorder(1, 2);
    const auto once = *drag.previewOrder();
    drag.previewSectionReorder(1, 2);  // the same target twice: once
    EXPECT_EQ(*drag.previewOrder(), once);
    EXPECT_EQ(once, (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(drag.testsInSectionDragOrder(std::vector<int>{0, 1, 2}), once);
    // Released outside every card: the order goes back, in the next turn of the loop.
    drag.handleSectionDragEnd(false);
    EXPECT_TRUE(drag.previewOrder().has_value());
    QTest::qWait(0);
    EXPECT_FALSE(drag.previewOrder().has_value());
    EXPECT_TRUE(reorders.empty());
    // A drag that ends where it began calls no reorder.
    drag.beginSectionDrag(std::vector<int>{0, 1, 2}, 0);
    drag.finishSectionDrag(true);
    EXPECT_TRUE(reorders.empty());
}

TEST(LongPressHint, ShowsAfterAStillPressAndHidesOnItsTimer) {
    testing::FakeTimers timers;
    LongPressHintState hint;
    hint.setTimerFactory(timers.timers());

    hint.pointerDown(1, 10, 10);
    timers.advance(419);
    EXPECT_FALSE(hint.hintVisible());
    timers.advance(1);
    EXPECT_TRUE(hint.hintVisible());
    timers.advance(1500);  // even while the press goes on
    EXPECT_FALSE(hint.hintVisible());

    // Released before 420 ms: no hint.
    hint.pointerDown(1, 10, 10);
    timers.advance(300);
    hint.pointerFinished(1);
    timers.advance(500);
    EXPECT_FALSE(hint.hintVisible());

    // A move of exactly 18 keeps the wait; beyond it cancels.
    hint.pointerDown(1, 0, 0);
    hint.pointerMove(1, 18, 0);
    timers.advance(420);
    EXPECT_TRUE(hint.hintVisible());
    hint.pointerDown(2, 0, 0);  // a new press hides it and starts again; pointer 2 is tracked
    EXPECT_FALSE(hint.hintVisible());
    hint.pointerMove(1, 100, 0);  // the old pointer is ignored
    hint.pointerMove(2, 18.5, 0);
    timers.advance(420);
    EXPECT_FALSE(hint.hintVisible());
}

}  // namespace
}  // namespace corvanta
