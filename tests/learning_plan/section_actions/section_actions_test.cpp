// The plan page's section actions against fakes: the guest hand-off, empty sections, the clear
// with its confirmation and what it drops from the stored section, the section files, the
// wrong-word export and the pages the actions push.

#include <gtest/gtest.h>

#include <QTest>

#include "chinese_texts.h"
#include "l10n/uii18n.h"
#include "learning_plan_fixture.h"
#include "no_frames.h"
#include "pages/learning_plan/page/learning_plan_page_controller.h"
#include "practice_account_fixture.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/utils/app_exception.h"
#include "services/wrong_words/wrong_word_export_errors.h"
#include "task_outcome.h"
#include "eventually.h"

namespace corvanta {
namespace {

using test::awaitOutcome;

// The length is passed because the bytes contain a zero; without it the array would end before
// that byte.
const QByteArray kFrame("\xFF\xFB\x90\x00", 4);

// Section 0 has two practised, wrong words, and the clip of the second cannot be loaded by the
// fakes. The "note" key is there to show that foreign data survives a clear or an edit. Section 1
// claims three words but has no word list. The times and review fields give the clear something to
// remove.
Json storedPractice() {
    return Json::parse(R"({
        "corpus_info": [{"corpus_name": "cet4", "corpus_label": "CET-4", "corpus_number": 2}],
        "learning_plans": {"version": 1, "book_order": ["cet4"], "plans": [
            {"book_id": "cet4", "daily_sections": 1, "completed_sections": 0,
             "start_date": "2025-03-01", "section_order": [], "start_section_key": null,
             "filtered_section_keys": []}]},
        "learning_plan_progress": {"cet4": {"chapter_index": 0, "test_index": 0, "word_index": 1,
            "last_practiced_at": 1740800000000, "completed_sections": {"0:0": 1740800000000}}},
        "selected_corpus_name": "cet4",
        "cet4": [{"chapter_name": "A", "chapter_data": [
            {"name": "S1", "record_time": "2025-03-01 10:00:00", "practice": true,
             "correct_rate": 50, "practiced_index": 2, "learning_plan_completion_override": true,
             "review_cycle_month": "202503", "review_cycle_start_second": 1740800000,
             "note": "kept",
             "words_data": [
                {"word": "a", "practiced": true, "correct": false, "input_value": "x",
                 "is_practiced": true, "is_correct": false, "audio_src": "/a.mp3"},
                {"word": "b", "practiced": true, "correct": false, "input_value": "y",
                 "is_practiced": true, "audio_src": "/missing.mp3"}]},
            {"name": "Empty", "words_number": 3}]}]})");
}

// Uses the same address as the account fixture below, so page and stored data belong to one
// learner.
LoginUser signedIn() {
    LoginUser user;
    user.email = QStringLiteral("plan@example.com");
    return user;
}

// Keeps a pushed page's id with its arguments, so that tests can examine what the page would have
// received.
struct PushedPage {
    QString id;
    LearningPlanPageArguments arguments;
};

// Runs the page controller on real practice storage, with its ways out replaced by fakes: login,
// dictation, page pushing, confirmation, section files and the export service. Each fake leaves a
// trace in a member, so a test awaits an action and then checks the traces, the toasts and the
// section as stored.
class SectionActions : public ::testing::Test {
protected:
    void SetUp() override {
        // The learner's texts, so that a message shows its filled placeholders.
        ASSERT_FALSE(awaitOutcome(test::loadChineseTexts()).error);
        // Toasts are kept outside the fixture, so those of an earlier test must go before this one
        // compares texts.
        testing::clearToasts();
        plan = testing::loadedPlanController(storedPractice(), timers, processing);
        plan->openPlan(plan->state().plans[0]);
        // The page gets a plain pointer to the plan controller, so the plan must exist first and
        // outlive the page.
        page = std::make_unique<LearningPlanPageController>(
            [this] { ++loginRequests; }, [](const LoginUser&) {}, plan.get(), signedIn());
        page->setProcessingController(&processing);
        page->setDictationOpener(
            [this](QObject*, LearningPlanDictationRequest request) -> QCoro::Task<> {
                // Reduces the request to the one option the hub test distinguishes, listening or
                // writing.
                dictations.append(request.options.startInListenOnlyMode ? "listen" : "dictation");
                co_return;
            });
        QObject::connect(&processing, &AppProcessingController::stateChanged, [this] {
            // Messages are recorded while the overlay is visible, so the state change that hides
            // it adds no entry.
            if (processing.isVisible()) {
                overlayMessages.append(processing.message());
            }
        });
        page->setPagePusher([this](QObject*, const QString& id, LearningPlanPageArguments args) {
            pushed.append({id, std::move(args)});
        });
        // Stands in for the dialog: it records the resolved title and returns the answer the test
        // has set, yes by default.
        page->setConfirm([this](QQuickItem*, AppDialogText title, AppDialogText,
                                QString) -> QCoro::Task<bool> {
            asked.append(title.resolved());
            co_return answer;
        });
        LearningPlanSectionFiles files;
        // The call is recorded before a failure is thrown, so fileCalls shows that the action got
        // this far. An imported value that is not set means that no file was picked.
        files.importSection = [this](DictationSelection selection)
            -> QCoro::Task<std::optional<TestData>> {
            fileCalls.append(selection.test.name);
            if (fileFailure) {
                throw AppException(QStringLiteral("磁盘已满"));
            }
            co_return imported;
        };
        // The returned path decides the outcome: while a test has not set exportPath, the save
        // counts as cancelled.
        files.exportSection = [this](DictationSelection selection) -> QCoro::Task<QString> {
            fileCalls.append(selection.test.name);
            if (fileFailure) {
                throw AppException(QStringLiteral("磁盘已满"));
            }
            co_return exportPath;
        };
        page->setSectionFiles(std::move(files));
        // The counter goes up when the factory runs, so a test can tell that an action stopped
        // before it needed a service.
        page->setWrongWordExportServiceFactory([this] {
            WrongWordExportServiceOptions o;
            // Every clip but the one of "/missing.mp3" is found.
            auto clip = [](QString source) -> QCoro::Task<std::optional<QByteArray>> {
                co_return source.contains(QLatin1String("missing"))
                    ? std::nullopt
                    : std::optional<QByteArray>(kFrame + QByteArray(16, '\0'));
            };
            o.readBytes = clip;
            o.readLocal = clip;
            // Assets are found for every name, so a failed word can come only from the clip of its
            // own audio source.
            o.readAsset = [](QString) { return std::optional<QByteArray>(kFrame + QByteArray(16, '\0')); };
            // Ignores the clips it is given and returns fixed bytes; the tests check the reported
            // counts, not the audio.
            o.merge = [](QList<QByteArray>) -> QCoro::Task<WrongWordMergedAudio> {
                co_return WrongWordMergedAudio{kFrame + QByteArray(16, '\0') + "merged",
                                               QStringLiteral("mp3"),
                                               QStringLiteral("audio/mpeg")};
            };
            // Reports a path without writing a file.
            o.save = [](QString, QByteArray) -> QCoro::Task<QString> {
                co_return QStringLiteral("/home/learner/wrong.mp3");
            };
            ++servicesMade;
            return std::make_unique<WrongWordExportService>(o);
        });
    }
    void TearDown() override {
        // The page goes first because it still points to the plan controller. The list of plan
        // books is shared between tests and is emptied last.
        page.reset();
        plan.reset();
        planBooks().clear();
    }

    // The selection of a stored section of the plan's book, as the section menu passes it.
    DictationSelection selectionOf(int section) const {
        // The chapter carries just its name; the section's content comes from storage at each
        // call, so a selection made after a write reflects that write.
        const Json chapter = Json::parse(R"({"chapter_name": "A"})");
        const Json stored = storedSection(section);
        return DictationSelection::create(QStringLiteral("cet4"), QStringLiteral("CET-4"), false,
                                          0, section, ChapterData::fromJson(chapter),
                                          TestData::fromJson(stored));
    }
    // Reads the data back through the storage service and returns a copy. A copy taken before an
    // action can therefore be compared with one taken after it.
    Json storedSection(int section) const {
        const auto data = awaitOutcome(PracticeDataStorage::readCorpusData());
        return (**data.value)["cet4"][0]["chapter_data"][section];
    }

    testing::PracticeAccountFixture account{"plan@example.com"};
    // Must be declared before the processing controller, which takes its timers from it during
    // construction.
    testing::FakeTimers timers;
    AppProcessingController processing{std::make_shared<testing::NoFrames>(), timers.timers()};
    std::unique_ptr<LearningPlanController> plan;
    std::unique_ptr<LearningPlanPageController> page;
    QList<PushedPage> pushed;
    QStringList asked;
    QStringList fileCalls;
    bool answer = true;
    bool fileFailure = false;
    std::optional<TestData> imported;
    QString exportPath;
    int servicesMade = 0;
    int loginRequests = 0;
    QStringList dictations;
    QStringList overlayMessages;
    // The object the actions receive as their caller.
    QObject context;
};

TEST_F(SectionActions, guestsAreSentToTheLoginAndNothingElseHappens) {
    // Passing no user turns the signed-in page into one for a guest while the login callback keeps
    // counting.
    page->updateDependencies([this] { ++loginRequests; }, [](const LoginUser&) {}, std::nullopt);
    const DictationSelection selection = selectionOf(0);
    awaitOutcome(page->importSelectedSection(&context, selection));
    awaitOutcome(page->exportSelectedSection(&context, selection));
    awaitOutcome(page->clearSelectedSection(&context, selection));
    awaitOutcome(page->editSelectedSection(&context, selection));
    awaitOutcome(page->exportSelectedWrongWords(
        &context, {DictationWrongWordsExportAction::audio, {selection}, {}, nullptr}));
    // Five actions, five login requests: each one must ask once and then stop before it confirms,
    // touches a file, makes a service or pushes a page.
    EXPECT_EQ(loginRequests, 5);
    EXPECT_TRUE(pushed.isEmpty());
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(fileCalls.isEmpty());
    EXPECT_EQ(servicesMade, 0);
}

// The stored record of section 1 says 3 words, but its list is missing; the list decides, so both
// actions stop with a message. The clear must not even ask.
TEST_F(SectionActions, aSectionWithoutWordsIsNeitherExportedNorCleared) {
    awaitOutcome(page->exportSelectedSection(&context, selectionOf(1)));
    awaitOutcome(page->clearSelectedSection(&context, selectionOf(1)));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(fileCalls.isEmpty());
    EXPECT_TRUE(testing::toastTexts().contains(
        UiI18n::tr(QStringLiteral("current.small.section.dataYetAgain"))));
}

TEST_F(SectionActions, aDeclinedClearChangesNothing) {
    answer = false;
    // The whole section is compared, so a partial clear would show up in any field. The title
    // check proves that the question was asked and the refusal came from the answer.
    const Json before = storedSection(0);
    ASSERT_FALSE(awaitOutcome(page->clearSelectedSection(&context, selectionOf(0))).error);
    EXPECT_EQ(asked, QStringList{UiI18n::tr(QStringLiteral("common.clear.section.records"))});
    EXPECT_EQ(storedSection(0), before);
}

TEST_F(SectionActions, aClearDropsEveryPracticeMarkAndKeepsTheRest) {
    ASSERT_FALSE(awaitOutcome(page->clearSelectedSection(&context, selectionOf(0))).error);
    const Json section = storedSection(0);
    // These keys must be gone, not blanked, whereas the record time and the practice mark below
    // stay with empty values.
    for (const char* key : {"practiced_index", "learning_plan_completion_override",
                            "review_cycle_month", "review_cycle_start_second"}) {
        EXPECT_FALSE(section.contains(key)) << key;
    }
    // A key the practice model does not use has to survive, so the clear must change the stored
    // record instead of writing a new one.
    EXPECT_EQ(section["note"], "kept");
    EXPECT_EQ(section["record_time"], "");
    EXPECT_EQ(section["practice"], false);
    // The same split applies to words: is_practiced and is_correct are removed, while practiced
    // stays and becomes false.
    for (const Json& word : section["words_data"]) {
        EXPECT_FALSE(word.contains("is_practiced"));
        EXPECT_FALSE(word.contains("is_correct"));
        EXPECT_EQ(word["practiced"], false);
    }
    // The plan progress keeps the section's completion.
    const auto data = awaitOutcome(PracticeDataStorage::readCorpusData());
    EXPECT_TRUE((**data.value)["learning_plan_progress"]["cet4"].contains("completed_sections"));
    EXPECT_TRUE(testing::toastTexts().contains(UiI18n::tr(QStringLiteral("common.small.record.empty"))));
}

TEST_F(SectionActions, sectionFilesReportTheirOutcome) {
    // No file picked, a cancelled save: nothing shown, nothing written.
    const Json before = storedSection(0);
    awaitOutcome(page->importSelectedSection(&context, selectionOf(0)));
    awaitOutcome(page->exportSelectedSection(&context, selectionOf(0)));
    EXPECT_EQ(storedSection(0), before);
    EXPECT_EQ(testing::toastTexts(), QString());

    // A picked file is written into the stored section.
    TestData file = TestData::fromJson(storedSection(0));
    file.name = QStringLiteral("S1 imported");
    imported = file;
    exportPath = QStringLiteral("/home/learner/s1.json");
    awaitOutcome(page->importSelectedSection(&context, selectionOf(0)));
    awaitOutcome(page->exportSelectedSection(&context, selectionOf(0)));
    // Read again from storage, so the import must have been written and not just shown.
    EXPECT_EQ(storedSection(0)["name"], "S1 imported");
    const QString toasts = testing::toastTexts();
    EXPECT_TRUE(toasts.contains(UiI18n::tr(QStringLiteral("common.small.data.imported"))));
    EXPECT_TRUE(toasts.contains(UiI18n::tr(QStringLiteral("common.processing.result.saved"))));

    // A failure names its own text.
    fileFailure = true;
    awaitOutcome(page->importSelectedSection(&context, selectionOf(0)));
    awaitOutcome(page->exportSelectedSection(&context, selectionOf(0)));
    const QString failures = testing::toastTexts();
    // The text of the exception has to appear inside the message, which also shows that the
    // placeholder was filled.
    EXPECT_TRUE(failures.contains(UiI18n::tr(QStringLiteral("import.json.failed"), {"磁盘已满"})));
    EXPECT_TRUE(failures.contains(UiI18n::tr(QStringLiteral("export.failed.value"), {"磁盘已满"})));
}

TEST_F(SectionActions, wrongWordAudioNamesItsFailedWordsAndPassesACancelOn) {
    // A request without selections ends before a service is made.
    awaitOutcome(page->exportSelectedWrongWords(&context, {}));
    EXPECT_EQ(servicesMade, 0);

    const auto done = awaitOutcome(page->exportSelectedWrongWords(
        &context, {DictationWrongWordsExportAction::audio, {selectionOf(0)}, {}, nullptr}));
    ASSERT_FALSE(done.error);
    EXPECT_FALSE(testing::toastTexts().contains(UiI18n::tr(QStringLiteral("export.failed.value"), {""})))
        << testing::toastTexts().toStdString();
    // Both words of section 0 are wrong. The clip of "a" is found and that of "b" is not, so the
    // message reports 1 of 2 and names one failed download.
    const QString failed = UiI18n::tr(QStringLiteral("sound.download.failed"), {1});
    EXPECT_TRUE(testing::toastTexts().contains(
        UiI18n::tr(QStringLiteral("audio.exported.progress"), {1, 2, failed})))
        << testing::toastTexts().toStdString();

    // The token is cancelled before the export starts, which makes the outcome independent of
    // timing.
    auto token = std::make_shared<WrongWordExportCancellationToken>();
    token->cancel();
    const auto cancelled = awaitOutcome(page->exportSelectedWrongWords(
        &context, {DictationWrongWordsExportAction::audio, {selectionOf(0)}, {}, token}));
    ASSERT_TRUE(cancelled.error);
    // A cancel leaves the action as an exception for the caller, unlike a file failure, which
    // becomes a toast. The outcome holds it as a pointer, so it is thrown again to check its type.
    EXPECT_THROW(std::rethrow_exception(cancelled.error), WrongWordExportCancelledException);
}

TEST_F(SectionActions, pagesReceiveWhatTheyNeed) {
    // The PDF word book gets every selection, wrong words only, as a dictation table.
    awaitOutcome(page->exportSelectedWrongWords(
        &context,
        {DictationWrongWordsExportAction::pdf, {selectionOf(0), selectionOf(1)}, {}, nullptr}));
    // Stops the test before the first entry is read. References into this list can go stale when
    // it grows, so each page is checked before the next action pushes another.
    ASSERT_EQ(pushed.size(), 1);
    EXPECT_EQ(pushed[0].id, "learning-plan-wrong-word-pdf");
    const auto& pdf = std::get<PdfWordBookPageArguments>(pushed[0].arguments);
    // The page opens on the first selection of the request: chapter 0, section 0.
    EXPECT_EQ(pdf.initialSelection, (PdfWordBookSelection{"cet4", 0, 0}));
    EXPECT_EQ(pdf.selections.size(), 2);
    EXPECT_TRUE(pdf.wrongWordsOnly);

    // Word cards number the words from 0.
    awaitOutcome(page->openWordCardStudy(&context, selectionOf(0)));
    const auto& cards = std::get<WrongWordsPageArguments>(pushed[1].arguments);
    EXPECT_EQ(pushed[1].id, "words-card");
    ASSERT_EQ(cards.section.words.size(), 2);
    EXPECT_EQ(cards.section.words[1].originalIndex, 1);
    EXPECT_EQ(cards.section.sectionName, "S1");

    // The editor saves through the plan into the stored section.
    awaitOutcome(page->editSelectedSection(&context, selectionOf(0)));
    ASSERT_EQ(pushed.size(), 3);
    EXPECT_EQ(pushed[2].id, "learning-plan-section-editor");
    const auto& editor = std::get<SectionEditPageArguments>(pushed[2].arguments);
    // The edit is made on a copy, because the pushed arguments are read-only here.
    TestData edited = editor.section;
    edited.name = QStringLiteral("Renamed");
    ASSERT_FALSE(awaitOutcome(editor.save(edited)).error);
    EXPECT_EQ(storedSection(0)["name"], "Renamed");
    // Saving keeps a key that the editor does not manage, so the edit is merged into the stored
    // record.
    EXPECT_EQ(storedSection(0)["note"], "kept");

    // A today row without stored data warns instead.
    LearningPlanTodaySection missing = page->todaySectionFromSelection(selectionOf(0));
    // The book has a single chapter, so index 5 finds no stored section, and the number of pushed
    // pages stays at 3.
    missing.chapterIndex = 5;
    awaitOutcome(page->openTodaySectionEditor(&context, missing));
    EXPECT_EQ(pushed.size(), 3);
}

TEST_F(SectionActions, hubRowsAndReviewRowsReachTheirEntries) {
    // A row made from a selection passes through the hub's entry point, which has to find the
    // stored section again from the row's indexes.
    const LearningPlanTodaySection today = page->todaySectionFromSelection(selectionOf(0));
    awaitOutcome(page->handlePlanHubTodaySectionAction(&context, today,
                                                       PlanHubTodaySectionAction::dictation));
    awaitOutcome(page->handlePlanHubTodaySectionAction(&context, today,
                                                       PlanHubTodaySectionAction::playWords));
    awaitOutcome(page->handlePlanHubTodaySectionAction(&context, today,
                                                       PlanHubTodaySectionAction::editSection));
    // Waits up to five seconds, since the opener may run after the action has returned. The checks
    // below therefore do not rely on the order of the two entries.
    ASSERT_EVENTUALLY_EQ(dictations.size(), 2, 5000);
    EXPECT_TRUE(dictations.contains("dictation"));
    EXPECT_TRUE(dictations.contains("listen"));
    ASSERT_EQ(pushed.size(), 1);
    EXPECT_EQ(pushed[0].id, "learning-plan-section-editor");

    // A review row without a book opens nothing; the progress refresh follows all the same.
    overlayMessages.clear();
    ASSERT_FALSE(awaitOutcome(page->startReviewPlanDictation(&context, ReviewCalendarRow{})).error);
    EXPECT_TRUE(overlayMessages.contains(UiI18n::tr(QStringLiteral("common.statistically"))));
}

TEST_F(SectionActions, todaySectionsComeFromTheSelection) {
    const LearningPlanTodaySection today = page->todaySectionFromSelection(selectionOf(0));
    EXPECT_EQ(today.book.id, "cet4");
    EXPECT_EQ(today.sectionName, "S1");
    // Counted from the two stored words, both of which are marked as practised.
    EXPECT_EQ(today.wordCount, 2);
    EXPECT_EQ(today.practicedCount, 2);
    EXPECT_TRUE(today.lastPracticeAt);
    EXPECT_TRUE(today.completed);
    // Section index 1 without a name is numbered for the reader, hence the 2 in the expected
    // title.
    DictationSelection unnamed = selectionOf(1);
    unnamed.test.name.clear();
    EXPECT_EQ(page->todaySectionFromSelection(unnamed).sectionName,
              UiI18n::tr(QStringLiteral("learningPlan.active.sectionTitle"), {2}));
}

}  // namespace
}  // namespace corvanta
