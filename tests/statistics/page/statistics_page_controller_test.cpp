// The learning statistics page's controller over a fake load: the duration text, the layout
// thresholds, today's tiles, and the loads of start, refresh and a return from a page above.
#include "pages/learning_statistics/page/learning_statistics_page_controller.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "chinese_texts.h"
#include "l10n/uii18n.h"
#include "router/app_route_observer.h"
#include "task_gate.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

using Controller = LearningStatisticsPageController;
using Status = LearningStatisticsPageController::Status;

// Drives the page through a load that stops at a gate, so a test can look at the page while it is
// loading and decide when and how the load ends.
class StatisticsPageController : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error); }

    std::unique_ptr<Controller> givenPage() {
        return std::make_unique<Controller>([this]() -> QCoro::Task<LearningStatisticsState> {
            // Counted before the gate, so `calls` is the number of loads started, whether or not
            // they have ended.
            ++calls;
            co_await gate.wait();
            // `fail` and `learned` are read after the gate. What they hold at the release decides
            // the outcome, not what they held when the load began.
            if (fail) {
                throw std::runtime_error("statistics unreadable");
            }
            LearningStatisticsState state;
            LearningStatisticsDay today;
            today.date = QDate::currentDate().startOfDay();
            today.label = UiI18n::tr(QStringLiteral("common.today"));
            today.learnedWords = learned;
            // One hour and one minute, so the time tile has to show both units.
            today.practiceSeconds = 3660;
            state.daysAroundToday = {today};
            state.lastSevenDays = {today};
            state.totalLearnedWords = 40;
            co_return state;
        });
    }

    test::TaskGate gate;
    int calls = 0;
    bool fail = false;
    qint64 learned = 3;
};

TEST_F(StatisticsPageController, theDurationTextFollowsMinutesAndHours) {
    const auto tr = [](const char* key, QList<UiI18nArg> args = {}) {
        return UiI18n::tr(QString::fromLatin1(key), args);
    };
    // Negative time reads as zero minutes, while 1 to 59 seconds has a text of its own. Minutes
    // are rounded down, so 3599 seconds is 59 minutes, and a full hour leaves out its zero
    // minutes.
    const struct {
        qint64 seconds;
        QString text;
    } cases[] = {
        {-5, tr("common.value.minutes", {QStringLiteral("0")})},
        {0, tr("common.value.minutes", {QStringLiteral("0")})},
        {59, tr("common.duration.lessThanMinute")},
        {60, tr("common.value.minutes", {QStringLiteral("1")})},
        {3599, tr("common.value.minutes", {QStringLiteral("59")})},
        {3600, tr("common.value.hours", {QStringLiteral("1")})},
        {3660, tr("common.value.hours.valueMinutes", {QStringLiteral("1"), QStringLiteral("1")})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Controller::durationLabel(c.seconds), c.text) << c.seconds;
    }
    // The cases above compare two looked-up texts, which would also agree if both lookups went
    // wrong. This one checks against the written Chinese text.
    EXPECT_EQ(Controller::durationLabel(3660), QStringLiteral("1 小时 1 分钟"));
}

TEST_F(StatisticsPageController, theChartsAndTilesChangeLayoutAtTheirWidths) {
    // Both limits belong to the wider layout: 960 and 760 already switch, one less does not.
    EXPECT_FALSE(Controller::chartsSideBySide(959));
    EXPECT_TRUE(Controller::chartsSideBySide(960));
    EXPECT_FALSE(Controller::summaryInOneRow(759));
    EXPECT_TRUE(Controller::summaryInOneRow(760));
}

TEST_F(StatisticsPageController, aLoadShowsTodaysTilesAndAFailureShowsItsText) {
    auto page = givenPage();
    page->refresh();
    // The status changes within refresh itself, so the page shows loading before any result can
    // arrive.
    EXPECT_EQ(page->status(), Status::Loading);
    gate.release();
    // Checked straight after the release with no waiting: the parked load runs on to its end
    // inside that call.
    ASSERT_EQ(page->status(), Status::Ready);
    const QVariantList tiles = page->tiles();
    ASSERT_EQ(tiles.size(), 4);
    // Today's 3 learned words are the tile's value, and the total of 40 goes into its caption.
    EXPECT_EQ(tiles.at(0).toMap().value("value").toString(),
              UiI18n::tr(QStringLiteral("common.value.words.text"), {QStringLiteral("3")}));
    EXPECT_EQ(tiles.at(0).toMap().value("caption").toString(),
              UiI18n::tr(QStringLiteral("common.total.value.wordCounts"), {QStringLiteral("40")}));
    EXPECT_EQ(tiles.at(3).toMap().value("value").toString(), Controller::durationLabel(3660));
    EXPECT_EQ(page->daysAroundToday()->count(), 1);

    fail = true;
    page->refresh();
    // A refresh of a page that is already filled goes back to Loading before it fails.
    EXPECT_EQ(page->status(), Status::Loading);
    gate.release();
    EXPECT_EQ(page->status(), Status::Failed);
    EXPECT_EQ(page->errorText(), QStringLiteral("statistics unreadable"));
}

TEST_F(StatisticsPageController, aReturnFromAPageAboveReloadsAndTheNewestLoadWins) {
    auto page = givenPage();
    // Must equal the name of the route that the dialog covers below; otherwise the pop would not
    // concern this page.
    page->setRouteName(QStringLiteral("/home/learning-statistics"));
    page->refresh();
    gate.release();
    ASSERT_EQ(calls, 1);
    // GIVEN a dialog pushed over the page WHEN it is popped THEN the page loads again.
    const AppObservedRoute route{AppObservedRoute::Kind::page,
                                 QStringLiteral("/home/learning-statistics")};
    const AppObservedRoute dialog{AppObservedRoute::Kind::dialog, QStringLiteral("dialog")};
    appRouteObserver().didPush(dialog, route);
    appRouteObserver().didPop(dialog, route);
    // Closing the dialog starts the second load by itself, without a call to refresh.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(page->status(), Status::Loading);
    // A refresh meanwhile: the older load's answer is dropped.
    learned = 9;
    // Starts a third load while the second is still parked, so two are now waiting at the gate.
    page->refresh();
    fail = true;
    gate.release();  // the older one fails, unseen
    // The older load has ended with an error, but the page stays in Loading because a newer one is
    // still due.
    EXPECT_EQ(page->status(), Status::Loading);
    fail = false;
    // Releases the newest load, with `fail` cleared just before. Its 9 words show that this answer
    // was the one taken.
    gate.release();
    EXPECT_EQ(page->status(), Status::Ready);
    EXPECT_EQ(page->tiles().at(0).toMap().value("value").toString(),
              UiI18n::tr(QStringLiteral("common.value.words.text"), {QStringLiteral("9")}));
    page->dispose();
}

}  // namespace
}  // namespace corvanta
