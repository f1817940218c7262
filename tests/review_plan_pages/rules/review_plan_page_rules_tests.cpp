// The review page's numbers and files: the wide/compact switch and master pane widths, the
// month grid's cells, the calendar's spare-width sharing, the CSV export, the forgetting
// curve's points and dashes, and the word list's restore look in every language.
#include "pages/review_plan/review_plan_guide_controller.h"
#include "pages/review_plan/review_plan_guide_painters.h"
#include "pages/review_plan/review_plan_page_models.h"
#include "pages/wrong_words/review_plan_word_list_rules.h"
#include "theme/app_font_sizes.h"
#include "l10n/uii18n.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <limits>

namespace corvanta {
namespace {

using namespace review_plan_view;

// The guide's five rule cards, in order, with their accents and their texts resolved.
TEST(ReviewPlanGuide, theRulesComeInOrderWithTheirAccentsAndTexts) {
    // The title and description columns hold text keys, not texts. Both sides of the comparison go
    // through UiI18n::tr, so the test does not depend on which language is loaded.
    const struct {
        const char* icon;
        QRgb color;
        const char* title;
        const char* description;
    } expected[] = {
        {"menu_book", 0xFF3B82F6, "common.vocabulary.source",
         "common.unrecurring.errors.collectedWithinHistory"},
        {"event", 0xFF10B981, "date.examination", "common.each.error.wordGenerateNd"},
        {"delete_outline", 0xFFEF4444, "common.deletion.rules",
         "common.future.plans.generatedAgainOther"},
        {"autorenew", 0xFF10B981, "common.new.cycle", "common.value.n30.daysLaterAdded"},
        {"calendar_month", 0xFF3B82F6, "reviewPlan.calendar.label", "common.value.n1.reviewDays"},
    };
    const QList<ReviewPlanGuideRule> rules = ReviewPlanGuideController::rules();
    // This one is an ASSERT because the loop indexes the table by the list's size, so a longer
    // list would read past the table's end.
    ASSERT_EQ(rules.size(), std::size(expected));
    for (qsizetype i = 0; i < rules.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rules[i].icon, QLatin1String(expected[i].icon));
        EXPECT_EQ(rules[i].color.rgba(), expected[i].color);
        EXPECT_EQ(rules[i].title, UiI18n::tr(QLatin1String(expected[i].title)));
        EXPECT_EQ(rules[i].description, UiI18n::tr(QLatin1String(expected[i].description)));
    }
    ReviewPlanGuideController controller;
    EXPECT_EQ(controller.ruleMaps().size(), 5);
}

// The chart's texts follow the app's font scale.
TEST(ReviewPlanGuide, theChartTextsFollowTheFontScale) {
    // The scale is static and shared by the whole process, so the earlier value is kept and put
    // back. Only EXPECT checks stand in between, so a failed one still reaches the restore.
    const double before = AppFontSizes::scale();
    AppFontSizes::updateScale(1.0);
    EXPECT_EQ(ReviewPlanFeatureForgettingCurvePainter::chartFont(12, QFont::DemiBold).pixelSize(), 12);
    AppFontSizes::updateScale(1.25);
    // 12 × 1.25 is exactly 15, so the check does not depend on how a fraction would be rounded.
    EXPECT_EQ(ReviewPlanFeatureForgettingCurvePainter::chartFont(12, QFont::DemiBold).pixelSize(), 15);
    AppFontSizes::updateScale(before);
}

// Width 700 itself already counts as wide. The pane widths agree with 40 percent of the page held
// between 375 and 500: 800 gives 320, raised to 375; 1000 gives 400 as it is; 1300 gives 520, cut
// to 500.
TEST(ReviewPlanLayout, switchesAtSevenHundredAndSizesTheMasterPane) {
    EXPECT_TRUE(ReviewPlanLayoutRules::isWide(700));
    EXPECT_FALSE(ReviewPlanLayoutRules::isWide(699));
    const std::pair<double, double> widths[] = {{800, 375}, {1000, 400}, {1300, 500}};
    for (const auto& [width, pane] : widths) {
        EXPECT_DOUBLE_EQ(ReviewPlanLayoutRules::masterPaneWidth(width), pane) << width;
    }
    EXPECT_EQ(ReviewPlanLayoutRules::initialTabFor(QStringLiteral("/home/review-manager")), 1);
    EXPECT_EQ(ReviewPlanLayoutRules::initialTabFor(QStringLiteral("/home/review-calendar")), 2);
    EXPECT_EQ(ReviewPlanLayoutRules::initialTabFor(QStringLiteral("/home/review-guide")), 0);
}

// GIVEN months starting on different weekdays WHEN their grids are laid out THEN day 1 sits
// under its weekday (Monday first) and every day of the month follows.
TEST(ReviewPlanMonthGrid, placesDayOneUnderItsWeekday) {
    // emptyBefore counts the blank cells ahead of day 1, from 0 for a month starting on Monday to
    // 6 for one starting on Sunday.
    struct Case {
        const char* month;
        int emptyBefore;
        int days;
    };
    const Case cases[] = {
        {"202409", 6, 30},  // starts on a Sunday
        {"202402", 3, 29},  // Thursday, leap year
        {"202502", 5, 28},  // Saturday
        {"202404", 0, 30},  // Monday
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month);
        const QList<int> grid = monthGridDays(QString::fromLatin1(c.month));
        // The size is exact: the grid is not padded after the last day. September 2024 gives 6 +
        // 30 = 36 cells, not a full 42.
        ASSERT_EQ(grid.size(), c.emptyBefore + c.days);
        for (int p = 0; p < grid.size(); ++p) {
            // A blank cell holds 0. For 202402 with three blanks, cell 2 is 0, cell 3 is day 1 and
            // cell 31 is day 29.
            EXPECT_EQ(grid[p], p < c.emptyBefore ? 0 : p - c.emptyBefore + 1) << p;
        }
    }
    // A text without a month part gives an empty grid rather than a guessed month.
    EXPECT_TRUE(monthGridDays(QStringLiteral("2024")).isEmpty());
}

TEST(ReviewPlanCalendarWidths, sharesSpareWidthByColumnWeights) {
    CalendarColumnWidths base;
    base.section = 150;
    base.source = 190;
    base.days = {60, 70};
    base.time = 160;
    // 630 in all; 90 spare over 2 + 7 = 9 shares of 10.
    const CalendarColumnWidths wide = shareSpareWidth(base, 720, false);
    // One share is 90 / 9 = 10. The section takes two shares, the source three, each day column
    // one and the time two, so 20 + 30 + 10 + 10 + 20 uses up the 90.
    EXPECT_DOUBLE_EQ(wide.section, 170);
    EXPECT_DOUBLE_EQ(wide.source, 220);
    EXPECT_EQ(wide.days, (QList<double>{70, 80}));
    EXPECT_DOUBLE_EQ(wide.time, 180);
    // On a phone the section column keeps its width; the shares stay the same.
    const CalendarColumnWidths phone = shareSpareWidth(base, 720, true);
    // The divisor stays 9 although the section takes nothing, so the source still grows by 30 and
    // the section's 20 is left unused.
    EXPECT_DOUBLE_EQ(phone.section, 150);
    EXPECT_DOUBLE_EQ(phone.source, 220);
    // No spare when the table is wider than the room, or the room is unbounded.
    for (double room : {500.0, 630.0, std::numeric_limits<double>::infinity()}) {
        // Room 500 would make the spare negative, 630 makes it exactly zero and infinity would
        // make every share infinite; in each case the base widths must come back unchanged.
        const CalendarColumnWidths kept = shareSpareWidth(base, room, false);
        EXPECT_DOUBLE_EQ(kept.section, 150) << room;
        EXPECT_EQ(kept.days, base.days) << room;
    }
}

TEST(ReviewPlanCalendarCsv, writesTheHeaderAsItIsAndEscapesDataFields) {
    // The first text is a ready piece of the header line with its own commas. Escaping it like a
    // data field would quote it and fold three columns into one.
    CalendarCsvTexts texts{QStringLiteral("No.,Section,Source"), QStringLiteral("First"),
                           QStringLiteral("Done"), QStringLiteral("Open")};
    // The optional flags run parallel to the day list: true writes the done text, false the open
    // text, and nullopt leaves the cell empty.
    const QList<CalendarCsvRow> rows{
        {QStringLiteral("Unit, one"), QStringLiteral("Book-Ch \"1\""), {true, std::nullopt}, QStringLiteral("2024-03-01 10:00:00")},
        {QStringLiteral("=SUM(A1)"), QStringLiteral("-Ch"), {false, true}, QStringLiteral("line\rbreak")},
        {QStringLiteral("@x"), QStringLiteral("+y"), {std::nullopt, std::nullopt}, QStringLiteral("\tz")},
    };
    const QByteArray csv = calendarCsv({QStringLiteral("20240301"), QStringLiteral("20240302")},
                                       rows, texts);
    // A comma, quote or carriage return puts the field in quotes, with inner quotes doubled. A
    // field starting with =, -, @, + or a tab gets an apostrophe in front, so a spreadsheet reads
    // it as text and not as a formula. Row numbers start at 1.
    EXPECT_EQ(QString::fromUtf8(csv),
              QStringLiteral("No.,Section,Source,20240301,20240302,First\n"
                             "1,\"Unit, one\",\"Book-Ch \"\"1\"\"\",Done,,2024-03-01 10:00:00\n"
                             "2,'=SUM(A1),'-Ch,Open,Done,\"line\rbreak\"\n"
                             "3,'@x,'+y,,,'\tz\n"));
    EXPECT_FALSE(csv.startsWith("\xEF\xBB\xBF"));
    // Both rules meet here: the leading carriage return calls for the apostrophe and also for
    // quotes, and the apostrophe goes inside them.
    EXPECT_EQ(csvField(QStringLiteral("\rx")), QStringLiteral("\"'\rx\""));
}

TEST(ReviewPlanForgettingCurve, placesPointsEvenlyFromTheTopLeftCorner) {
    // The margins differ between the two sizes: left 16 against 26, top 34 against 38, right 10
    // against 14, while the bottom stays 10. For the first, 519 - 10 = 509 and 320 - 10 = 310.
    const QRectF narrow = ReviewPlanFeatureForgettingCurvePainter::plotRect(QSizeF(519, 320));
    EXPECT_EQ(narrow, QRectF(QPointF(16, 34), QPointF(509, 310)));
    const QRectF wide = ReviewPlanFeatureForgettingCurvePainter::plotRect(QSizeF(520, 380));
    EXPECT_EQ(wide, QRectF(QPointF(26, 38), QPointF(506, 370)));

    // Seven points leave six gaps, so a width of 600 puts them 100 apart. The height of 100 lets y
    // be read as the percentage of the plot below its top edge.
    const QList<QPointF> points = ReviewPlanFeatureForgettingCurvePainter::getOffsets(
        ReviewPlanFeatureForgettingCurvePainter::withoutReview(), QRectF(0, 0, 600, 100));
    ASSERT_EQ(points.size(), 7);
    EXPECT_EQ(points[0], QPointF(0, 0));
    EXPECT_EQ(points[1], QPointF(100, 67));
    EXPECT_EQ(points[6], QPointF(600, 79));

    // Dashes start every 7 units, at 0 and 7; the next would start at 14, past the end. A line of
    // no length has no direction to step along and gives no dashes.
    const auto dashes =
        ReviewPlanFeatureForgettingCurvePainter::dashes(QPointF(0, 0), QPointF(10, 0));
    ASSERT_EQ(dashes.size(), 2);
    EXPECT_EQ(dashes[1], qMakePair(QPointF(7, 0), QPointF(10, 0)));
    EXPECT_TRUE(ReviewPlanFeatureForgettingCurvePainter::dashes(QPointF(3, 3), QPointF(3, 3)).isEmpty());
}

// The panel takes the restore look from its label: the restore label must hold the restore
// action's text, and the delete label must not, in every catalogue.
TEST(ReviewPlanWordListLabels, restoreLabelsHoldTheRestoreActionInEveryCatalogue) {
    const QDir catalogues(QStringLiteral(CORVANTA_TEST_SOURCE_DIR "/corvanta_app/l10n/catalogues"));
    int checked = 0;
    for (const QString& name : catalogues.entryList({QStringLiteral("ui_*.json")})) {
        // The alias file matches the name pattern but is not a catalogue of texts, so the label
        // checks do not apply to it.
        if (name == QLatin1String("ui_source_aliases.json")) {
            continue;
        }
        QFile file(catalogues.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QJsonObject texts = QJsonDocument::fromJson(file.readAll()).object();
        const QString restore = texts.value(QStringLiteral("common.restore.action")).toString();
        // Every string contains the empty string, so a missing restore text has to stop the test
        // here or the next check would pass without proving anything.
        ASSERT_FALSE(restore.isEmpty()) << name.toStdString();
        EXPECT_TRUE(texts.value(QStringLiteral("common.restore.selected"))
                        .toString()
                        .contains(restore, Qt::CaseInsensitive))
            << name.toStdString();
        EXPECT_FALSE(texts.value(QStringLiteral("common.delete.selected"))
                         .toString()
                         .contains(restore, Qt::CaseInsensitive))
            << name.toStdString();
        ++checked;
    }
    // The count catches a wrong folder, where the loop would run over nothing and pass. It has to
    // be changed along with the number of catalogues.
    EXPECT_EQ(checked, 18);
}

TEST(ReviewPlanWordListRules, searchesTheJoinedFieldsAndKeysRowsById) {
    const QVariantList words{
        QVariantMap{{"word", "apple"}, {"trans_str", "fruit"}, {"phonetic", "/ap/"}, {"id", " 1 "}},
        QVariantMap{{"word", "Pear"}, {"trans_str", "tree"}},
    };
    // A query of blanks counts as no query, and other queries are trimmed and matched without
    // regard to case. "le fr" runs from the end of "apple" into "fruit", which shows that the
    // fields are joined with a space before the search.
    EXPECT_EQ(ReviewPlanWordListRules::matching(words, QStringLiteral("   ")).size(), 2);
    EXPECT_EQ(ReviewPlanWordListRules::matching(words, QStringLiteral(" PEAR ")).size(), 1);
    EXPECT_EQ(ReviewPlanWordListRules::matching(words, QStringLiteral("le fr")).size(), 1);
    // The id is trimmed before it becomes the key, and a row without one falls back to its word.
    // The prefixes keep an id of 1 and a word "1" apart.
    EXPECT_EQ(ReviewPlanWordListRules::rowKey(words[0].toMap()), QStringLiteral("id:1"));
    EXPECT_EQ(ReviewPlanWordListRules::rowKey(words[1].toMap()), QStringLiteral("word:Pear"));
}

}  // namespace
}  // namespace corvanta
