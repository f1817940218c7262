// The review page's controller over a store in memory: loads under a generation, an account
// change while a load runs, the selection after plans are deleted, and the calendar's days.
#include "pages/review_plan/review_plan_page_controller.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include "eventually.h"
#include "review_plan_fixture.h"
#include "task_gate.h"
#include "task_outcome.h"
#include "toast_texts.h"
#include "services/utils/user_facing_error_message.h"

#include <functional>

namespace corvanta {
namespace {

using testing::FakeReviewPlanStorage;

// Builds a signed-in account that differs from another only by its email; fromLatin1 is enough
// because the addresses used here are plain ASCII.
LoginUser userFor(const char* email) {
    LoginUser user;
    user.email = QString::fromLatin1(email);
    return user;
}

// The confirm callback captures this, so an instance must stay where it was built and not be
// moved. The controller is declared last and so destroyed first, while the storage, the recorded
// questions and the answer it uses still exist.
struct PageUnderTest {
    std::shared_ptr<FakeReviewPlanStorage> storage = std::make_shared<FakeReviewPlanStorage>();
    QStringList asked;
    bool answer = true;
    std::unique_ptr<ReviewPlanPageController> controller;

    explicit PageUnderTest(int initialTab = 1,
                           std::optional<LoginUser> user = userFor("a@example.com")) {
        // The store is filled before the controller exists, but a test may still replace this data
        // until it calls componentComplete, which starts the load.
        storage->data["review_data"] = Json::object();
        storage->data["review_corpus"] = Json::parse(R"([{"chapter_name":"c","chapter_data":[
            {"id":"20240309","name":"Day 9","words_data":[{"word":"a"}],"words_number":1},
            {"id":"20240310","name":"Day 10","words_data":[{"word":"b"},{"word":"c"}],"words_number":2}]}])");
        ReviewPlanPageEnvironment environment;
        environment.storage = storage;
        environment.clock = [] { return QDateTime(QDate(2024, 3, 10), QTime(12, 0)); };
        environment.confirm = [this](QString title, QString, QStringList args,
                                     QString) -> QCoro::Task<bool> {
            // Each question is kept as its title, a colon and its arguments joined by commas, so a
            // test can check both the wording key and the count in one string, such as
            // "common.delete.review.plan:1".
            asked << title + QLatin1Char(':') + args.join(QLatin1Char(','));
            co_return answer;
        };
        controller = std::make_unique<ReviewPlanPageController>(std::move(environment), initialTab,
                                                                 std::move(user));
    }

    // Waiting for the end of loading is not enough, since a failed load also ends without a state.
    // Such a load makes this return false after five seconds, so tests of failures wait on
    // isLoading alone.
    bool settle() {
        return QTest::qWaitFor([&] { return !controller->isLoading() && controller->hasState(); },
                               5000);
    }
};

TEST(ReviewPlanPageController, opensOnItsTabAndPublishesTheLoadedPlans) {
    // Tab 5 is requested on purpose: the page has to come up on tab 2 instead of keeping the
    // number it was given.
    PageUnderTest page(5);
    page.controller->componentComplete();
    ASSERT_TRUE(page.settle());
    EXPECT_EQ(page.controller->tabIndex(), 2);
    const QVariantList tiles = page.controller->planTiles();
    ASSERT_EQ(tiles.size(), 2);
    // Tiles are expected in the order of the stored sections, so index 1 is Day 10 with its two
    // words, "b" and "c".
    EXPECT_EQ(tiles[1].toMap().value("id").toString(), QStringLiteral("20240310"));
    EXPECT_EQ(tiles[1].toMap().value("wordCount").toInt(), 2);

    // A guest always starts on the guide, with an empty plan.
    PageUnderTest guest(1, std::nullopt);
    guest.controller->componentComplete();
    ASSERT_TRUE(guest.settle());
    EXPECT_EQ(guest.controller->tabIndex(), 0);
    EXPECT_TRUE(guest.controller->planTiles().isEmpty());
    // The guest's empty plan has to come without touching the store, although the store holds two
    // plans; a read here would mean that stored data could reach a guest.
    EXPECT_EQ(guest.storage->reads, 0);
}

TEST(ReviewPlanPageController, aPlanWithoutDaySectionsOpensOnTheGuide) {
    PageUnderTest page(2);
    // With no sections left, the requested tab 2 must give way to the guide at index 0. The swap
    // works because nothing has been loaded before componentComplete.
    page.storage->data["review_corpus"] = Json::array();
    page.controller->componentComplete();
    ASSERT_TRUE(page.settle());
    EXPECT_EQ(page.controller->tabIndex(), 0);
}

// GIVEN a load held at the store WHEN the account changes before it ends THEN the older load
// publishes nothing and the page shows the new account's load.
TEST(ReviewPlanPageController, dropsALoadThatAnAccountChangeOvertook) {
    PageUnderTest page;
    test::TaskGate gate;
    page.storage->readGate = &gate;
    page.controller->componentComplete();
    // The first load has to be parked inside its read before the account changes; otherwise the
    // change would come before the load and there would be nothing to overtake.
    ASSERT_EVENTUALLY(gate.hasWaiter(), 5000);
    page.controller->updateUser(userFor("b@example.com"));
    // Changing the account takes the state away at once, without waiting for the new load to
    // deliver.
    EXPECT_FALSE(page.controller->hasState());
    // Taken after the change, so it is the new load's generation. Finding the same number at the
    // end shows that no further load was started in between.
    const int generation = page.controller->loadGeneration();

    page.storage->data["review_corpus"] = Json::array();
    gate.release();  // the first account's read ends
    // Lets the overtaken load run on after its read. It must neither publish its plans nor clear
    // the loading flag, because that flag now belongs to the newer load.
    QCoreApplication::processEvents();
    EXPECT_FALSE(page.controller->hasState());
    EXPECT_TRUE(page.controller->isLoading());

    // Every read waits at the gate by itself, so the new account's read needs its own release.
    gate.release();
    ASSERT_TRUE(page.settle());
    EXPECT_TRUE(page.controller->hasState());
    EXPECT_EQ(page.controller->loadGeneration(), generation);
    // The corpus was emptied during the switch, so an empty list is the new load's result; the two
    // fixture plans would show here if older data had been published.
    EXPECT_TRUE(page.controller->planTiles().isEmpty());
}

// A store whose reads and saves fail while told to.
struct FailingReviewPlanStorage : FakeReviewPlanStorage {
    bool failReads = false;
    bool failSaves = false;
    // As a coroutine this does not throw at the call: the exception is kept in the task and comes
    // out where the caller awaits it. The failing path skips the base class, so it counts the read
    // itself.
    QCoro::Task<std::shared_ptr<const Json>> readCorpusData() override {
        if (failReads) {
            ++reads;
            throw std::runtime_error("store unreadable");
        }
        co_return co_await FakeReviewPlanStorage::readCorpusData();
    }
    QCoro::Task<bool> saveFields(ReviewPlanFields shared, bool notifyCloudSync) override {
        // The failure comes before the base class is reached, so nothing is written and the stored
        // plans stay as they were.
        if (failSaves) {
            throw std::runtime_error("disk full");
        }
        co_return co_await FakeReviewPlanStorage::saveFields(std::move(shared), notifyCloudSync);
    }
};

// GIVEN a store that cannot be read WHEN the page loads THEN its failed-load panel shows the
// error; its retry loads the plans once the store reads again. The actions that then fail to
// save show their error and keep the plans shown.
TEST(ReviewPlanPageController, aFailedLoadShowsItsErrorUntilARetryAndFailedActionsSayWhy) {
    PageUnderTest page;
    auto failing = std::make_shared<FailingReviewPlanStorage>();
    // The page object only lends its sample data here. A separate controller is built over the
    // failing store, since the helper's constructor always makes a plain one.
    failing->data = page.storage->data;
    failing->failReads = true;
    ReviewPlanPageEnvironment environment;
    environment.storage = failing;
    environment.clock = [] { return QDateTime(QDate(2024, 3, 10), QTime(12, 0)); };
    environment.confirm = [](QString, QString, QStringList, QString) -> QCoro::Task<bool> {
        co_return true;
    };
    ReviewPlanPageController controller(std::move(environment), 1, userFor("a@example.com"));
    controller.componentComplete();
    ASSERT_EVENTUALLY(!controller.isLoading(), 5000);
    // The expected text goes through the same conversion as the page's own, so the check does not
    // depend on the exact wording shown to the user.
    const QString unreadable = UserFacingErrorMessage::from(std::runtime_error("store unreadable"));
    EXPECT_EQ(controller.loadError(), unreadable);
    EXPECT_FALSE(controller.hasState());

    failing->failReads = false;
    controller.retry();
    ASSERT_EVENTUALLY(!controller.isLoading() && controller.hasState(), 5000);
    // A successful retry has to clear the earlier error as well as bring the plans, or the
    // failed-load panel would outlive the failure.
    EXPECT_TRUE(controller.loadError().isEmpty());
    ASSERT_EQ(controller.planTiles().size(), 2);

    const QString diskFull = UserFacingErrorMessage::from(std::runtime_error("disk full"));
    failing->failSaves = true;
    // Deleting a plan and removing words both end in a save, so both are run against the same
    // failure. The ids and words exist in the sample data, which gives each action something to
    // change.
    const std::function<void()> actions[] = {
        [&] { controller.deletePlans({QStringLiteral("20240309")}); },
        [&] { controller.removeWords({QStringLiteral("b")}); },
    };
    for (const auto& act : actions) {
        // Both actions produce the same message, so without clearing, the toast of the first would
        // satisfy the check for the second.
        testing::clearToasts();
        act();
        ASSERT_EVENTUALLY(testing::toastTexts().contains(diskFull), 5000)
            << testing::toastTexts().toStdString();
        // The plans on screen may only change after a successful save, so both tiles must still be
        // there.
        EXPECT_EQ(controller.planTiles().size(), 2);
    }
}

// GIVEN an opened, ticked plan WHEN plans are deleted THEN the ticks are cleared, and the opened
// plan stays selected only when it was not among the deleted.
TEST(ReviewPlanPageController, repairsTheSelectionAfterADelete) {
    PageUnderTest page;
    page.controller->componentComplete();
    ASSERT_TRUE(page.settle());
    ReviewPlanManagerController* manager = page.controller->manager();

    manager->selectPlan(QStringLiteral("20240310"));
    // The opened plan and the ticked plan are different ones, which lets the delete below clear
    // the tick without touching the selection.
    manager->setPlanChecked(QStringLiteral("20240309"), true);
    ASSERT_TRUE(test::awaitOutcome(page.controller->confirmDelete({QStringLiteral("20240309")})).value);
    // One id was passed, so the question carries the argument "1".
    EXPECT_EQ(page.asked, QStringList{QStringLiteral("common.delete.review.plan:1")});
    EXPECT_TRUE(manager->checkedPlanIds().isEmpty());
    EXPECT_EQ(manager->selectedPlanId(), QStringLiteral("20240310"));
    EXPECT_EQ(page.controller->detailKind(), QStringLiteral("plan"));

    // Now the opened plan itself is deleted, so the selection has to go and the detail side falls
    // back to "none" instead of pointing at a missing plan.
    ASSERT_TRUE(test::awaitOutcome(page.controller->confirmDelete({QStringLiteral("20240310")})).value);
    EXPECT_FALSE(manager->hasSelection());
    EXPECT_EQ(page.controller->detailKind(), QStringLiteral("none"));

    // No ids: no question.
    ASSERT_TRUE(test::awaitOutcome(page.controller->confirmDelete({})).value);
    // The two real deletes asked one question each; the call with an empty list completes without
    // adding a third.
    EXPECT_EQ(page.asked.size(), 2);
}

TEST(ReviewPlanPageController, aDayPlanWithoutItsOwnWordsShowsThePlanWordsDueThatDay) {
    ReviewPlanState state;
    state.reviewCorpus = Json::parse(R"([{"chapter_data":[{"id":"20240311","words_data":[]}]}])");
    // The day's own word list is empty, so the words come from those with a review day equal to
    // the plan's id: "due" has 20240311 and is taken, "later" has 20240312 and is left out.
    state.reviewData.edit()["wrong_words"] = Json::parse(R"([
        {"word":"due","review_days":{"20240311":1}},
        {"word":"later","review_days":{"20240312":1}}])");
    const QList<Json> words =
        ReviewPlanManagerController::wordsForPlan(state, QStringLiteral("20240311"));
    ASSERT_EQ(words.size(), 1);
    EXPECT_EQ(words[0]["word"], "due");
}

TEST(ReviewPlanCalendarController, summarisesDaysAndMovesMonthByMonth) {
    // The calendar is tested without a store: moving between months and summing up a given state
    // load nothing, and the fixed clock makes 10 March 2024 today.
    ReviewPlanService service(nullptr, [] { return QDateTime(QDate(2024, 3, 10), QTime(12, 0)); });
    ReviewPlanCalendarController calendar(&service,
                                          [] { return QDateTime(QDate(2024, 3, 10), QTime(12, 0)); });
    EXPECT_EQ(calendar.monthKey(), QStringLiteral("202403"));
    EXPECT_EQ(calendar.selectedDate(), QStringLiteral("20240310"));
    calendar.nextMonth();
    // Moving to another month selects its first day, not the same day number: 10 March becomes 1
    // April.
    EXPECT_EQ(calendar.selectedDate(), QStringLiteral("20240401"));
    calendar.selectMonth(0);
    calendar.previousMonth();  // the oldest option stays
    EXPECT_EQ(calendar.selectedIndex(), 0);

    ReviewPlanState state;
    // Only 20240305 is a usable day: "2024030" has seven digits and the entry for 20240306 is
    // empty, so neither gets a summary.
    state.reviewData.edit()["practiced_test"] = Json::parse(R"([
        {"words_number":3,"review_days":{"20240305":{"practiced":true},"2024030":{"practiced":true},"20240306":{}}},
        {"words_number":2,"review_days":{"20240305":{"practiced":"true"}}}])");
    const auto summaries = ReviewPlanCalendarController::buildDaySummaries(state);
    ASSERT_EQ(summaries.size(), 1);
    const ReviewPlanFeatureDayReviewSummary day = summaries.value(QStringLiteral("20240305"));
    // Both records fall on the day, so their words add up to 3 + 2 = 5 in two sections. Only the
    // boolean true counts as practised; the text "true" does not, though its section and words are
    // still counted.
    EXPECT_EQ(day.wordCount, 5);
    EXPECT_EQ(day.sectionCount, 2);
    EXPECT_EQ(day.practicedCount, 1);
}

}  // namespace
}  // namespace corvanta
