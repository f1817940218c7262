/*
 * Checks the sizing, geometry and wording rules behind the home's cards, then the path from a tap
 * to an opened section in the floating playback. The card checks call static functions of Cards
 * with plain numbers and maps, so the expected values can be worked out by hand. The playback
 * checks first look at the tree built from a catalogue, then run start() against lambdas that
 * stand for the catalogue, the picker, the opener and the two message outlets. Those lambdas
 * record into one struct, so the steps of the last test build on each other and depend on their
 * order.
 */
#include <gtest/gtest.h>

#include <QPainterPath>
#include <QVariantMap>

#include <cmath>
#include <numbers>

#include "l10n/uii18n.h"
#include "services/auth/auth_session_controller.h"
#include "services/utils/user_facing_error_message.h"
#include "task_gate.h"
#include "tools_overview_cards.h"
#include "tools_overview_floating_playback.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

namespace corvanta {
namespace {

using Cards = ToolsOverviewCards;

TEST(HomeLearningDataCardRules, theKnobOfAThirdStandsOneHundredTwentyDegreesClockwiseFromTheTop) {
    const double side = 140;
    // For a side of 140 this is 70 - 7 - 4 = 59, which keeps the knob's circle inside the square.
    const double radius = side / 2 - 7 - 4;
    const QPointF knob = Cards::ringKnob(1.0 / 3.0, side);
    // With y growing downwards, 120 degrees clockwise from the top is 30 degrees below the axis
    // pointing right: x is about 70 + 51.1 = 121.1 and y is 70 + 29.5 = 99.5.
    const double angle = 30 * std::numbers::pi / 180;
    EXPECT_NEAR(knob.x(), 70 + radius * std::cos(angle), 1e-9);
    EXPECT_NEAR(knob.y(), 70 + radius * std::sin(angle), 1e-9);
    // Nothing done and everything done both stand at the top.
    EXPECT_NEAR(Cards::ringKnob(0, side).y(), 70 - radius, 1e-9);
    EXPECT_NEAR(Cards::ringKnob(1.5, side).x(), 70, 1e-9);
}

TEST(HomeLearningDataCardRules, figuresStackBelowTheirWidthAndBarsNarrowTheirGaps) {
    EXPECT_FALSE(Cards::statsSideBySide(400));
    // The switch to side by side lies above 400 and no higher than 416.
    EXPECT_TRUE(Cards::statsSideBySide(416));
    EXPECT_EQ(Cards::metricGap(540), 34);
    EXPECT_EQ(Cards::metricGap(539), 12);
    // A negative width takes the wide gap, although -1 is below the break at 540.
    EXPECT_EQ(Cards::metricGap(-1), 34);

    // The history figure falls back to all practised words, and none reads as 0.
    EXPECT_EQ(Cards::historyValueText({{"studyWordCount", 4}, {"practicedStudyWordCount", 3}}),
              QStringLiteral("3"));
    // A studyWordCount of 0 gives way to allPracticedWordCount, here 9. In the case before,
    // practicedStudyWordCount 3 wins over the larger studyWordCount 4.
    EXPECT_EQ(Cards::historyValueText({{"studyWordCount", 0}, {"allPracticedWordCount", 9}}),
              QStringLiteral("9"));
    EXPECT_EQ(Cards::historyValueText({}), QStringLiteral("0"));
}

TEST(HomePracticeZoneRules, sizesTheBandAndPlacesTheThreeCards) {
    // At 300 the canvas is wider than the space given: three cards of 140 and two gaps of 22.7
    // make 420 + 45.4 = 465.4. The lefts therefore step by 162.7.
    const QVariantMap narrow = Cards::practiceZone(300, -1);
    EXPECT_DOUBLE_EQ(narrow.value("canvasWidth").toDouble(), 465.4);
    EXPECT_NEAR(narrow.value("cardWidth").toDouble(), 140, 1e-9);
    const QVariantList lefts = narrow.value("lefts").toList();
    EXPECT_NEAR(lefts.at(1).toDouble(), 162.7, 1e-9);
    EXPECT_NEAR(lefts.at(2).toDouble(), 325.4, 1e-9);
    // A height of -1 means none was given and yields 301. The cards are 96 lower than the band:
    // 301 - 96 = 205 here, and 400 - 96 = 304 below.
    EXPECT_DOUBLE_EQ(narrow.value("height").toDouble(), 301);
    EXPECT_DOUBLE_EQ(narrow.value("cardHeight").toDouble(), 205);

    const QVariantMap wide = Cards::practiceZone(1000, 400);
    EXPECT_DOUBLE_EQ(wide.value("cardWidth").toDouble(), 150);
    // The gaps stay at 22.7 while the cards grow to 150, so the third card ends at 450 + 45.4 =
    // 495.4. The canvas still takes the full 1000, since the cards need less than that.
    EXPECT_NEAR(wide.value("lefts").toList().at(2).toDouble() + 150, 495.4, 1e-9);
    EXPECT_DOUBLE_EQ(wide.value("canvasWidth").toDouble(), 1000);
    EXPECT_DOUBLE_EQ(wide.value("cardHeight").toDouble(), 304);

    EXPECT_DOUBLE_EQ(Cards::practiceZone(0, -1).value("width").toDouble(), 0);
}

// A count says what it counts; one not known shows nothing rather than "???".
TEST(HomePracticeZoneRules, countsNameWhatTheyCountAndUnknownOnesShowNothing) {
    const QString exams = UiI18n::trPlural(QStringLiteral("home.articleCard.examCount"), 12);
    const QString classics = UiI18n::trPlural(QStringLiteral("home.articleCard.classicCount"), 30);
    // An invalid QVariant stands for a count that is not known, which is different from a count of
    // 0. With one count known, that text stands alone, and the separator appears between two known
    // counts.
    EXPECT_EQ(Cards::articlePracticeCount({}, {}), QString());
    EXPECT_EQ(Cards::articlePracticeCount(12, {}), exams);
    EXPECT_EQ(Cards::articlePracticeCount({}, 30), classics);
    EXPECT_EQ(Cards::articlePracticeCount(12, 30), exams + QStringLiteral(" · ") + classics);
    EXPECT_EQ(Cards::wordCountText({}), QString());
    EXPECT_EQ(Cards::wordCountText(147), QStringLiteral("147"));
}

TEST(HomePracticeZoneRules, theOutlineHasRoundedCornersAndTheNotchArcAtTheTopRight) {
    const double w = 140;
    const double h = 205;
    const QPainterPath path = Cards::cardOutline(w, h);
    EXPECT_EQ(path.boundingRect(), QRectF(0, 0, w, h));
    // The arc runs from (w - 55, 0) to (w, 55) around (w - 55, 55).
    const double diagonal = 55 * std::numbers::sqrt2 / 2;
    // The point halfway along the arc is about 38.9 right of and above the centre. One unit less
    // on both axes is about 53.6 from the centre and inside; one unit more is about 56.4 and
    // outside, so the pair brackets the radius of 55.
    EXPECT_TRUE(path.contains(QPointF(w - 55 + diagonal - 1, 55 - diagonal + 1)));
    EXPECT_FALSE(path.contains(QPointF(w - 55 + diagonal + 1, 55 - diagonal - 1)));
    EXPECT_TRUE(path.contains(QPointF(w - 56, 1)));
    // The other corners are rounded by 16.
    EXPECT_FALSE(path.contains(QPointF(1, 1)));
    // The point one unit in from the corner on both axes is about 21.2 from the centre of the
    // rounding, beyond its radius of 16.
    EXPECT_FALSE(path.contains(QPointF(w - 1, h - 1)));
    EXPECT_TRUE(path.contains(QPointF(16, 1)));
    EXPECT_EQ(Cards::notchArcRadius(0), 0);
    EXPECT_EQ(Cards::notchArcRadius(6), 4);
    EXPECT_EQ(Cards::notchArcRadius(35.5), 16);
    // The radius does not grow smoothly: it is still 16 at 35.5 and jumps to 55 at 36.
    EXPECT_EQ(Cards::notchArcRadius(36), 55);
}

TEST(HomeFloatingPlayback, listsOnlyBooksAndChaptersThatHaveSections) {
    DictationCorpusCatalog empty;
    empty.corpusName = QStringLiteral("Empty");
    // This book does have a chapter, but one without sections, so counting chapters would not be
    // enough to drop it.
    empty.chapters.append(DictationChapterCatalog{});
    DictationCorpusCatalog book;
    book.corpusName = QStringLiteral("Everyday");
    book.corpusLabel = QStringLiteral("Everyday words");
    DictationChapterCatalog none;
    none.chapterIndex = 0;
    DictationChapterCatalog two;
    two.chapterIndex = 1;
    two.chapter.chapterName = QStringLiteral("Food");
    DictationSectionCatalog section;
    section.test.name = QStringLiteral("Fruit");
    two.sections = {section, section};
    book.chapters = {none, two};

    const FloatingPlaybackTree tree = ToolsOverviewFloatingPlayback::tree({empty, book});
    ASSERT_EQ(tree.size(), 1u);
    // The value is the book's zero-based place in the list passed in, not in the filtered tree,
    // where it is entry 0.
    EXPECT_EQ(tree[0].value, 1);
    ASSERT_EQ(tree[0].chapters.size(), 1u);
    EXPECT_EQ(tree[0].chapters[0].value, 1);
    EXPECT_EQ(tree[0].chapters[0].label, QStringLiteral("Food"));
    // The same section was added twice and both entries stay: the tree does not merge equal ones.
    EXPECT_EQ(tree[0].chapters[0].sections.size(), 2u);
}

// The home's floating playback over fakes: the catalogue it reads (held at a gate), the choice
// the picker gives and what it opens, warns or reports.
struct FloatingPlaybackUnderTest {
    // A load waits here while holdCatalog is set, which keeps a start busy for as long as a test
    // needs.
    test::TaskGate catalogGate;
    bool holdCatalog = false;
    bool failCatalog = false;
    QList<DictationCorpusCatalog> catalogue;
    int catalogLoads = 0;
    QStringList opened;
    QStringList warnings;
    QStringList errors;
    AuthSessionController session;
    // Declared last, so it is destroyed first, while the session, the gate and the lists its
    // lambdas reach through this are still alive.
    ToolsOverviewFloatingPlayback playback{ToolsOverviewFloatingPlayback::Dependencies{
        [this]() -> QCoro::Task<std::shared_ptr<const QList<DictationCorpusCatalog>>> {
            // Counted before the gate, so a load that is still held already shows in catalogLoads.
            ++catalogLoads;
            if (holdCatalog) {
                auto wait = catalogGate.wait();
                co_await wait;
            }
            if (failCatalog) {
                throw std::runtime_error("catalogue down");
            }
            // Hands out a copy, so a test can change catalogue afterwards without touching a list
            // already given out.
            co_return std::make_shared<const QList<DictationCorpusCatalog>>(catalogue);
        },
        [](QQuickItem*, FloatingPlaybackTree tree,
           QString) -> QCoro::Task<std::optional<FloatingPlaybackChoice>> {
            // Takes the first entry on every level without a check, so it must not be called with
            // an empty tree. The test with cleared sections relies on the warning coming before
            // the picker.
            const FloatingPlaybackChoice first{tree[0].value, tree[0].chapters[0].value,
                                               tree[0].chapters[0].sections[0].value};
            co_return first;
        },
        [this](QObject*, QString corpusName, QString, int chapterIndex, int testIndex, bool) {
            opened << QStringLiteral("%1/%2/%3").arg(corpusName).arg(chapterIndex).arg(testIndex);
        },
        [this](const QString& text) { warnings << text; },
        [this](const QString& text) { errors << text; },
    }};

    FloatingPlaybackUnderTest() {
        DictationCorpusCatalog book;
        book.corpusName = QStringLiteral("everyday");
        DictationChapterCatalog chapter;
        // The indexes 3 and 7 differ from the positions, which are both 0, so "everyday/3/7"
        // proves that the catalogue's own indexes reach the opener.
        chapter.chapterIndex = 3;
        DictationSectionCatalog section;
        section.testIndex = 7;
        chapter.sections = {section};
        book.chapters = {chapter};
        catalogue = {book};
        playback.setSession(&session);
    }
};

// GIVEN the home's playback WHEN a visitor taps it, a learner taps it twice, the books hold no
// section or cannot be read THEN the visitor is sent to the login, one start runs at a time and
// opens the picked section, and the empty and failed catalogues say so and free the button.
TEST(HomeFloatingPlayback, asksForTheLoginRunsOnceAtATimeAndSaysWhyNothingOpens) {
    FloatingPlaybackUnderTest home;
    QQuickItem anchor;
    QSignalSpy loginAsked(&home.playback, &ToolsOverviewFloatingPlayback::loginRequired);
    home.playback.start(&anchor);
    EXPECT_EQ(loginAsked.count(), 1);
    // The login is asked for before anything is read, so a visitor causes no load.
    EXPECT_EQ(home.catalogLoads, 0);

    LoginUser learner;
    learner.email = QStringLiteral("learner@corvanta.test");
    home.session.updateUser(learner);
    // The first start now hangs at the gate, so the second one meets a busy playback and must not
    // load again.
    home.holdCatalog = true;
    home.playback.start(&anchor);
    home.playback.start(&anchor);
    EXPECT_TRUE(home.playback.busy());
    EXPECT_EQ(home.catalogLoads, 1);
    home.catalogGate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !home.playback.busy(); }, 5000));
    EXPECT_EQ(home.opened, QStringList{QStringLiteral("everyday/3/7")});

    home.holdCatalog = false;
    // The book and its chapter remain, but without a section the tree is empty and the start ends
    // in a warning.
    home.catalogue.first().chapters.first().sections.clear();
    home.playback.start(&anchor);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !home.playback.busy(); }, 5000));
    EXPECT_EQ(home.warnings,
              QStringList{UiI18n::tr(QStringLiteral("common.no.available.bookSectionsAdd"))});

    // The loader throws before it hands out the catalogue, so the cleared sections play no part in
    // this step and no second warning is expected.
    home.failCatalog = true;
    home.playback.start(&anchor);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !home.playback.busy(); }, 5000));
    EXPECT_EQ(home.errors,
              QStringList{UiI18n::tr(
                  QStringLiteral("common.fetch.book.dataFailed"),
                  {UserFacingErrorMessage::from(std::runtime_error("catalogue down"))})});
    // Still the one section opened by the learner's first start.
    EXPECT_EQ(home.opened.size(), 1);
}

}  // namespace
}  // namespace corvanta
