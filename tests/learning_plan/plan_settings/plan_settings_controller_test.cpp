// The plan settings' operations over a loaded plan: confirmations declined or accepted, the
// overlay cancelled before its work began, the start date's bounds and the screen's states.

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>

#include "learning_plan_fixture.h"
#include "no_frames.h"
#include "pages/learning_plan/page/learning_plan_page_controller.h"
#include "pages/learning_plan/settings/plan_settings_controller.h"
#include "pages/learning_plan/settings/plan_settings_page_model.h"
#include "practice_account_fixture.h"
#include "task_outcome.h"
#include "eventually.h"

namespace corvanta {
namespace {

using test::awaitOutcome;

// Only cet4 has a plan entry; toefl is listed in corpus_info without chapters, so tests can delete
// it or start a new plan with it. Of the four cet4 words, "a" alone is marked practised, which
// gives the clearing tests a learned count above zero to start from.
Json storedPractice() {
    return Json::parse(R"({
        "corpus_info": [{"corpus_name": "cet4", "corpus_label": "CET-4", "corpus_number": 2,
                         "words_number": 4},
                        {"corpus_name": "toefl", "corpus_label": "TOEFL", "corpus_number": 2}],
        "learning_plans": {"version": 1, "book_order": ["cet4"], "plans": [
            {"book_id": "cet4", "daily_sections": 1, "completed_sections": 1,
             "start_date": "2025-03-01", "section_order": [], "start_section_key": null,
             "filtered_section_keys": []}]},
        "selected_corpus_name": "cet4",
        "cet4": [{"chapter_data": [
            {"name": "S1", "practiced_index": 2,
             "words_data": [{"word": "a", "is_practiced": true}, {"word": "b"}]},
            {"name": "S2", "words_data": [{"word": "c"}, {"word": "d"}]}]}]})");
}

class PlanSettings : public ::testing::Test {
protected:
    void SetUp() override {
        // The plan is loaded with the same timers and overlay controller that the tests inspect,
        // so an overlay raised by an operation shows up in processing.
        plan = testing::loadedPlanController(storedPractice(), timers, processing);
        operations.setProcessingController(&processing);
        // Stands in for the confirmation dialog: it records the title and returns at once. The
        // answer is read through this when the question is asked, so a test can change it after
        // SetUp.
        operations.setConfirm([this](QQuickItem*, AppDialogText title, AppDialogText, QString)
                                  -> QCoro::Task<bool> {
            asked.append(title.resolved());
            co_return answer;
        });
    }
    void TearDown() override {
        // The plan goes before the books are cleared. planBooks() is not a fixture member, so its
        // contents would not go away with the fixture.
        plan.reset();
        planBooks().clear();
    }

    testing::PracticeAccountFixture account{"plan@example.com"};
    testing::FakeTimers timers;
    // Built from timers, so it must stay declared after it: members are initialised in declaration
    // order.
    AppProcessingController processing{std::make_shared<testing::NoFrames>(), timers.timers()};
    std::unique_ptr<LearningPlanController> plan;
    PlanSettingsController operations;
    QQuickItem context;
    QStringList asked;
    bool answer = true;
};

TEST_F(PlanSettings, declinedConfirmationsChangeNothing) {
    answer = false;
    int afterClear = 0;
    // The star applies to the outcome's value, not to the outcome itself, because member access
    // binds tighter. The test thus reads the bool that the task returned.
    EXPECT_FALSE(*awaitOutcome(operations.confirmClearPracticeRecords(&context, plan.get(),
                                                                      [&] { ++afterClear; }))
                      .value);
    EXPECT_FALSE(*awaitOutcome(operations.confirmDeleteBook(
                                   &context, plan.get(), *plan->learningPlanFeatureBookById("toefl")))
                      .value);
    // Two recorded titles show that both operations got as far as asking, so the false results
    // come from the declined answer and not from an earlier exit.
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(afterClear, 0);
    EXPECT_TRUE(plan->learningPlanFeatureBookById("toefl"));
    EXPECT_FALSE(processing.isVisible());
}

TEST_F(PlanSettings, clearAndDeleteRunUnderTheirOverlay) {
    int afterClear = 0;
    EXPECT_TRUE(*awaitOutcome(operations.confirmClearPracticeRecords(&context, plan.get(),
                                                                     [&] { ++afterClear; }))
                     .value);
    EXPECT_EQ(afterClear, 1);
    // The fixture starts with one practised word, so zero here is the effect of the clearing.
    EXPECT_EQ(plan->learnedWords(), 0);

    EXPECT_TRUE(*awaitOutcome(operations.confirmDeleteBook(
                                  &context, plan.get(), *plan->learningPlanFeatureBookById("toefl")))
                     .value);
    EXPECT_FALSE(plan->learningPlanFeatureBookById("toefl"));
    EXPECT_FALSE(processing.isVisible());
}

TEST_F(PlanSettings, aRunCancelledBeforeItsWorkBeganAnswersFalse) {
    // Started, its overlay shown but not drawn yet, then cancelled.
    const auto startThenCancel = [this](QCoro::Task<bool> task) {
        // Empty means the task has not finished, which a plain bool could not tell apart from a
        // false result. This local hides the fixture's answer, which stays true, so the
        // confirmation is accepted and the run goes on to its overlay.
        auto answer = std::make_shared<std::optional<bool>>();
        // The task and the result holder are passed as parameters because a coroutine keeps its
        // parameters in its own frame, whereas captures would die with this temporary lambda at
        // the end of the statement.
        auto keep = [](QCoro::Task<bool> inner,
                       std::shared_ptr<std::optional<bool>> out) -> QCoro::Task<> {
            *out = co_await std::move(inner);
        }(std::move(task), answer);
        // QCoro tasks start running when called, so the operation has already reached its first
        // wait. Cancelling before the event loop turns again in qWaitFor catches it ahead of its
        // work.
        processing.cancelAll();
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer->has_value(); }, 10000));
        // A run that never finishes counts as true, so the caller's EXPECT_FALSE fails as well as
        // the wait.
        return answer->value_or(true);
    };
    int afterClear = 0;
    EXPECT_FALSE(startThenCancel(operations.confirmClearPracticeRecords(
        &context, plan.get(), [&] { ++afterClear; })));
    EXPECT_EQ(afterClear, 0);
    // The practised word is still counted, so the cancelled run left the records alone.
    EXPECT_GT(plan->learnedWords(), 0);

    EXPECT_FALSE(startThenCancel(operations.confirmDeleteBook(
        &context, plan.get(), *plan->learningPlanFeatureBookById("toefl"))));
    EXPECT_TRUE(plan->learningPlanFeatureBookById("toefl"));
}

TEST(PlanSettingsDates, pickerStartsInsideItsBounds) {
    const struct {
        QDate stored;
        QDate shown;
    } cases[] = {
        {QDate(1990, 5, 1), QDate(2000, 1, 1)},
        {QDate(2200, 1, 1), QDate(2100, 12, 31)},
        {QDate(2025, 3, 1), QDate(2025, 3, 1)},
    };
    for (const auto& c : cases) {
        // A stored date outside 2000-01-01 to 2100-12-31 moves to the nearer bound, so 1990-05-01
        // becomes 2000-01-01. One inside the range, such as 2025-03-01, is kept.
        EXPECT_EQ(PlanSettingsController::startDatePickerInitialDate(c.stored.startOfDay()), c.shown);
    }
    EXPECT_TRUE(PlanSettingsController::isProtectedBook(QStringLiteral("review_corpus")));
    EXPECT_FALSE(PlanSettingsController::isProtectedBook(QStringLiteral("cet4")));
}

TEST_F(PlanSettings, screenOffersSaveForAPlanAndCreateForANewOne) {
    LearningPlanPageController page([] {}, [](const LoginUser&) {}, plan.get(), LoginUser());
    PlanSettingsPageModel model;
    model.setPageControllerObject(&page);
    EXPECT_FALSE(model.isNewPlan());
    EXPECT_EQ(model.primaryState(), "save");

    page.applyRouteState(false, PlanStage::hub);
    // toefl has no entry in the stored plans, so selecting it and moving to the target stage turns
    // the screen from editing into creating.
    plan->selectBook(*plan->learningPlanFeatureBookById("toefl"));
    page.go(PlanStage::target);
    EXPECT_TRUE(model.isNewPlan());
    EXPECT_NE(model.primaryState(), "save");
    // The state may pass through "loading" after the book changes, so the test waits for that to
    // end before it sets a value.
    ASSERT_EVENTUALLY(model.primaryState() != "loading", 10000);
    // Two differs from the one daily section stored for cet4, so a leftover value could not pass.
    model.setDailySections(2);
    EXPECT_EQ(model.dailySections(), 2);
}

}  // namespace
}  // namespace corvanta
