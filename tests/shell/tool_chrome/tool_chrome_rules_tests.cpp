#include <QFont>
#include <QFontMetricsF>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <limits>

#include "../overlay/overlay_fakes.h"
#include "app_error_empty_state_reporter.h"
#include "app_info_message.h"
#include "middle_ellipsis_text.h"
#include "p_toast_controller.h"
#include "shell_chrome_timers.h"
#include "tool_page_app_bar_state.h"

namespace corvanta {
namespace {

// GIVEN a ten-code-point title that fits only at a given candidate WHEN it is fitted THEN the
// candidates come in the documented head/tail order and the first that fits wins.
TEST(MiddleEllipsis, triesShorterHeadsAndTailsInOrder) {
    const QString title = QStringLiteral("ABCDEFGHIJ");
    QStringList tried;
    const QString none = middleEllipsisFit(title, 100, [&](const QString& candidate) {
        tried.append(candidate);
        return false;
    });
    EXPECT_EQ(none, QStringLiteral("…"));
    const QStringList expected = {"ABCDEFGHIJ", "ABCDE…GHIJ", "ABCD…GHIJ", "ABCD…HIJ", "ABC…HIJ",
                                  "ABC…IJ",     "AB…IJ",      "AB…J",      "A…J"};
    EXPECT_EQ(tried, expected);

    const QString fitted = middleEllipsisFit(
        title, 100, [](const QString& candidate) { return candidate.size() <= 7; });
    EXPECT_EQ(fitted, QStringLiteral("ABC…HIJ"));
}

TEST(MiddleEllipsis, keepsTheTextWhenNothingCanBeMeasured) {
    auto never = [](const QString&) { return false; };
    EXPECT_EQ(middleEllipsisFit(QString(), 10, never), QString());
    EXPECT_EQ(middleEllipsisFit("Title", 0, never), QStringLiteral("Title"));
    EXPECT_EQ(middleEllipsisFit("Title", -3, never), QStringLiteral("Title"));
    EXPECT_EQ(middleEllipsisFit("Title", std::numeric_limits<double>::infinity(), never),
              QStringLiteral("Title"));
    EXPECT_EQ(middleEllipsisFit("Title", std::numeric_limits<double>::quiet_NaN(), never),
              QStringLiteral("Title"));
}

// GIVEN a title of emoji (two UTF-16 units each) WHEN shortened THEN no candidate holds half
// a surrogate pair.
TEST(MiddleEllipsis, neverSplitsASupplementaryCharacter) {
    const QString title = QStringLiteral("😀😁😂🤣😃😄");
    QStringList tried;
    middleEllipsisFit(title, 50, [&](const QString& candidate) {
        tried.append(candidate);
        return false;
    });
    ASSERT_EQ(tried.size(), 5);
    EXPECT_EQ(tried[1], QStringLiteral("😀😁😂…😃😄"));
    for (const QString& candidate : tried) {
        for (qsizetype i = 0; i < candidate.size(); ++i) {
            if (candidate[i].isHighSurrogate()) {
                ASSERT_LT(i + 1, candidate.size());
                EXPECT_TRUE(candidate[i + 1].isLowSurrogate());
                ++i;
            } else {
                EXPECT_FALSE(candidate[i].isLowSurrogate()) << candidate.toStdString();
            }
        }
    }
}

// GIVEN a real font WHEN a long title is fitted to a width THEN the result fits it and keeps
// both ends of the title.
TEST(MiddleEllipsis, measuredFitStaysWithinTheWidth) {
    QFont font;
    font.setPixelSize(20);
    const QString title = QStringLiteral("Learning statistics of the whole year 2024");
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(title) / 2;
    const QString fitted = middleEllipsisFit(title, width, font);
    EXPECT_LE(metrics.horizontalAdvance(fitted), width);
    EXPECT_TRUE(fitted.startsWith(QStringLiteral("Learn")));
    EXPECT_TRUE(fitted.endsWith(QStringLiteral("2024")));
    EXPECT_TRUE(fitted.contains(QChar(0x2026)));
    EXPECT_EQ(middleEllipsisFit(title, width * 3, font), title);
}

struct LayoutCase {
    double width;
    bool search;
    bool mobileSearch;
    bool pad;
    bool showBack;
    ToolPageAppBarLayout expected;
};

class ToolPageAppBarLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ToolPageAppBarLayoutTest, followsTheWindowWidth) {
    const LayoutCase c = GetParam();
    const auto layout =
        ToolPageAppBarLayout::forWidth(c.width, c.search, c.mobileSearch, c.pad, c.showBack);
    EXPECT_EQ(layout.narrow, c.expected.narrow);
    EXPECT_EQ(layout.compactSearch, c.expected.compactSearch);
    EXPECT_EQ(layout.searchRowShown, c.expected.searchRowShown);
    EXPECT_EQ(layout.titlePadding, c.expected.titlePadding);
    EXPECT_EQ(layout.leadingWidth, c.expected.leadingWidth);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, ToolPageAppBarLayoutTest,
    ::testing::Values(
        // width, search, mobileSearch, pad, showBack -> narrow, compact, row, padding, leading
        LayoutCase{599, true, false, false, true, {true, true, false, 0, 70}},
        LayoutCase{599, true, true, false, true, {true, true, true, 0, 70}},
        LayoutCase{599, false, true, false, true, {true, false, false, 0, 70}},
        LayoutCase{600, true, true, false, true, {true, false, false, 0, 70}},
        LayoutCase{899, false, false, true, false, {true, false, false, 60, 60}},
        LayoutCase{900, false, false, true, true, {false, false, false, 60, 60}},
        LayoutCase{901, false, false, true, true, {false, false, false, 0, 60}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) {
        return "width" + std::to_string(static_cast<int>(info.param.width)) + "_" +
               std::to_string(info.index);
    });

struct TitleSlotCase {
    double barWidth, leadingEnd, trailingStart, titleWidth;
    double x, width;
};

class CentredTitleSlotTest : public ::testing::TestWithParam<TitleSlotCase> {};

// GIVEN a bar with a back button and actions (a search field) WHEN a centred title is placed
// THEN it stays centred while both sides are clear, moves into the free gap when the actions
// would cover it, and shortens only to the gap's width.
TEST_P(CentredTitleSlotTest, keepsTheTitleClearOfBothSides) {
    const TitleSlotCase& c = GetParam();
    const QRectF slot = ToolPageAppBarLayout::centredTitleSlot(c.barWidth, c.leadingEnd,
                                                               c.trailingStart, c.titleWidth);
    EXPECT_DOUBLE_EQ(slot.x(), c.x);
    EXPECT_DOUBLE_EQ(slot.width(), c.width);
}

INSTANTIATE_TEST_SUITE_P(
    Bars, CentredTitleSlotTest,
    ::testing::Values(
        // bar, leading end, trailing start, title -> x, width
        TitleSlotCase{1280, 68, 962, 150, 565, 150},  // centred, both sides clear
        TitleSlotCase{600, 68, 322, 150, 172, 150},   // pushed left of the search field
        TitleSlotCase{600, 68, 322, 300, 68, 254},    // shortened to the gap
        TitleSlotCase{600, 0, 600, 150, 225, 150},    // nothing beside it
        TitleSlotCase{600, 60, 540, 600, 60, 480},    // the narrow-window padding
        TitleSlotCase{300, 200, 150, 80, 200, 0}),    // no gap at all
    [](const ::testing::TestParamInfo<TitleSlotCase>& info) {
        return "bar" + std::to_string(static_cast<int>(info.param.barWidth)) + "_title" +
               std::to_string(static_cast<int>(info.param.titleWidth)) + "_" +
               std::to_string(info.index);
    });

// The phone search row on a fake clock.
class SearchRowTest : public ::testing::Test {
protected:
    void SetUp() override {
        setShellChromeTimerFactory(timers.factory());
        search.setController(&controller);
        bar.setWindowWidth(500);
        bar.setSearch(&search);
        QObject::connect(&search, &ToolPageSearchConfig::changed, &search,
                         [this](const QString& text) { calls.append("changed:" + text); });
        QObject::connect(&search, &ToolPageSearchConfig::clear, &search,
                         [this] { calls.append("clear"); });
    }
    void TearDown() override { setShellChromeTimerFactory(nullptr); }

    void type(const QString& text) {
        controller.setText(text);
        bar.searchRowEdited(text);
    }

    testing::FakeTimers timers;
    tessera::PTextController controller;
    ToolPageSearchConfig search;
    ToolPageAppBarState bar;
    QStringList calls;
};

TEST_F(SearchRowTest, expandingStartsNoTimerAndStaysOpenWhileNothingIsTyped) {
    bar.expandSearch();
    EXPECT_TRUE(bar.searchRowShown());
    timers.advance(60'000);
    EXPECT_TRUE(bar.searchRowShown());
    EXPECT_TRUE(calls.isEmpty());
}

// GIVEN an open row WHEN a letter is typed and deleted THEN it collapses 5 s later, unless
// more is typed in the meantime.
TEST_F(SearchRowTest, emptiedTextCollapsesAfterFiveIdleSeconds) {
    bar.expandSearch();
    type("a");
    type("");
    timers.advance(4'999);
    EXPECT_TRUE(bar.searchRowShown());
    type("b");
    timers.advance(10'000);
    EXPECT_TRUE(bar.searchRowShown());

    type("");
    timers.advance(5'000);
    EXPECT_FALSE(bar.searchRowShown());
    EXPECT_EQ(calls,
              (QStringList{"changed:a", "changed:", "changed:b", "changed:", "changed:", "clear"}));
}

TEST_F(SearchRowTest, clearControlSchedulesTheCollapseToo) {
    bar.expandSearch();
    type("word");
    controller.setText(QString());
    bar.searchRowCleared();
    timers.advance(5'000);
    EXPECT_FALSE(bar.searchRowShown());
}

// GIVEN text in the row WHEN the collapse button is pressed THEN the text is cleared and
// onChanged("") comes before onClear.
TEST_F(SearchRowTest, collapsingWithTextClearsItAndReportsChangedThenClear) {
    bar.expandSearch();
    type("apple");
    calls.clear();
    bar.collapseSearch();
    EXPECT_FALSE(bar.searchRowShown());
    EXPECT_EQ(controller.text(), QString());
    EXPECT_EQ(calls, (QStringList{"changed:", "clear"}));

    // A second collapse of a closed row reports nothing.
    bar.collapseSearch();
    EXPECT_EQ(calls.size(), 2);
}

TEST_F(SearchRowTest, removingTheSearchOrItsControllerDropsThePendingCollapse) {
    bar.expandSearch();
    type("x");
    type("");
    tessera::PTextController other;
    search.setController(&other);
    timers.advance(6'000);
    EXPECT_TRUE(bar.searchRowShown());

    bar.setSearch(nullptr);
    EXPECT_FALSE(bar.mobileSearch());
    EXPECT_FALSE(bar.searchRowShown());
}

class ErrorReportTest : public ::testing::Test {
protected:
    void SetUp() override { removeAll(); }
    void TearDown() override { removeAll(); }

    static void removeAll() {
        for (const auto& message : AppInfoMessage::controller()->messages()) {
            AppInfoMessage::controller()->remove(message.id());
        }
    }

    QStringList shownMessages() const {
        QCoreApplication::processEvents();
        QStringList texts;
        for (const auto& message : AppInfoMessage::controller()->messages()) {
            texts.append(message.summary() + QLatin1Char('|') +
                         message.detail().value_or(QString()));
        }
        return texts;
    }
};

// GIVEN a failed-load state WHEN it is rebuilt with the same, a new and an empty-cleaning
// error THEN only each new cleaned error is shown, once.
TEST_F(ErrorReportTest, eachNewErrorIsShownOnce) {
    AppErrorEmptyStateReporter reporter;
    reporter.setError(QStringLiteral("timeout at https://api.example.com:8443/x"));
    reporter.setError(QStringLiteral("timeout at https://api.example.com:8443/x"));
    const QStringList first = shownMessages();
    ASSERT_EQ(first.size(), 1);
    EXPECT_FALSE(first[0].contains(QStringLiteral("example.com")));

    reporter.setError(QStringLiteral("   "));
    EXPECT_EQ(shownMessages().size(), 1);

    reporter.setError(QStringLiteral("disk full"));
    EXPECT_EQ(shownMessages().size(), 2);
}

TEST_F(ErrorReportTest, aStateGoneBeforeTheFrameShowsNothing) {
    {
        AppErrorEmptyStateReporter reporter;
        reporter.setError(QStringLiteral("offline"));
    }
    EXPECT_TRUE(shownMessages().isEmpty());
}

}  // namespace
}  // namespace corvanta
