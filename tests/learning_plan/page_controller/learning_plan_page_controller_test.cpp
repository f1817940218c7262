// The plan page's controller over a loaded plan controller: the stage machine, the route it
// reports and follows, and the dictation entries against a fake launcher.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "learning_plan_fixture.h"
#include "l10n/uii18n.h"
#include "no_frames.h"
#include "pages/learning_plan/book_selection/book_selection_page_controller.h"
#include "pages/learning_plan/learning_plan_language.h"
#include "pages/learning_plan/page/learning_plan_page_binding.h"
#include "pages/learning_plan/page/learning_plan_page_controller.h"
#include "practice_account_fixture.h"
#include "services/dictation/corpus_book_index_service.h"
#include "services/dictation/dictation_typography_controller.h"
#include "services/storage/app_preferences.h"
#include "app_font_sizes.h"
#include "services/practice_data/learning_plan_progress_storage.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/utils/background_task.h"
#include "task_outcome.h"
#include "widgets/app_processing_controller.h"

namespace corvanta {
namespace {

using test::awaitOutcome;

// The three books cover the cases below: cet4 has a plan and section data, toefl has no plan, and
// essays is an article by its type. Like toefl, essays has no section data here.
Json storedPractice() {
    return Json::parse(R"({
        "corpus_info": [{"corpus_name": "cet4", "corpus_label": "CET-4", "corpus_number": 3,
                         "words_number": 6},
                        {"corpus_name": "toefl", "corpus_label": "TOEFL", "corpus_number": 2},
                        {"corpus_name": "essays", "corpus_label": "Essays", "corpus_number": 1,
                         "type": "article"}],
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

// The user carries the same email as the account fixture below, so the page and the practice store
// speak of the same account.
LoginUser signedIn() {
    LoginUser user;
    user.email = QStringLiteral("plan@example.com");
    return user;
}

// A real plan controller, already loaded, stands behind the page controller. Opening a dictation
// is replaced by a recorder, so the tests check what would be opened without any study page.
class PageController : public ::testing::Test {
protected:
    void SetUp() override {
        // The book index warm-up asks this list, once per account and process.
        CorpusBookIndexWarmup::forgetCompletedAccounts();
        // The fetch is in place before the page controller is made, because making it already
        // starts the warm-up. The counter shows how often the list was asked for.
        CorpusBookIndexCatalogLoader::setFetch([this]() -> QCoro::Task<Json> {
            ++bookListFetches;
            co_return Json::array();
        });
        // This also stores the practice data and loads it, so the plan and its books are there
        // from the first line of a test.
        plan = testing::loadedPlanController(storedPractice(), timers, processing);
        page = std::make_unique<LearningPlanPageController>(
            [this] { ++loginRequests; }, [](const LoginUser&) {}, plan.get(), signedIn());
        page->setProcessingController(&processing);
        // The recorder finishes at once, as if the dictation had been opened and closed again, so
        // the steps that follow a dictation run too.
        page->setDictationOpener(
            [this](QObject*, LearningPlanDictationRequest request) -> QCoro::Task<> {
                requests.append(std::move(request));
                co_return;
            });
        // The message is noted at each state change while the overlay is visible, so one message
        // may appear several times. Tests ask whether it occurred, not how often.
        QObject::connect(&processing, &AppProcessingController::stateChanged, [this] {
            if (processing.isVisible()) {
                overlayMessages.append(processing.message());
            }
        });
    }
    void TearDown() override {
        // The page holds a plain pointer to the plan controller and therefore has to go first.
        page.reset();
        plan.reset();
        planBooks().clear();
        // Writes still in the queue are finished while the account fixture exists, so none of them
        // runs into the next test.
        awaitOutcome(PracticeDataStorage::whenWritesIdle());
        // The fetch lambda refers to this fixture, so it must not stay installed after the fixture
        // is gone.
        CorpusBookIndexCatalogLoader::setFetch(nullptr);
        CorpusBookIndexWarmup::forgetCompletedAccounts();
    }

    // The result is dereferenced unchecked, so the id has to be one of the loaded books.
    PlanBook book(const QString& id) const { return *plan->learningPlanFeatureBookById(id); }

    testing::PracticeAccountFixture account{"plan@example.com"};
    testing::FakeTimers timers;
    AppProcessingController processing{std::make_shared<testing::NoFrames>(), timers.timers()};
    std::unique_ptr<LearningPlanController> plan;
    std::unique_ptr<LearningPlanPageController> page;
    QList<LearningPlanDictationRequest> requests;
    QStringList overlayMessages;
    int loginRequests = 0;
    int bookListFetches = 0;
    QObject context;
};

// Reads each location into a state and turns the state back into a path. An unknown plan stage
// falls back to the hub, so its path comes back as /study and not as it went in; a location
// outside the plan has no state at all.
TEST(PlanRoutes, routeStatesAndPathsMatch) {
    struct Case {
        const char* location;
        std::optional<LearningPlanRouteState> state;
        const char* path;
    };
    const Case cases[] = {
        {"/study", LearningPlanRouteState{false, PlanStage::hub}, "/study"},
        {"/study/plan/book-selection", LearningPlanRouteState{true, PlanStage::hub},
         "/study/plan/book-selection"},
        {"/study/plan/target", LearningPlanRouteState{false, PlanStage::target},
         "/study/plan/target"},
        {"/study/plan/calendar", LearningPlanRouteState{false, PlanStage::calendar},
         "/study/plan/calendar"},
        {"/study/plan/unknown", LearningPlanRouteState{false, PlanStage::hub}, "/study"},
        {"/vocabulary", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        const auto state = learningPlanRouteState(QString::fromLatin1(c.location));
        EXPECT_EQ(state, c.state);
        // A location without a state has no path to compare, which is why its row leaves the path
        // empty.
        if (state) {
            EXPECT_EQ(learningPlanRoutePath(*state), QString::fromLatin1(c.path));
        }
    }
}

// In the wide layout the router simply goes to the new location. In the compact one the first
// stage is pushed over /study, and a move from one stage to another replaces the top entry, so the
// stack does not grow with each stage.
TEST(PlanRoutes, routerFollowsTheControllerByLayout) {
    using Sync = LearningPlanRouteSync;
    struct Case {
        const char* current;
        const char* page;
        const char* location;
        bool popRequested;
        bool canPop;
        bool compact;
        Sync sync;
    };
    const Case cases[] = {
        {"/study", "/study", "/study/plan/active", false, false, false, Sync::go},
        {"/study", "/study", "/study/plan/active", false, false, true, Sync::push},
        {"/study/plan/target", "/study/plan/target", "/study/plan/active", false, true, true,
         Sync::replace},
        {"/study/plan/active", "/study/plan/active", "/study", true, true, true, Sync::pop},
        // A pop that is not possible goes instead.
        {"/study/plan/active", "/study/plan/active", "/study", true, false, true, Sync::go},
        // Only the page whose route is current navigates, and only when the route differs.
        {"/study/plan/active", "/study", "/study/plan/sections", false, true, true, Sync::none},
        {"/study/plan/active", "/study/plan/active", "/study/plan/active", false, true, false,
         Sync::none},
        {"/vocabulary", "/vocabulary", "/study", false, true, false, Sync::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.current) + " -> " + c.location);
        // The last row is idle for another reason than the two before it: the current route is the
        // page's own and the location differs, but the route does not belong to the plan.
        EXPECT_EQ(learningPlanRouteSyncAction(QString::fromLatin1(c.current),
                                              QString::fromLatin1(c.page),
                                              QString::fromLatin1(c.location), c.popRequested,
                                              c.canPop, c.compact),
                  c.sync);
    }
}

// The kind is trimmed and compared without regard to case, and both "article" and "book" mean
// article mode. Other kinds give no answer instead of false, so the mode stays open for whoever
// opens the dictation.
TEST(PlanRoutes, explicitArticleModeReadsTheKind) {
    EXPECT_EQ(learningPlanExplicitArticleMode(QStringLiteral(" ARTICLE ")), true);
    EXPECT_EQ(learningPlanExplicitArticleMode(QStringLiteral("book")), true);
    EXPECT_EQ(learningPlanExplicitArticleMode(QStringLiteral("vocabulary")), std::nullopt);
    EXPECT_EQ(learningPlanExplicitArticleMode(QString()), std::nullopt);
}

// Walks through the stages and the side panes in one run. At most one pane is open at a time, and
// entering a plan stage closes it.
TEST_F(PageController, stageMachineMovesStageAndPanes) {
    EXPECT_EQ(page->routeLocation(), "/study");
    page->setWideLayout(true);

    page->openBookSelection();
    EXPECT_EQ(page->routeLocation(), "/study/plan/book-selection");
    page->closeBookSelection();
    EXPECT_EQ(page->routeLocation(), "/study");

    page->viewBook(&context, book("toefl"));
    ASSERT_TRUE(page->detailBook());
    // The today pane takes the place of the book detail, so detailBook is empty afterwards.
    page->openTodayPlan(&context);
    EXPECT_TRUE(page->todayPlanOpen());
    EXPECT_FALSE(page->detailBook());

    page->openPlan(plan->state().plans[0]);
    EXPECT_EQ(page->stage(), PlanStage::active);
    EXPECT_FALSE(page->todayPlanOpen());
    EXPECT_EQ(page->routeLocation(), "/study/plan/active");

    page->go(PlanStage::calendar);
    // Closing the calendar returns to the active plan, not to the hub.
    page->closeCalendar();
    EXPECT_EQ(page->stage(), PlanStage::active);

    page->go(PlanStage::settings);
    // The stored target is 1, so 3 leaves an unsaved edit. Going to the hub through the page has
    // to drop it just as the plan controller does on its own.
    plan->setDailySections(3);
    ASSERT_TRUE(plan->planSettingsEditPending());
    page->go(PlanStage::hub);
    EXPECT_FALSE(plan->planSettingsEditPending());
}

TEST_F(PageController, routeStateAppliesOnceAndNeedsAPlanForActive) {
    QSignalSpy changes(page.get(), &LearningPlanPageController::changed);
    // The current book has a plan, so "active" holds; the same state again changes nothing.
    page->applyRouteState(false, PlanStage::active);
    EXPECT_EQ(page->stage(), PlanStage::active);
    // The count is read without running the event loop, so the page's signal comes within the
    // call, unlike the collected one of the plan controller.
    const auto afterFirst = changes.count();
    EXPECT_GT(afterFirst, 0);
    // The route that the page reports may come back to it as a route state. Repeating it must stay
    // silent, or page and router could keep answering each other.
    page->applyRouteState(false, PlanStage::active);
    EXPECT_EQ(changes.count(), afterFirst);

    // A book without a plan has no plan stages, only its setup.
    plan->selectBook(book("toefl"));
    const std::pair<PlanStage, PlanStage> withoutPlan[] = {
        {PlanStage::active, PlanStage::hub},     {PlanStage::sections, PlanStage::hub},
        {PlanStage::calendar, PlanStage::hub},   {PlanStage::settings, PlanStage::hub},
        {PlanStage::target, PlanStage::target},
    };
    for (const auto& [requested, shown] : withoutPlan) {
        // Each round starts from the hub, so the stage seen afterwards comes from the requested
        // state and is not left over from the round before.
        page->applyRouteState(false, PlanStage::hub);
        page->applyRouteState(false, requested);
        EXPECT_EQ(page->stage(), shown) << planStageName(requested).toStdString();
    }

    page->applyRouteState(true, PlanStage::hub);
    EXPECT_TRUE(page->bookSelectionOpen());
    // An open book selection decides the route, although the stage beneath it is still the hub.
    EXPECT_EQ(page->routeLocation(), "/study/plan/book-selection");
}

TEST_F(PageController, aGuestsPlaceholderBookHasNoPlanStageAndNoSetup) {
    // A guest's load leaves the placeholder book, with no id and "loading" for a title.
    ASSERT_FALSE(awaitOutcome(plan->load(true)).error);
    ASSERT_TRUE(plan->currentBook().id.isEmpty());
    // Even the target stage is refused, which a real book without a plan may enter: without an id
    // there is no book to set up.
    for (const PlanStage requested : {PlanStage::target, PlanStage::active, PlanStage::sections,
                                      PlanStage::calendar, PlanStage::settings}) {
        page->applyRouteState(false, requested);
        EXPECT_EQ(page->stage(), PlanStage::hub) << planStageName(requested).toStdString();
        EXPECT_EQ(page->routeLocation(), "/study");
    }
}

TEST_F(PageController, dictationEntriesPassTheirTargets) {
    page->openPlan(plan->state().plans[0]);
    // The 2 names the section to start. A section chosen this way begins at its first word, so
    // word 0 is passed explicitly.
    ASSERT_FALSE(awaitOutcome(page->start(&context, 2)).error);
    LearningPlanTodaySection today;
    // essays is of the type article, so the article mode of the two calls below must come from the
    // book itself.
    today.book = book("essays");
    today.chapterIndex = 0;
    today.sectionIndex = 0;
    ASSERT_FALSE(awaitOutcome(page->startTodaySection(&context, today)).error);
    ASSERT_FALSE(awaitOutcome(page->listenToTodaySection(&context, today)).error);
    // The plan is in its active stage, so the selection is practised at once. It says for itself
    // that it is no article, hence false and not an open mode in the last row below.
    const DictationSelection selection = DictationSelection::create(
        QStringLiteral("cet4"), QStringLiteral("CET-4"), false, 0, 1, ChapterData(), TestData());
    ASSERT_FALSE(awaitOutcome(page->startSelectedDictation(&context, selection)).error);

    // The count is checked first because the loop reads the table of four rows by the same index.
    ASSERT_EQ(requests.size(), 4);
    struct Expected {
        const char* corpus;
        qint64 chapter;
        qint64 section;
        std::optional<qint64> word;
        std::optional<bool> article;
        bool listen;
    };
    // The rows follow the order of the calls above. Today's sections leave the word open, so the
    // dictation picks its own starting point, and the second and third rows differ in the
    // listening mode alone.
    const Expected expected[] = {
        {"cet4", 0, 2, 0, std::nullopt, false},
        {"essays", 0, 0, std::nullopt, true, false},
        {"essays", 0, 0, std::nullopt, true, true},
        {"cet4", 0, 1, std::nullopt, false, false},
    };
    for (int i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& request = requests[i];
        EXPECT_EQ(request.corpusName, QString::fromLatin1(expected[i].corpus));
        EXPECT_EQ(request.options.chapterIndex, expected[i].chapter);
        EXPECT_EQ(request.options.testIndex, expected[i].section);
        EXPECT_EQ(request.options.wordIndex, expected[i].word);
        EXPECT_EQ(request.options.isArticle, expected[i].article);
        EXPECT_EQ(request.options.startInListenOnlyMode, expected[i].listen);
        EXPECT_FALSE(request.options.articleDescription);
    }
    // Each dictation is followed by the progress refresh under its overlay.
    EXPECT_EQ(overlayMessages.count(UiI18n::tr(QStringLiteral("common.statistically"))) > 0, true);
}

// GIVEN the stored position in the plan book WHEN the learner continues THEN the dictation opens
// at that chapter, section and word; a section finished at its last word hands over to the next
// unfinished section, at its first word.
TEST_F(PageController, continueOpensTheStoredPosition) {
    // The cases share one store and run in this order. The case without progress has to come
    // first, because positions recorded by the later ones stay.
    const struct {
        const char* name;
        std::optional<int> section, word;  // the recorded position, none for no progress
        bool completed;
        qint64 expectedSection, expectedWord;
    } cases[] = {
        {"never practised", std::nullopt, std::nullopt, false, 0, 0},
        {"first section finished at its last word", 0, 1, true, 1, 0},
        {"inside the second section", 1, 0, false, 1, 0},
    };
    page->openPlan(plan->state().plans[0]);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder keeps its entries across the cases, so it is emptied before each start.
        requests.clear();
        if (c.section) {
            // The arguments after the book are chapter, section, word and whether the section is
            // finished. Each section has two words, so section 0, word 1, finished, is the end of
            // S1 and continues at section 1, word 0.
            ASSERT_FALSE(awaitOutcome(LearningPlanProgressStorage::recordPosition(
                                          QStringLiteral("cet4"), 0, *c.section, *c.word,
                                          c.completed))
                             .error);
        }
        // No section is given here, so start has to look up the stored position. In the third case
        // section 1, word 0 is unfinished and is opened again as it stands.
        ASSERT_FALSE(awaitOutcome(page->start(&context)).error);
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].corpusName, "cet4");
        EXPECT_EQ(requests[0].options.chapterIndex, 0);
        EXPECT_EQ(requests[0].options.testIndex, c.expectedSection);
        EXPECT_EQ(requests[0].options.wordIndex, c.expectedWord);
    }
}

TEST_F(PageController, aBookWithoutPlanOpensItsSetupInsteadOfDictation) {
    const DictationSelection selection = DictationSelection::create(
        QStringLiteral("toefl"), QStringLiteral("TOEFL"), false, 0, 0, ChapterData(), TestData());
    EXPECT_FALSE(page->canPracticeSelection(selection));
    // The call ends without an error and without a dictation. It has selected toefl and opened the
    // target stage, so the learner can make a plan first.
    ASSERT_FALSE(awaitOutcome(page->startSelectedDictation(&context, selection)).error);
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_EQ(page->stage(), PlanStage::target);
    EXPECT_EQ(plan->currentBook().id, "toefl");

    // An article-like book, and any book inside a plan stage, practise at once.
    const DictationSelection article = DictationSelection::create(
        QStringLiteral("essays"), QStringLiteral("Essays"), true, 0, 0, ChapterData(), TestData());
    // The refused start above has left the page in the target stage. Going back to the hub puts
    // the article to the same condition under which toefl was refused.
    page->go(PlanStage::hub);
    EXPECT_TRUE(page->canPracticeSelection(article));
    // The same toefl selection that was refused at the hub is accepted here, so the stage decides
    // and not the book alone.
    page->go(PlanStage::sections);
    EXPECT_TRUE(page->canPracticeSelection(selection));
}

TEST_F(PageController, guestsAreSentToTheLogin) {
    EXPECT_TRUE(page->ensureAuthenticatedUser());
    // Dropping the user while the page lives is how a sign-out reaches it. The callbacks are
    // handed over again because updateDependencies replaces them together.
    page->updateDependencies([this] { ++loginRequests; }, [](const LoginUser&) {}, std::nullopt);
    EXPECT_FALSE(page->ensureAuthenticatedUser());
    // The first check, made while signed in, must not have asked for the login, so the count is 1
    // and not 2.
    EXPECT_EQ(loginRequests, 1);
}

TEST_F(PageController, theBookSelectionShownFollowsTheAccount) {
    BookSelectionPageController books;
    books.setProcessingController(&processing);
    // From here on the page passes its user and its login request on to the selection, including
    // changes that come after the binding.
    page->bindBookSelection(&books);
    PlanBook fresh;
    fresh.id = QStringLiteral("fresh");
    books.setCatalogSource([fresh] { return QList<PlanBook>{fresh}; });
    // Signed out, a pick asks for the login; signed in again, it picks.
    page->updateDependencies([this] { ++loginRequests; }, [](const LoginUser&) {}, std::nullopt);
    // The pick is dropped and not remembered: after the sign-in the learner has to choose the book
    // again.
    books.toggleBook(nullptr, QStringLiteral("fresh"));
    EXPECT_EQ(loginRequests, 1);
    EXPECT_TRUE(books.selectedBookIds().isEmpty());
    page->updateDependencies([this] { ++loginRequests; }, [](const LoginUser&) {}, signedIn());
    books.toggleBook(nullptr, QStringLiteral("fresh"));
    EXPECT_EQ(books.selectedBookIds(), QStringList{QStringLiteral("fresh")});
    // The count is still 1, so the second pick did not ask for the login again.
    EXPECT_EQ(loginRequests, 1);
}

TEST_F(PageController, disposedControllerStaysQuiet) {
    QSignalSpy changes(page.get(), &LearningPlanPageController::changed);
    page->dispose();
    // The plan controller still notifies after the page has ended. Its signal comes in a later
    // turn of the event loop, which is why events are processed before the count is checked.
    plan->notifyListeners();
    page->go(PlanStage::target);
    QCoreApplication::processEvents();
    EXPECT_EQ(changes.count(), 0);
    // The page was only lent the plan controller, so disposing the page must leave it running.
    EXPECT_FALSE(plan->disposed());
}

// GIVEN a signed-in account WHEN the page controller is made THEN the book index is warmed up
// for it; a change to another account warms up again, signing out does not.
TEST_F(PageController, warmsUpTheBookIndexForItsAccountAndForEachNewOne) {
    // This first fetch was started by the page controller made in SetUp and needs the event loop
    // to run.
    ASSERT_TRUE(QTest::qWaitFor([this] { return bookListFetches == 1; }, 2000));
    LoginUser other;
    other.email = QStringLiteral("other@example.com");
    page->updateDependencies([] {}, [](const LoginUser&) {}, other);
    ASSERT_TRUE(QTest::qWaitFor([this] { return bookListFetches == 2; }, 2000));
    // Signing out also changes the user, but there is no account to warm up for.
    page->updateDependencies([] {}, [](const LoginUser&) {}, std::nullopt);
    // A missing fetch gives no condition to wait for, so a short fixed wait leaves an unwanted one
    // time to show up.
    QTest::qWait(50);
    EXPECT_EQ(bookListFetches, 2);
}

// GIVEN a stored dictation font scale beyond the range WHEN the first plan page controller is
// made THEN the app's font sizes take the scale clamped to 1.25. The load runs once per process,
// and CTest runs each case in a process of its own.
TEST(PlanPageFontScale, theFirstControllerLoadsTheStoredScaleClamped) {
    // This case does without the PageController fixture, whose SetUp makes a page controller and
    // would use up the one load before the scale is stored.
    testing::PracticeAccountFixture account{"plan@example.com"};
    ASSERT_TRUE(appPreferenceStore().setDouble(
        QLatin1String(DictationTypographyController::kFontScalePreferenceKey), 2.0));
    // The scale starts at 1.0, so a later 1.25 can only come from the stored 2.0 after clamping.
    AppFontSizes::updateScale(1.0);
    testing::FakeTimers timers;
    AppProcessingController processing{std::make_shared<testing::NoFrames>(), timers.timers()};
    // Neither a plan controller nor a user is given, so the font scale must load without them.
    LearningPlanPageController page([] {}, [](const LoginUser&) {}, nullptr, std::nullopt);
    page.setProcessingController(&processing);
    // 1.25 has an exact binary form, so comparing the scale for equality is sound here.
    EXPECT_TRUE(QTest::qWaitFor([] { return AppFontSizes::scale() == 1.25; }, 2000))
        << AppFontSizes::scale();
    page.dispose();
    // The scale belongs to the whole application, so it is set back to 1.0 for whatever runs after
    // this case in the same process.
    AppFontSizes::updateScale(1.0);
}

}  // namespace
}  // namespace corvanta
