// The plan controller against a practice store in a temporary folder: the shared load, the
// mutation queue, notifications, the progress refresh and the plan saves.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "fake_timers.h"
#include "l10n/uii18n.h"
#include "no_frames.h"
#include "outcome_text.h"
#include "pages/learning_plan/learning_plan_language.h"
#include "pages/learning_plan/session/learning_plan_controller.h"
#include "practice_account_fixture.h"
#include "services/practice_data/learning_plan_progress_storage.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/utils/background_task.h"
#include "pages/learning_plan/session/learning_plan_statistics_refresh.h"
#include "task_gate.h"
#include "task_outcome.h"
#include "widgets/app_processing_controller.h"
#include "eventually.h"

namespace corvanta {
namespace {

using test::awaitOutcome;
using test::TaskProbe;

// cet4 is the only book with a plan and with section data: three sections of two words each. toefl
// has just its corpus_info entry, so its counts can come from nowhere else. The seed holds no
// personal_book_ids, so a test that finds this key later knows the controller wrote it.
Json storedPractice() {
    return Json::parse(R"({
        "corpus_info": [{"corpus_name": "cet4", "corpus_label": "CET-4", "corpus_number": 3,
                         "words_number": 6, "tag": "exam"},
                        {"corpus_name": "toefl", "corpus_label": "TOEFL", "corpus_number": 2}],
        "learning_plans": {"version": 1, "book_order": ["cet4"], "plans": [
            {"book_id": "cet4", "daily_sections": 1, "completed_sections": 0,
             "start_date": "2025-03-01", "section_order": [], "start_section_key": null,
             "filtered_section_keys": []}]},
        "selected_corpus_name": "cet4",
        "cet4": [{"chapter_data": [
            {"name": "S1", "words_data": [{"word": "a"}, {"word": "b"}]},
            {"name": "S2", "words_data": [{"word": "c"}, {"word": "d"}]},
            {"name": "S3", "words_data": [{"word": "e"}, {"word": "f"}]}]}]})");
}

// Each test starts with the stored practice data in place and a controller that has not loaded
// yet. The timers are fake, so a delayed refresh moves on only through timers.advance, while
// coroutines still need the real event loop, which awaitOutcome and the ASSERT_EVENTUALLY macros
// wait on.
class PlanController : public ::testing::Test {
protected:
    void SetUp() override {
        // The data is stored before the controller is made, so the first load already finds it.
        givenStoredData(storedPractice());
        controller = std::make_unique<LearningPlanController>(nullptr, timers.timers());
        controller->setProcessingController(&processing);
        // No book index online: an added book keeps its catalogue counts.
        controller->setBookIndexFetch([](QString, QString, QString) -> QCoro::Task<Json> {
            // The co_await makes this lambda a coroutine, so the exception ends up in the returned
            // task. Without it the throw would leave the call itself, before the controller had a
            // task to wait for.
            co_await yieldToUiIdle();
            throw std::runtime_error("offline");
        });
        // The flag latches: once the overlay has been visible it stays true, so a test can ask
        // after a save whether the overlay appeared although it is hidden again by then.
        QObject::connect(&processing, &AppProcessingController::stateChanged, [this] {
            overlayShown = overlayShown || processing.isVisible();
        });
    }
    void TearDown() override {
        // The controller goes before the shared book list is cleared, so it never runs on a list
        // emptied under it. The list is reached through a free function and would otherwise carry
        // its books into the next test in the same process.
        controller.reset();
        planBooks().clear();
    }

    // Replaces the stored practice data of the bound account. A save that throws leaves no value,
    // and value_or(false) turns that into a failed expectation as well.
    static void givenStoredData(const Json& data) {
        PracticeDataSaveOptions options;
        options.notifyCloudSync = false;
        EXPECT_TRUE(awaitOutcome(PracticeDataStorage().saveCorpusData(data, options))
                        .value.value_or(false));
    }
    // Reads the store afresh instead of asking the controller, so the tests see what was really
    // saved. The value is an optional holding a pointer, hence the two checks; a failed or empty
    // read gives a null Json, which callers must test with is_object before they look for keys.
    static Json stored() {
        auto data = awaitOutcome(PracticeDataStorage::readCorpusData());
        return data.value && *data.value ? **data.value : Json();
    }
    // Runs the ordinary signed-in load to its end. ASSERT_FALSE leaves just this helper, so after
    // a failed load the failure is recorded but the calling test carries on.
    void loaded() {
        const auto outcome = awaitOutcome(controller->load());
        ASSERT_FALSE(outcome.error);
    }

    // The order of these members matters: processing is built from timers and so must follow it,
    // and the controller comes last so that it is destroyed before the objects it was given.
    testing::PracticeAccountFixture account{"plan@example.com"};
    testing::FakeTimers timers;
    AppProcessingController processing{std::make_shared<testing::NoFrames>(), timers.timers()};
    bool overlayShown = false;
    std::unique_ptr<LearningPlanController> controller;
};

TEST_F(PlanController, loadRestoresBooksPlansAndTheSelectedBook) {
    // The controller counts as loading from the moment it is made, before load is called, so a
    // page shown early does not take the empty state for a learner without plans.
    EXPECT_TRUE(controller->loading());
    loaded();
    EXPECT_FALSE(controller->loading());
    EXPECT_EQ(planBooks().size(), 2);
    ASSERT_EQ(controller->state().plans.size(), 1);
    EXPECT_EQ(controller->currentBook().id, "cet4");
    // The planned book is left out of the personal books, so of the two stored books just toefl
    // remains here.
    ASSERT_EQ(controller->state().personalBooks.size(), 1);
    EXPECT_EQ(controller->state().personalBooks[0].id, "toefl");
    // The plan starts on 1 March with one section a day. 2 March is its second day, so the summary
    // holds one section, the one at index 1, which is S2.
    const auto today = controller->buildPracticeSummaryForDate(
        QDateTime(QDate(2025, 3, 2), QTime(10, 0)));
    ASSERT_EQ(today.sections.size(), 1);
    EXPECT_EQ(today.sections[0].sectionName, "S2");
}

TEST_F(PlanController, concurrentLoadsShareOneLoad) {
    TaskProbe first(controller->load());
    TaskProbe second(controller->load());
    // A guest load differs and queues behind the shared one.
    TaskProbe guest(controller->load(true));
    ASSERT_EVENTUALLY(first.done() && second.done() && guest.done(), 10000);
    EXPECT_FALSE(first.error() != nullptr);
    // The guest load ran last, so its empty book list and plans are what remains, although the
    // account has stored data that the first load had already brought in.
    EXPECT_TRUE(controller->guest());
    EXPECT_TRUE(planBooks().isEmpty());
    EXPECT_TRUE(controller->state().plans.isEmpty());
}

TEST_F(PlanController, aFailedLoadEndsLoadingAndReachesEveryCaller) {
    controller->setCorpusDataReader([]() -> QCoro::Task<std::shared_ptr<const Json>> {
        // Yielding before the throw keeps the first load under way while the second is requested,
        // so the second joins it and must receive the same failure.
        co_await yieldToUiIdle();
        throw std::runtime_error("disk gone");
    });
    TaskProbe first(controller->load());
    TaskProbe second(controller->load());
    ASSERT_EVENTUALLY(first.done() && second.done(), 10000);
    EXPECT_TRUE(first.error() != nullptr);
    EXPECT_TRUE(second.error() != nullptr);
    // A failure has to end the loading state too, otherwise the page would wait for ever.
    EXPECT_FALSE(controller->loading());
    EXPECT_EQ(controller->loadError(), QString("disk gone"));
    // A later load starts afresh and clears the error.
    controller->setCorpusDataReader(nullptr);
    loaded();
    EXPECT_FALSE(controller->loadError());
}

// Requests to notify are collected and sent as one changed signal in a later turn of the event
// loop. The stage change in between asks for a notification as well and is merged with the other
// two.
TEST_F(PlanController, notificationsOfOneTurnArriveOnceAndNoneAfterDispose) {
    QSignalSpy changed(controller.get(), &LearningPlanController::changed);
    controller->notifyListeners();
    controller->go(PlanStage::calendar);
    controller->notifyListeners();
    // Nothing is sent within the calls themselves, so the spy is still empty until the event loop
    // runs.
    EXPECT_EQ(changed.count(), 0);
    ASSERT_EVENTUALLY_EQ(changed.count(), 1, 5000);
    controller->notifyListeners();
    // A notification is pending at this point. Disposing has to cancel it, because a listener
    // might otherwise be called for a controller that has ended.
    controller->dispose();
    // Two rounds of events give a notification that was wrongly kept the chance to arrive before
    // the count is checked.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 1);
}

// Target and settings share one set of edit values. Moving between them carries the values along,
// while going to another stage, here the hub, throws them away and brings back the stored target
// of 1.
TEST_F(PlanController, stageSwitchKeepsEditsBetweenTargetAndSettingsOnly) {
    loaded();
    controller->go(PlanStage::target);
    controller->learningPlanFeatureBeginPlanSettingsEdit();
    // The value is written straight into the edit values, past setDailySections, so the edit must
    // have been begun explicitly in the line before.
    controller->editValues().dailySections = 3;
    controller->go(PlanStage::settings);
    EXPECT_EQ(controller->editValues().dailySections, 3);
    controller->go(PlanStage::hub);
    EXPECT_FALSE(controller->planSettingsEditPending());
    EXPECT_EQ(controller->editValues().dailySections, 1);
    // Neither a negative offset nor NaN may become the remembered scroll position, so it stays at
    // its initial 0.
    controller->learningPlanFeatureRememberPlanHubScrollOffset(-1);
    controller->learningPlanFeatureRememberPlanHubScrollOffset(std::nan(""));
    EXPECT_EQ(controller->planHubScrollOffset(), 0);
}

TEST_F(PlanController, createPlanSavesThePlanAndTheConfiguration) {
    loaded();
    // The personal book, planned at two sections a day.
    controller->selectBook(planBooks()[1]);
    // The edit is begun after the book is selected, so the values changed below belong to toefl
    // and not to the stored cet4 plan.
    controller->learningPlanFeatureBeginPlanSettingsEdit();
    controller->editValues().dailySections = 2;
    // The time of day is there to be dropped: the store keeps the date alone, 2025-04-01.
    controller->editValues().startDate = QDateTime(QDate(2025, 4, 1), QTime(7, 0));
    const auto outcome = awaitOutcome(controller->createPlan());
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(controller->stage(), PlanStage::active);
    const Json data = stored();
    // The new plan goes behind the existing one in both the book order and the plan list, which is
    // why it is read at index 1 below.
    EXPECT_EQ(jsonDump(data["learning_plans"]["book_order"]), R"(["cet4","toefl"])");
    // The expected text fixes the order of the keys as well as their values, so a change in how a
    // plan is written shows up here.
    EXPECT_EQ(jsonDump(data["learning_plans"]["plans"][1]),
              R"({"book_id":"toefl","daily_sections":2,"completed_sections":0,)"
              R"("start_date":"2025-04-01","section_order":[],"start_section_key":null,)"
              R"("filtered_section_keys":[]})");
    EXPECT_EQ(data["selected_corpus_name"], "toefl");
    // Creating a plan leaves personal_book_ids unwritten. Adding, deleting and clearing books do
    // write it, as later tests show.
    EXPECT_FALSE(data.contains("personal_book_ids"));
    // The seed has two corpus_info entries, so the one at index 2 was added after it, and it
    // carries the mark of the selected book.
    EXPECT_TRUE(data["corpus_info"][2]["selected"].get<bool>());
}

TEST_F(PlanController, targetEditsArePendingUntilSavedAndDroppedOnLeaving) {
    loaded();
    controller->go(PlanStage::settings);
    // The stored target is already 1, so setting it again is no change and leaves nothing to save.
    controller->setDailySections(1);
    EXPECT_FALSE(controller->planSettingsEditPending());
    // A fractional target is rounded to the nearest whole number of sections: 2.6 becomes 3.
    controller->setDailySections(2.6);
    EXPECT_TRUE(controller->planSettingsEditPending());
    EXPECT_EQ(controller->editValues().dailySections, 3);
    // Leaving for the hub without saving discards the 3 and the stored target of 1 shows again.
    controller->go(PlanStage::hub);
    EXPECT_EQ(controller->editValues().dailySections, 1);

    controller->go(PlanStage::settings);
    controller->setDailySections(3);
    // The same change is now saved. The save shows the overlay, ends the pending edit, moves on to
    // the active stage and writes the target to the store.
    ASSERT_FALSE(awaitOutcome(controller->saveCurrentPlanSettings()).error);
    EXPECT_TRUE(overlayShown);
    EXPECT_FALSE(controller->planSettingsEditPending());
    EXPECT_EQ(controller->stage(), PlanStage::active);
    EXPECT_EQ(stored()["learning_plans"]["plans"][0]["daily_sections"], 3);
}

TEST_F(PlanController, unchangedSettingsSaveNothingButOpenTheActiveStage) {
    loaded();
    controller->go(PlanStage::settings);
    // An edit is open but no value differs from the stored plan, which is the case the save has to
    // recognise.
    controller->learningPlanFeatureBeginPlanSettingsEdit();
    // The revision is read just before the save and compared afterwards; an equal number shows
    // that nothing was written, which the stored values alone could not tell.
    const int revision = PracticeDataStorage::revisions().practiceDataRevision();
    ASSERT_FALSE(awaitOutcome(controller->saveCurrentPlanSettings()).error);
    EXPECT_FALSE(overlayShown);
    EXPECT_EQ(PracticeDataStorage::revisions().practiceDataRevision(), revision);
    EXPECT_FALSE(controller->planSettingsEditPending());
    EXPECT_EQ(controller->stage(), PlanStage::active);
}

// Saving the section order cleans its keys: they are trimmed, empty ones are dropped and a
// repeated key keeps its first place. The changed daily target is a separate edit and must not
// slip into this save.
TEST_F(PlanController, sectionOrderSavesTrimmedKeysOnceWithTheStoredTarget) {
    loaded();
    controller->go(PlanStage::settings);
    controller->setDailySections(2);
    // The arguments are the filtered keys, the order and the start key. In the order, " 0:2"
    // equals the earlier "0:2" once trimmed and disappears, and "0:1 " becomes "0:1", which leaves
    // 0:2, 0:1, 0:0. The empty filtered key is dropped.
    ASSERT_FALSE(awaitOutcome(controller->savePlanSectionOrder({" 0:1 ", ""},
                                                               {"0:2", " 0:2", "0:1 ", "0:0"},
                                                               QString(" 0:1 ")))
                     .error);
    EXPECT_EQ(jsonDump(stored()["learning_plans"]["plans"][0]),
              R"({"book_id":"cet4","daily_sections":1,"completed_sections":0,)"
              R"("start_date":"2025-03-01","section_order":["0:2","0:1","0:0"],)"
              R"("start_section_key":"0:1","filtered_section_keys":["0:1"]})");
    // The stored plan still says one section a day while the edit holds 2. The order save
    // therefore neither wrote the target nor closed the edit, and the learner can still save or
    // drop it.
    EXPECT_TRUE(controller->planSettingsEditPending());
    EXPECT_EQ(controller->editValues().dailySections, 2);
}

TEST_F(PlanController, aTodaySectionSaveKeepsKeysTheSectionDataDoesNotKnow) {
    Json data = storedPractice();
    // This key stands for data written by some other part of the application. Section S2 gets it
    // because that is the section due on the day asked for below.
    data["cet4"][0]["chapter_data"][1]["custom_note"] = "keep";
    // This replaces what SetUp stored, and has to come before the load so that the controller
    // starts from it.
    givenStoredData(data);
    loaded();
    const auto rows = controller->buildPracticeSummaryForDate(
        QDateTime(QDate(2025, 3, 2), QTime(10, 0)));
    ASSERT_EQ(rows.sections.size(), 1);
    std::optional<TestData> test = controller->testDataForSection(rows.sections[0]);
    ASSERT_TRUE(test);
    EXPECT_EQ(test->name, "S2");
    // The section is changed through its typed form, which has no place for custom_note. The save
    // must therefore merge the change into the stored section; writing the typed form over it
    // would lose the note.
    test->name = "Renamed";
    ASSERT_FALSE(awaitOutcome(controller->saveTodaySection(rows.sections[0], *test)).error);
    const Json section = stored()["cet4"][0]["chapter_data"][1];
    EXPECT_EQ(section["name"], "Renamed");
    EXPECT_EQ(section["custom_note"], "keep");
    // The controller's own data shows the new name as well, without another load.
    EXPECT_EQ((*controller->state().corpusData)["cet4"][0]["chapter_data"][1]["name"], "Renamed");

    LearningPlanTodaySection outside = rows.sections[0];
    // The chapter has three sections, at indexes 0 to 2, so index 7 points outside it. The save
    // must fail with a message for the learner and not create or overwrite a section.
    outside.sectionIndex = 7;
    const auto failed = awaitOutcome(controller->saveTodaySection(outside, *test));
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(test::errorText(failed),
              UiI18n::tr(QStringLiteral("common.i.t.findSmallUpdate")).toStdString());
}

TEST_F(PlanController, aPlanForABookWithoutSectionsIsNotCreated) {
    loaded();
    PlanBook empty;
    empty.id = "empty";
    controller->selectBook(empty);
    // The refusal is no failure of the task: createPlan ends normally and leaves its reason in
    // errorMessage. It stops before the overlay is shown, and the one stored plan stays alone.
    ASSERT_FALSE(awaitOutcome(controller->createPlan()).error);
    EXPECT_EQ(controller->errorMessage(), UiI18n::tr(QStringLiteral("loading.page.data")));
    EXPECT_EQ(controller->state().plans.size(), 1);
    EXPECT_FALSE(overlayShown);
}

// Of the five books passed in, two get through: toefl and ielts. The blank id, the reserved id and
// the second ielts are skipped without an error, so one bad entry does not spoil the whole
// addition.
TEST_F(PlanController, addingBooksTakesEachIdOnceAndReportsItsProgress) {
    loaded();
    PlanBook ielts;
    // The spaces are trimmed before the id is stored or compared; further down the book is found
    // as "ielts".
    ielts.id = " ielts ";
    ielts.label = "IELTS";
    ielts.sectionCount = 4;
    PlanBook reserved;
    // Books are stored at the top level of the practice data under their ids, as cet4 is. The data
    // has a field of its own named review_data, so a book with this id would collide with it.
    reserved.id = "review_data";
    PlanBook blank;
    blank.id = "  ";
    QList<std::pair<double, QString>> reports;
    {
        // Progress is reported to this callback while the scope lives. The callback refers to the
        // reports list, so the list is declared outside and the scope closes before the list is
        // examined.
        LearningPlanBookAdditionProgressScope scope(
            [&](double fraction, QString text) { reports.append({fraction, text}); });
        // Adding no books ends at once and reports nothing, not even a start or a completion.
        ASSERT_FALSE(awaitOutcome(controller->addBooksToPersonalData({})).error);
        EXPECT_TRUE(reports.isEmpty());
        TaskProbe adding(
            controller->addBooksToPersonalData({planBooks()[1], ielts, blank, reserved, ielts}));
        ASSERT_EVENTUALLY(adding.done(), 10000);
        ASSERT_FALSE(adding.error() != nullptr);
    }
    const Json data = stored();
    EXPECT_EQ(jsonDump(data["personal_book_ids"]), R"(["toefl","ielts"])");
    EXPECT_EQ(jsonDump(data["learning_plans"]["book_order"]), R"(["cet4","toefl","ielts"])");
    EXPECT_FALSE(data.contains("review_data"));
    ASSERT_TRUE(controller->learningPlanFeatureBookById("ielts"));
    const QString fetch = UiI18n::tr(QStringLiteral("common.fetch.book.index"));
    const QString processingText = UiI18n::tr(QStringLiteral("common.processing"));
    // The texts change at fixed points: fetching runs up to 0.75, processing up to 0.9, saving is
    // reported at 0.92 and completion at 1. The book index fetch throws in this fixture, yet its
    // steps are reported all the same, so the progress never stalls.
    const QList<std::pair<double, QString>> expected{
        {0, fetch},
        {0.425, fetch},
        {0.75, fetch},
        {0.825, processingText},
        {0.9, processingText},
        {0.92, UiI18n::tr(QStringLiteral("common.preservation"))},
        {1, UiI18n::tr(QStringLiteral("common.completed"))}};
    // The sizes must agree before the loop, which reads both lists by the same index.
    ASSERT_EQ(reports.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        // The fractions are computed in floating point, so they are compared with a tolerance and
        // not for equality.
        EXPECT_NEAR(reports[i].first, expected[i].first, 1e-9) << i;
        EXPECT_EQ(reports[i].second, expected[i].second) << i;
    }
}

TEST_F(PlanController, deletingABookRemovesItsPlanDataAndEntry) {
    loaded();
    // value_or(true) makes a missing value fail the check, so the deletion must really answer
    // false. A blank id and an unknown one are both a quiet no.
    EXPECT_FALSE(awaitOutcome(controller->deletePersonalBookAndPracticeData("  ")).value.value_or(true));
    EXPECT_FALSE(
        awaitOutcome(controller->deletePersonalBookAndPracticeData("ghost")).value.value_or(true));
    controller->go(PlanStage::settings);
    // The id is trimmed before the lookup, so the padded " cet4 " deletes the stored cet4.
    const auto deleted = awaitOutcome(controller->deletePersonalBookAndPracticeData(" cet4 ", true));
    ASSERT_FALSE(deleted.error);
    EXPECT_TRUE(deleted.value.value_or(false));
    const Json data = stored();
    // With its plan gone cet4 leaves the book order as well, and toefl, which has no plan, now
    // stands there alone.
    EXPECT_EQ(jsonDump(data["learning_plans"]),
              R"({"version":1,"book_order":["toefl"],"plans":[]})");
    EXPECT_EQ(jsonDump(data["personal_book_ids"]), R"(["toefl"])");
    EXPECT_FALSE(data.contains("cet4"));
    // Nor is it left in the stored book list.
    for (const Json& entry : data["corpus_info"]) {
        EXPECT_NE(entry.value("corpus_name", std::string()), "cet4") << jsonDump(entry);
    }
    // The deleted book was the current one, so the remaining book takes its place, and the
    // settings stage gives way to the hub because there is no plan left to set up.
    EXPECT_EQ(controller->currentBook().id, "toefl");
    EXPECT_EQ(controller->stage(), PlanStage::hub);
    EXPECT_TRUE(controller->state().plans.isEmpty());
    EXPECT_FALSE(controller->learningPlanFeatureBookById("cet4"));
}

TEST_F(PlanController, clearingABookDropsItsAnswersAndPlanButKeepsItsWords) {
    Json data = storedPractice();
    // This is a reference into data, so the changes below end up in what givenStoredData saves.
    Json& section = data["cet4"][0]["chapter_data"][0];
    section["practiced_index"] = 1;
    section["record_time"] = "2025-03-01 10:00:00";
    section["review_cycle_month"] = "2025-03";
    section["custom_note"] = "keep";
    section["words_data"][0]["is_practiced"] = true;
    section["words_data"][0]["is_correct"] = true;
    // A second word list under another key sits beside words_data. The clear works on the list
    // that is read, so this one must come through with its answer still in it.
    section["wordsData"] = Json::array({{{"word", "legacy"}, {"is_practiced", true}}});
    givenStoredData(data);
    loaded();
    controller->go(PlanStage::active);
    const auto cleared = awaitOutcome(controller->clearCurrentBookPracticeRecords());
    ASSERT_FALSE(cleared.error) << test::errorText(cleared);
    // The count is of the book's sections, not of its records: it is 3 although just the first
    // section had anything to clear.
    EXPECT_EQ(cleared.value.value_or(0), 3);
    const Json after = stored();
    const Json& clearedSection = after["cet4"][0]["chapter_data"][0];
    // These keys are removed outright, whereas record_time is kept and set to an empty string.
    for (const char* gone : {"practiced_index", "review_cycle_month"}) {
        EXPECT_FALSE(clearedSection.contains(gone)) << gone;
    }
    EXPECT_EQ(clearedSection["record_time"], "");
    EXPECT_EQ(clearedSection["custom_note"], "keep");
    EXPECT_EQ(clearedSection["words_data"][0]["word"], "a");
    EXPECT_FALSE(clearedSection["words_data"][0].contains("is_practiced"));
    EXPECT_FALSE(clearedSection["words_data"][0].contains("is_correct"));
    // Lists no reader takes first stay as they were.
    EXPECT_EQ(jsonDump(clearedSection["wordsData"]), R"([{"word":"legacy","is_practiced":true}])");
    // The plan is gone but the book keeps its place in the order. Having no plan it now counts as
    // a personal book, so cet4 is added behind toefl in personal_book_ids.
    EXPECT_EQ(jsonDump(after["learning_plans"]),
              R"({"version":1,"book_order":["cet4","toefl"],"plans":[]})");
    EXPECT_EQ(jsonDump(after["personal_book_ids"]), R"(["toefl","cet4"])");
    EXPECT_TRUE(controller->state().plans.isEmpty());
    // The learner lands on the target stage to set the book up again, with the daily sections at
    // 1.
    EXPECT_EQ(controller->stage(), PlanStage::target);
    EXPECT_EQ(controller->editValues().dailySections, 1);
}

// GIVEN a book clear under way WHEN another part of the application queues a save of its own
// after the clear read the data THEN that field is still stored beside the cleared book
TEST_F(PlanController, aBookClearKeepsAFieldSavedWhileItRuns) {
    loaded();
    controller->go(PlanStage::active);
    const Json review = {{"wrong_words", Json::array({"pilot"})}};
    // The probe is created inside the hook but has to outlive it, since the save goes on after the
    // hook returns; hence an optional out here.
    std::optional<TaskProbe> otherSave;
    // The statistics refresh runs after the clear's first read; the other save is queued there
    // and not awaited, so it lands while the clear still works from what it read.
    setLearningPlanStatisticsRefresh([&](QStringList) -> QCoro::Task<> {
        // The value is passed as a parameter because a coroutine keeps its parameters in its own
        // frame. A capture would live in this temporary lambda, which is gone before the coroutine
        // resumes.
        otherSave.emplace([](Json value) -> QCoro::Task<> {
            co_await PracticeDataStorage().saveField("review_data", value, true);
        }(review));
        co_return;
    });
    const auto cleared = awaitOutcome(controller->clearCurrentBookPracticeRecords());
    // The hook is set for the whole process and refers to locals of this test. It is removed
    // before the first ASSERT that could return early and leave it behind.
    setLearningPlanStatisticsRefresh({});
    ASSERT_FALSE(cleared.error) << test::errorText(cleared);
    // Without this check the test could pass although the hook never ran and no save had competed
    // with the clear.
    ASSERT_TRUE(otherSave.has_value());
    ASSERT_EVENTUALLY(otherSave->done(), 10000);
    EXPECT_EQ(cleared.value.value_or(0), 3);
    const Json after = stored();
    EXPECT_EQ(jsonDump(after["review_data"]["wrong_words"]), R"(["pilot"])");
    EXPECT_EQ(jsonDump(after["personal_book_ids"]), R"(["toefl","cet4"])");
}

TEST_F(PlanController, aFailingMutationDoesNotStopTheQueue) {
    loaded();
    // Nobody signed in: the save cannot be written and fails alone.
    PracticeDataStorage::bindAccount(std::nullopt);
    TaskProbe failing(controller->createPlan());
    // The guest load is queued behind the failing save. It finishes without an error and takes
    // effect, so the failure stayed with its own caller.
    TaskProbe next(controller->load(true));
    ASSERT_EVENTUALLY(failing.done() && next.done(), 10000);
    EXPECT_TRUE(failing.error() != nullptr);
    EXPECT_FALSE(next.error() != nullptr);
    EXPECT_TRUE(controller->guest());
}

TEST_F(PlanController, aSaveNeverWritesUnderAnotherAccount) {
    loaded();
    controller->selectBook(planBooks()[1]);
    TaskProbe creating(controller->createPlan());
    // The save has started but is suspended, so the account change below falls between its start
    // and its write.
    ASSERT_FALSE(creating.done());
    // The account changes while the save reads.
    PracticeDataStorage::bindAccount(QString("other@example.com"));
    ASSERT_EVENTUALLY(creating.done(), 10000);
    EXPECT_TRUE(creating.error() != nullptr);
    // stored() reads for the account bound now, which is the other one. It had nothing stored, so
    // the result may be a null Json, and is_object is asked before contains.
    const Json other = stored();
    EXPECT_FALSE(other.is_object() && other.contains("learning_plans"));
}

// GIVEN a book clear or a today-section save under way WHEN the account changes before it writes
// THEN the next account's data stays untouched; the clear fails, and the section save ends
// quietly like any save the store refused.
class PlanWriteUnderAnotherAccount : public PlanController,
                                     public ::testing::WithParamInterface<const char*> {};

// Runs once for each of the two writes named in the instantiation below; the parameter picks the
// write and decides whether an error is expected.
TEST_P(PlanWriteUnderAnotherAccount, failsWithoutWriting) {
    loaded();
    controller->go(PlanStage::active);
    // The coroutine uses this lambda's captures after it has been suspended, so the lambda is kept
    // in a named local that outlives the running task.
    const auto start = [&]() -> QCoro::Task<> {
        if (QLatin1String(GetParam()) == QLatin1String("book clear")) {
            co_await controller->clearCurrentBookPracticeRecords();
            co_return;
        }
        const auto rows =
            controller->buildPracticeSummaryForDate(QDateTime(QDate(2025, 3, 2), QTime(10, 0)));
        std::optional<TestData> test = controller->testDataForSection(rows.sections.value(0));
        if (!test) {
            throw std::runtime_error("no section");
        }
        test->name = QStringLiteral("Renamed");
        co_await controller->saveTodaySection(rows.sections.value(0), *test);
    };
    TaskProbe running(start());
    // The write must still be under way here. If it had already finished, the account change would
    // come too late to prove anything.
    ASSERT_FALSE(running.done());
    PracticeDataStorage::bindAccount(QString("other@example.com"));
    ASSERT_EVENTUALLY(running.done(), 10000);
    if (QLatin1String(GetParam()) == QLatin1String("book clear")) {
        EXPECT_TRUE(running.error() != nullptr);
    }
    const Json other = stored();
    EXPECT_FALSE(other.is_object() && (other.contains("cet4") || other.contains("learning_plans")))
        << jsonDump(other);
    // The book is also asked for by its own shard, a second place where its content could have
    // reached the other account.
    const auto shard = awaitOutcome(PracticeDataStorage::readCorpusBookShard(QStringLiteral("cet4")));
    EXPECT_FALSE(shard.value && *shard.value);
}

INSTANTIATE_TEST_SUITE_P(Writes, PlanWriteUnderAnotherAccount,
                         ::testing::Values("book clear", "today section save"),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in the name
                             // of a case, so the parameters with spaces need names of their own.
                             return std::string(info.param) == "book clear" ? "bookClear"
                                                                            : "todaySectionSave";
                         });

// GIVEN a plan save under way WHEN a settings edit starts while it reads THEN that save writes
// nothing, and the one queued behind it writes the new plan.
TEST_F(PlanController, aSaveSkippedByAnEditIsRetried) {
    loaded();
    controller->selectBook(planBooks()[1]);
    TaskProbe creating(controller->createPlan());
    ASSERT_FALSE(creating.done());
    // Beginning an edit while the save reads makes that save stand back, so it cannot write over
    // what the learner is changing.
    controller->learningPlanFeatureBeginPlanSettingsEdit();
    ASSERT_EVENTUALLY(creating.done(), 10000);
    // The skipped attempt is not an error for the caller. When its task is done the retry has
    // already been written, so the store is read straight away.
    EXPECT_FALSE(creating.error() != nullptr) << test::errorText(creating.error());
    const Json plans = stored()["learning_plans"]["plans"];
    ASSERT_TRUE(plans.is_array());
    QStringList ids;
    for (const Json& plan : plans) {
        ids << QString::fromStdString(plan.value("book_id", std::string()));
    }
    EXPECT_EQ(ids, (QStringList{"cet4", "toefl"}));
}

// GIVEN a plan save under way WHEN another part of the application saves a field of its own
// after the plan's data was read THEN that field is still stored beside the saved plan
TEST_F(PlanController, aPlanSaveKeepsAFieldSavedWhileItRuns) {
    loaded();
    test::TaskGate gate;
    bool read = false;
    // A read of the plan's own hands out the data from before the other save.
    controller->setCorpusDataReader([&]() -> QCoro::Task<std::shared_ptr<const Json>> {
        const std::shared_ptr<const Json> cached = co_await PracticeDataStorage::readCorpusData();
        // The copy freezes the data as it was before the other save, so the plan save is certain
        // to work from an outdated state.
        auto before = std::make_shared<const Json>(cached ? *cached : Json::object());
        read = true;
        // The gate holds the plan save between its read and its write until the other field is
        // stored.
        co_await gate.wait();
        co_return before;
    });
    controller->selectBook(planBooks()[1]);
    TaskProbe creating(controller->createPlan());
    // The second condition ends the wait if the creation finishes without using this reader, so
    // the test fails on its later checks and not by timing out.
    ASSERT_EVENTUALLY(read || creating.done(), 10000);
    const Json review = {{"wrong_words", Json::array({"pilot"})}};
    ASSERT_TRUE(awaitOutcome(PracticeDataStorage().saveField("review_data", review, true))
                    .value.value_or(false));
    gate.release();
    ASSERT_EVENTUALLY(creating.done(), 10000);
    EXPECT_FALSE(creating.error() != nullptr) << test::errorText(creating.error());
    const Json data = stored();
    // The copy handed to the plan save had no review_data. The field survives only if the save
    // writes its own parts and does not put the whole outdated copy back.
    EXPECT_EQ(data.value("review_data", Json()), review);
    EXPECT_EQ(data["learning_plans"]["plans"].size(), 2u);
}

TEST_F(PlanController, theStateTakesANewerRevisionOnlyWhenItsBooksReadTheSame) {
    loaded();
    // A weak pointer watches the first revision without keeping it alive; a shared one would make
    // the check for its release below fail.
    const std::weak_ptr<const Json> built = controller->state().corpusData.shared();
    // The state shares the store's cached object and holds no copy, so large practice data exists
    // once in memory.
    ASSERT_EQ(built.lock(), PracticeDataStorage::cachedCorpusData());

    // GIVEN a field the plan does not read saved while the state holds its revision
    const Json review = {{"wrong_words", Json::array({"pilot"})}};
    ASSERT_TRUE(awaitOutcome(PracticeDataStorage().saveField("review_data", review, true))
                    .value.value_or(false));
    // THEN the state takes the store's new revision and the one it was built from is freed
    ASSERT_EVENTUALLY(
        controller->state().corpusData.shared() == PracticeDataStorage::cachedCorpusData(), 5000);
    // Once the state has moved on, nobody holds the old revision. A state that kept it would leave
    // two full sets of data in memory.
    EXPECT_TRUE(built.expired());
    EXPECT_EQ((*controller->state().corpusData)["review_data"], review);

    // GIVEN a save of one of its books
    Json book = (*controller->state().corpusData)["cet4"];
    book[0]["chapter_data"][0]["name"] = "Renamed";
    ASSERT_TRUE(
        awaitOutcome(PracticeDataStorage().saveField("cet4", book, false)).value.value_or(false));
    // This checks for something that must not happen, so there is no condition to wait for; two
    // rounds of events give a wrong update time to show.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // THEN the state keeps the revision it has, to be replaced by its own refresh
    EXPECT_NE(controller->state().corpusData.shared(), PracticeDataStorage::cachedCorpusData());
    // The books and plans in the state were built from the old section names, so the data beside
    // them must still say S1 until they are rebuilt together.
    EXPECT_EQ((*controller->state().corpusData)["cet4"][0]["chapter_data"][0]["name"], "S1");
}

TEST_F(PlanController, progressChangesCostOneRefreshAfterTheDelay) {
    loaded();
    QSignalSpy changed(controller.get(), &LearningPlanController::changed);
    const int revision = controller->planDataRevision();
    // Five changes arrive before the delay has passed. Each one is noticed by the controller, yet
    // they share one timer and lead to one refresh.
    for (int i = 0; i < 5; ++i) {
        LearningPlanProgressStorage::revision().bump();
        awaitOutcome(controller->learningPlanFeatureRefreshIfExternalDataChanged());
    }
    EXPECT_EQ(timers.activeTimers(LearningPlanController::kProgressRefreshDelayMs), 1);
    // The delay is 200 ms. After 199 nothing has happened, and the next millisecond sets off the
    // refresh.
    timers.advance(199);
    EXPECT_EQ(controller->planDataRevision(), revision);
    timers.advance(1);
    // The revision rises by exactly one, which shows that the five changes were not refreshed one
    // by one.
    ASSERT_EVENTUALLY_EQ(controller->planDataRevision(), revision + 1, 5000);
    EXPECT_EQ(timers.activeCount(), 0);
}

TEST_F(PlanController, refreshWaitsWhileSettingsAreEditedAndRunsAfter) {
    loaded();
    controller->go(PlanStage::settings);
    LearningPlanProgressStorage::revision().bump();
    awaitOutcome(controller->learningPlanFeatureRefreshIfExternalDataChanged());
    // During the settings stage the change is remembered by a flag and no timer is started,
    // because a refresh could replace the values being edited.
    EXPECT_TRUE(controller->progressRefreshDeferred());
    EXPECT_EQ(timers.activeCount(), 0);
    // Leaving the settings turns the flag into an ordinary refresh timer, so the change is delayed
    // and not lost.
    controller->go(PlanStage::active);
    EXPECT_FALSE(controller->progressRefreshDeferred());
    EXPECT_EQ(timers.activeTimers(LearningPlanController::kProgressRefreshDelayMs), 1);
}

TEST_F(PlanController, aTargetEditDuringARebuildKeepsThePlannedBooks) {
    loaded();
    const int revision = controller->planDataRevision();
    // The rebuild has begun but not finished when the next lines run, which leaves room for the
    // edit to start in between.
    TaskProbe rebuilding(controller->learningPlanFeatureRefreshProgressMetadata(true));
    // The edit starts while the rebuild waits: the rebuild gives up and leaves the state whole.
    controller->go(PlanStage::target);
    controller->learningPlanFeatureBeginPlanSettingsEdit();
    ASSERT_EVENTUALLY(rebuilding.done(), 10000);
    EXPECT_EQ(planBooks().size(), 2);
    ASSERT_EQ(controller->state().plans.size(), 1);
    EXPECT_EQ(controller->currentBook().id, "cet4");
    // An unchanged revision shows that the rebuild published nothing, not even a part of its
    // result.
    EXPECT_EQ(controller->planDataRevision(), revision);
    // The rebuild waits for the edit to end.
    EXPECT_TRUE(controller->progressRefreshDeferred());
}

}  // namespace
}  // namespace corvanta
