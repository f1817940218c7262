/*
 * Drives the dictation route page's state object without QML and checks which view it chooses,
 * which request it holds and where leaving takes the router. A request arrives in the route's
 * "extra" value, or is restored from storage when that value is null; the page attaches it, has
 * the store retain and write it, and builds a configuration from it. The request store, router and
 * session controller are the real classes, while storage is an in-memory counter and time comes
 * from fake timers. Tests normally sign in, call givenPage(), read what is settled at once and use
 * waitFor() for the rest.
 */
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "fake_timers.h"
#include "no_frames.h"
#include "pages/dictation/route_page/dictation_route_page_state.h"
#include "pages/dictation/wrong_words_summary/dictation_wrong_words_controller.h"
#include "router/app_router.h"
#include "router/dictation_route_request.h"
#include "router/dictation_route_request_store.h"
#include "services/auth/auth_session_controller.h"
#include "services/pdf_word_book/pdf_word_book_page_opener.h"
#include "task_outcome.h"
#include "widgets/app_processing_controller.h"

namespace corvanta {
namespace {

using View = DictationRoutePageState::View;

// The stored copy of the request, counting what reaches it.
class CountingStorage : public DictationRouteRequestStorage {
public:
    // Counted as soon as it is called, since a QCoro task starts running at the call. None of the
    // three operations suspends, so each has finished when its call returns.
    QCoro::Task<std::optional<QString>> read() override {
        ++reads;
        co_return stored;
    }
    // The text is taken by value, so the coroutine holds its own copy.
    QCoro::Task<> write(QString text) override {
        ++writes;
        stored = text;
        co_return;
    }
    // Counts the call even when nothing is stored, so a repeated clear would be noticed.
    QCoro::Task<> clear() override {
        ++clears;
        stored.reset();
        co_return;
    }
    // Tests also set this directly, to plant a request that the store did not write itself.
    std::optional<QString> stored;
    int reads = 0;
    int writes = 0;
    int clears = 0;
};

// The label is the corpus name in capitals, "book" giving "BOOK". Passing nullopt leaves the
// chapter out, but the test index stays 0 unless the caller resets it.
DictationRouteRequest requestFor(const QString& corpus, std::optional<qint64> chapter = 1) {
    DictationRouteRequest request;
    request.corpusName = corpus;
    request.corpusLabel = corpus.toUpper();
    request.chapterIndex = chapter;
    request.testIndex = 0;
    return request;
}

// Uses the request's own JSON form, both to plant a stored request and to compare with what the
// store wrote.
QString storedText(const DictationRouteRequest& request) {
    return QString::fromStdString(request.toJson().dump());
}

// The route page on the real request store (over a counting storage), the real router and the
// real session controller; the overlay draws no frames.
class RoutePage : public ::testing::Test {
protected:
    // The store is built over the same storage object the test keeps, so its counters can be read
    // from outside. The router takes a raw pointer to the session controller, which therefore has
    // to exist first.
    void SetUp() override {
        storage = std::make_shared<CountingStorage>();
        store = std::make_unique<DictationRouteRequestStore>(storage);
        overlay = std::make_unique<AppProcessingController>(std::make_shared<testing::NoFrames>(),
                                                            timers.timers());
        auth = std::make_unique<AuthSessionController>();
        router = std::make_unique<AppRouter>(auth.get(), QStringLiteral("/"));
    }

    // The page holds raw pointers to the other members, so it is destroyed before them; then
    // events that are still queued get to run while those members exist.
    void TearDown() override {
        page.reset();
        QCoreApplication::processEvents();
    }

    // May be called before or after givenPage(); calling it afterwards tests how an open page
    // reacts to a sign-in.
    void givenSignedIn() {
        LoginUser user;
        user.email = QStringLiteral("ann@example.com");
        auth->updateUser(user);
    }

    // The page as the router builds it for an entry with `extra`.
    void givenPage(const QVariant& extra, const QString& location = QStringLiteral("/dictation")) {
        page = std::make_unique<DictationRoutePageState>();
        page->setStore(store.get());
        page->setProcessing(overlay.get());
        page->setRouter(router.get());
        page->setAuthSession(auth.get());
        // Comes last, once the collaborators are set, because the page chooses its view from the
        // route state and tests read that view straight away.
        page->setRouteState(
            {{QStringLiteral("extra"), extra}, {QStringLiteral("location"), location}});
    }

    // Polls for up to `ms` of real time and moves the fake timers on by 50 ms before each check,
    // so work waiting on a fake timer can finish. The condition is evaluated many times and should
    // have no side effects.
    bool waitFor(const std::function<bool()>& done, int ms = 5000) {
        return QTest::qWaitFor(
            [&] {
                timers.advance(50);
                return done();
            },
            ms);
    }

    // Declared in order of dependence: destruction runs backwards, from the page to the timers
    // that the overlay uses.
    testing::FakeTimers timers;
    std::shared_ptr<CountingStorage> storage;
    std::unique_ptr<DictationRouteRequestStore> store;
    std::unique_ptr<AppProcessingController> overlay;
    std::unique_ptr<AuthSessionController> auth;
    std::unique_ptr<AppRouter> router;
    std::unique_ptr<DictationRoutePageState> page;
};

TEST_F(RoutePage, withoutAnObjectTheStoredRequestIsRestoredBehindTheRestoringPage) {
    // GIVEN a request stored before the login the dictation sent the learner to
    givenSignedIn();
    const DictationRouteRequest stored = requestFor(QStringLiteral("book"));
    // Planted behind the store's back, so the page can get it only through a read.
    storage->stored = storedText(stored);
    // WHEN "/dictation" is reached with no accompanying object
    givenPage(QVariant());
    // THEN the restoring page shows, then the page for the stored request
    EXPECT_EQ(page->view(), View::Restoring);
    ASSERT_TRUE(waitFor([&] { return page->view() != View::Restoring; }));
    EXPECT_EQ(page->view(), View::Page);
    EXPECT_EQ(page->attachedRequest(), stored);
    EXPECT_EQ(page->configuration().section.corpusName, QStringLiteral("book"));
    // A restored request is retained just like one that came with the route.
    EXPECT_EQ(store->holderCount(), 1);
}

TEST_F(RoutePage, nothingOrSomethingUnreadableStoredGivesTheMissingView) {
    givenSignedIn();
    // The second text is valid JSON, but its corpus name is a number, so it parses and still is no
    // request.
    for (const std::optional<QString>& stored :
         {std::optional<QString>(), std::optional<QString>(QStringLiteral("{\"corpusName\":7}"))}) {
        storage->stored = stored;
        // A new store for each round, so the second cannot reuse anything the first one kept.
        store = std::make_unique<DictationRouteRequestStore>(storage);
        givenPage(QVariant());
        ASSERT_TRUE(waitFor([&] { return page->view() != View::Restoring; }));
        EXPECT_EQ(page->view(), View::Missing) << stored.value_or("none").toStdString();
        EXPECT_FALSE(page->attachedRequest());
    }
}

TEST_F(RoutePage, anObjectThatIsNoRequestShowsTheMissingViewWithoutReadingTheStore) {
    givenSignedIn();
    // A readable request is stored on purpose: falling back to it would give another view than
    // Missing.
    storage->stored = storedText(requestFor(QStringLiteral("book")));
    givenPage(QVariant(QStringLiteral("not a request")));
    EXPECT_EQ(page->view(), View::Missing);
    // Lets a queued read happen before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(storage->reads, 0);
}

TEST_F(RoutePage, aRequestWithoutALearnerIsKeptAndWrittenWhileTheFilesArePrepared) {
    // GIVEN no learner signed in
    const DictationRouteRequest request = requestFor(QStringLiteral("book"));
    // WHEN the page gets a request
    givenPage(request.toVariant());
    // THEN it is attached, retained and written, behind the preparing page
    EXPECT_EQ(page->view(), View::PreparingFiles);
    // The request is retained at once, while its write is waited for below.
    EXPECT_EQ(store->holderCount(), 1);
    ASSERT_TRUE(waitFor([&] { return storage->writes == 1; }));
    EXPECT_EQ(storage->stored, storedText(request));
    // AND the page follows as soon as a learner signs in
    givenSignedIn();
    // Checked without waiting: the change of user alone must switch the view.
    EXPECT_EQ(page->view(), View::Page);
    EXPECT_EQ(page->configuration().user->email, QStringLiteral("ann@example.com"));
}

TEST_F(RoutePage, aNewRequestReleasesTheOldOneAndRebuildsTheConfiguration) {
    givenSignedIn();
    givenPage(requestFor(QStringLiteral("first")).toVariant());
    ASSERT_TRUE(waitFor([&] { return storage->writes == 1; }));
    // Kept to show that the new request raises the revision; the exact step is not fixed by the
    // test.
    const int revision = page->configurationRevision();
    const DictationRouteRequest second = requestFor(QStringLiteral("second"), std::nullopt);
    // The same page object gets the new route state, as opposed to a page built anew.
    page->setRouteState({{QStringLiteral("extra"), second.toVariant()},
                         {QStringLiteral("location"), QStringLiteral("/dictation")}});
    EXPECT_EQ(page->attachedRequest(), second);
    EXPECT_GT(page->configurationRevision(), revision);
    EXPECT_EQ(page->configuration().section.corpusName, QStringLiteral("second"));
    ASSERT_TRUE(waitFor([&] { return storage->writes == 2; }));
    EXPECT_EQ(storage->stored, storedText(second));
    // Both requests may be held for a moment; the count must come back to 1, with the second as
    // the current one.
    ASSERT_TRUE(waitFor([&] { return store->holderCount() == 1; }));
    EXPECT_EQ(store->current(), second);
}

TEST_F(RoutePage, aChapterOrArticleIsAnExplicitTarget) {
    givenSignedIn();
    // With neither chapter nor test index there is no explicit target. Listen-only mode reaches
    // the configuration but does not count as one.
    DictationRouteRequest request = requestFor(QStringLiteral("book"), std::nullopt);
    request.testIndex.reset();
    request.startInListenOnlyMode = true;
    givenPage(request.toVariant());
    EXPECT_FALSE(page->configuration().section.hasExplicitTarget);
    EXPECT_TRUE(page->configuration().section.startInListenOnlyMode);
    // This is the one field changed, so the article flag alone must make the target explicit.
    request.isArticle = true;
    page->setRouteState({{QStringLiteral("extra"), request.toVariant()},
                         {QStringLiteral("location"), QStringLiteral("/dictation")}});
    EXPECT_TRUE(page->configuration().section.hasExplicitTarget);
}

TEST_F(RoutePage, leavingTwiceClearsTheStoreAndPopsOnce) {
    givenSignedIn();
    const DictationRouteRequest request = requestFor(QStringLiteral("book"));
    // Pushed on top of "/", so there is a page to pop back to.
    router->push(QStringLiteral("/dictation"), request.toVariant());
    ASSERT_EQ(router->location(), QStringLiteral("/dictation"));
    givenPage(request.toVariant());
    // The write must have landed first; one arriving after the clear would store the request
    // again.
    ASSERT_TRUE(waitFor([&] { return storage->writes == 1; }));
    QSignalSpy popped(router.get(), &AppRouter::popped);
    // Two leaves are started with no wait between them. They must share one clear and one pop, and
    // both must still report true.
    auto first = test::awaitOutcome(page->leaveDictation());
    auto second = test::awaitOutcome(page->leaveDictation());
    ASSERT_TRUE(waitFor([&] { return storage->clears >= 1; }));
    EXPECT_EQ(popped.count(), 1);
    EXPECT_EQ(storage->clears, 1);
    EXPECT_FALSE(store->current());
    EXPECT_EQ(router->location(), QStringLiteral("/"));
    // An outcome without a value counts as false, so a leave that gave no result fails here.
    EXPECT_TRUE(first.value.value_or(false));
    EXPECT_TRUE(second.value.value_or(false));
}

TEST_F(RoutePage, leavingARouteThatCannotPopGoesHome) {
    givenSignedIn();
    const DictationRouteRequest request = requestFor(QStringLiteral("book"));
    // Unlike push, go leaves nothing beneath the route, which the next check confirms, so leaving
    // has to navigate to "/" instead of popping.
    router->go(QStringLiteral("/dictation"), request.toVariant());
    ASSERT_FALSE(router->canPop());
    givenPage(request.toVariant());
    const auto left = test::awaitOutcome(page->leaveDictation());
    EXPECT_TRUE(left.value.value_or(false));
    EXPECT_FALSE(store->current());
    EXPECT_TRUE(waitFor([&] { return router->location() == QStringLiteral("/"); }))
        << router->location().toStdString();
}

TEST_F(RoutePage, theMissingViewsButtonGoesHomeWhenNothingCanPop) {
    givenSignedIn();
    router->go(QStringLiteral("/dictation"));
    // A number is a valid value but no request, so the page shows Missing at once and does not try
    // to restore.
    givenPage(QVariant(7));
    ASSERT_EQ(page->view(), View::Missing);
    page->backToPreviousPage();
    EXPECT_TRUE(waitFor([&] { return router->location() == QStringLiteral("/"); }));
}

// A leave that failed is swallowed by the page but reported to the session's onLeave, and the
// next attempt runs the whole leave again.
TEST_F(RoutePage, aFailedLeaveIsReportedAndTheNextAttemptLeaves) {
    givenSignedIn();
    givenPage(requestFor(QStringLiteral("book")).toVariant());
    // Taking the router away is what makes the first leave fail.
    page->setRouter(nullptr);
    // One copy of the configuration serves both attempts, so its onLeave has to use the router the
    // page has at the time of the call.
    const DictationPageConfiguration configuration = page->configuration();
    const auto failed = test::awaitOutcome(configuration.onLeave());
    EXPECT_TRUE(failed.error);
    // The leaving state must be dropped after a failure, or the next attempt would be taken for a
    // leave already under way.
    EXPECT_FALSE(page->isLeaving());
    // The router began at "/". Moving it to the dictation route first makes the final check prove
    // that the retry really navigated.
    router->go(QStringLiteral("/dictation"), requestFor(QStringLiteral("book")).toVariant());
    page->setRouter(router.get());
    const auto retried = test::awaitOutcome(configuration.onLeave());
    EXPECT_FALSE(retried.error);
    EXPECT_TRUE(waitFor([&] { return router->location() == QStringLiteral("/"); }));
}

// GIVEN a signed-in page WHEN the summary's PDF opens through the configuration's wrong-words
// entry THEN the word book's opener gets the current section, or every chosen one, wrong words
// only in the table, under the summary's page ids.
TEST_F(RoutePage, theSummarysPdfOpensTheWordBookWithItsSections) {
    givenSignedIn();
    givenPage(requestFor(QStringLiteral("book")).toVariant());
    QStringList pageIds;
    QList<PdfWordBookOpening> openings;
    // Records each opening instead of showing a page. The lambda refers to the two local lists, so
    // it is uninstalled below before they go out of scope.
    installPdfWordBookPageOpener([&](QString pageId, PdfWordBookOpening opening) -> QCoro::Task<> {
        pageIds.append(pageId);
        openings.append(opening);
        co_return;
    });
    // The configuration carries the entry as a QVariant, so its type is checked before it is
    // unpacked.
    const QVariant entryValue = page->configuration().wrongWords;
    ASSERT_TRUE(entryValue.canConvert<DictationWrongWordsEntry>());
    const DictationWrongWordsEntry entry = entryValue.value<DictationWrongWordsEntry>();
    ASSERT_TRUE(entry.openSection && entry.openSelections);
    EXPECT_TRUE(test::awaitOutcome(entry.openSection("book", "Book", 2, 3)).value.value_or(false));
    DictationSelection first;
    first.corpusName = QStringLiteral("book");
    first.chapterIndex = 0;
    first.testIndex = 1;
    // Differs from the first in its test index alone, giving chapter 0 with tests 1 and 4.
    DictationSelection second = first;
    second.testIndex = 4;
    EXPECT_TRUE(test::awaitOutcome(entry.openSelections({first, second})).value.value_or(false));
    // An empty opener replaces the recording one, so later tests do not call into this test's
    // locals.
    installPdfWordBookPageOpener({});

    EXPECT_EQ(pageIds,
              (QStringList{"dictation-wrong-word-pdf", "dictation-wrong-words-pdf-selection"}));
    ASSERT_EQ(openings.size(), 2);
    // Chapter 2 and test 3 arrive as the single selection, and the list stays empty.
    EXPECT_EQ(openings[0].initialSelection, (PdfWordBookSelection{"book", 2, 3}));
    EXPECT_TRUE(openings[0].initialSelections.isEmpty());
    // With several sections the first chosen one is also the initial selection, and the list holds
    // both in the order given.
    EXPECT_EQ(openings[1].initialSelection, (PdfWordBookSelection{"book", 0, 1}));
    EXPECT_EQ(openings[1].initialSelections,
              (QList<PdfWordBookSelection>{{"book", 0, 1}, {"book", 0, 4}}));
    for (const PdfWordBookOpening& opening : openings) {
        EXPECT_TRUE(opening.wrongOnly);
        EXPECT_TRUE(opening.user.has_value());
        EXPECT_EQ(opening.layout, PdfWordBookLayout::dictationTable);
    }
}

TEST_F(RoutePage, theWrongWordsPdfOfNoSelectionsOpensNothing) {
    givenSignedIn();
    givenPage(requestFor(QStringLiteral("book")).toVariant());
    const QString before = router->location();
    // An empty choice is no error: the call ends normally and the router stays where it was.
    const auto opened = test::awaitOutcome(page->openWrongWordsPdfSelections({}));
    EXPECT_FALSE(opened.error);
    EXPECT_EQ(router->location(), before);
}

}  // namespace
}  // namespace corvanta
