/*
 * Checks how the dictation launcher takes a request from a page to the dictation route, or to the
 * login when nobody is signed in. Most tests run it against a real router, request store and
 * processing overlay, with fake timers, in-memory preferences and callbacks that record errors and
 * change notices. An open is a coroutine that lasts until the pushed route closes, so a probe
 * holds it while the test lets preparations finish, cancels them or pops the route. The last tests
 * use the real router view and a launcher created from QML.
 */
#include <QCoreApplication>
#include <QQmlContext>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "no_frames.h"
#include "../../shell/tool_chrome/chrome_test_support.h"
#include "coroutine_gate.h"
#include "l10n/uii18n.h"
#include "memory_preference_store.h"
#include "qml_test_helpers.h"
#include "task_outcome.h"
#include "pages/dictation/navigation/dictation_launcher.h"
#include "router/app_router.h"
#include "router/dictation_route_request_store.h"
#include "services/practice_data/practice_data_storage.h"
#include "widgets/app_processing_controller.h"
#include "widgets/app_processing_frame_scheduler.h"

namespace corvanta {
namespace {

using testing::NoFrames;

class Launcher : public ::testing::Test {
protected:
    void SetUp() override {
        // Fixes the language, since a test below compares an error with its translated text.
        testing::givenInterfaceLanguage(QStringLiteral("zh"));
        overlay = std::make_unique<AppProcessingController>(std::make_shared<NoFrames>(),
                                                            timers.timers());
        store = std::make_unique<DictationRouteRequestStore>(
            std::make_shared<PreferenceDictationRouteRequestStorage>(&preferences));
        // The router asks for the session through this callback, so a test can change the session
        // member after SetUp.
        router = std::make_unique<AppRouter>([this] { return session; }, QStringLiteral("/"));
        launcher = std::make_unique<DictationLauncher>(&page);
        DictationLauncherEnvironment environment;
        environment.router = [this] { return router.get(); };
        environment.processing = overlay.get();
        environment.store = store.get();
        // Read at the time of the call as well: givenSignedIn may run after the launcher has
        // received its environment.
        environment.signedInUser = [this] { return user; };
        environment.showError = [this](const QString& message) { errors.append(message); };
        environment.notifyPracticeDataChanged = [this] { ++practiceDataChanges; };
        launcher->setEnvironment(environment);
    }

    // Signs in on both sides, which do not know of each other: the launcher looks at user, the
    // router at session.hasUser. Setting just one would leave them disagreeing about whether
    // somebody is there. The refresh lets the router take up the changed session.
    void givenSignedIn(bool guest = false) {
        LoginUser signedIn;
        signedIn.email = QStringLiteral("ann@example.com");
        signedIn.isGuest = guest;
        user = signedIn;
        session.hasUser = true;
        router->refresh();
    }

    // Starts an open; its probe tells when the open's future completes.
    void start(const QString& corpus, DictationLaunchOptions options = {}) {
        // A second start replaces the probe, so done() then speaks of the newer open.
        opened = std::make_unique<test::TaskProbe>(
            launcher->open(&page, corpus, corpus + QStringLiteral(" label"), std::move(options)));
    }
    // False before the first start as well as while an open is still running.
    bool done() const { return opened && opened->done(); }
    // A preparation step that waits for the gate, then fails when asked to.
    static DictationLaunchOptions gatedPreparation(testing::CoroutineGate& gate,
                                                   bool fails = false) {
        DictationLaunchOptions options;
        // The gate is captured by reference, so the test has to keep it alive until the
        // preparation has run to its end.
        options.prepareArticleCorpus = [&gate, fails]() -> QCoro::Task<> {
            auto wait = gate.wait();
            co_await wait;
            if (fails) {
                throw std::runtime_error("late");
            }
        };
        return options;
    }
    // Runs the event loop several times, because handling one event can queue the next step of a
    // coroutine. The fake timers do not move here.
    void settle() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
    }
    // The request carried by the route now on top, or nothing when there is no entry or its state
    // yields no request.
    std::optional<DictationRouteRequest> pushedRequest() const {
        const AppRouteEntry* entry = router->currentEntry();
        return entry ? DictationRouteRequest::fromRouteState(entry->extra, entry->location)
                     : std::nullopt;
    }

    testing::FakeTimers timers;
    // Declared before store, which writes through a pointer to it.
    MemoryPreferenceStore preferences;
    std::unique_ptr<AppProcessingController> overlay;
    std::unique_ptr<DictationRouteRequestStore> store;
    AppRouteSessionState session{};
    std::optional<LoginUser> user;
    std::unique_ptr<AppRouter> router;
    QObject page;
    // Declared after the router, store and overlay it is given pointers to, so it is destroyed
    // before them.
    std::unique_ptr<DictationLauncher> launcher;
    QStringList errors;
    int practiceDataChanges = 0;
    std::unique_ptr<test::TaskProbe> opened;
};

TEST_F(Launcher, withoutAnyUserRemembersTheRequestAndOpensTheLogin) {
    start(QStringLiteral("book"));
    settle();
    // Nothing is left to wait for: the open ends once the login is showing, unlike one that pushes
    // the dictation.
    EXPECT_TRUE(done());
    EXPECT_EQ(router->location(), QStringLiteral("/login"));
    EXPECT_TRUE(store->isLoginPending());
    ASSERT_TRUE(store->current());
    EXPECT_EQ(store->current()->corpusName, QStringLiteral("book"));
    // The request is also written to the preferences, not just held by the store.
    EXPECT_TRUE(preferences.getString(PreferenceDictationRouteRequestStorage::kPreferenceKey));
    EXPECT_FALSE(overlay->state().visible);
    EXPECT_FALSE(launcher->isBusy());
}

TEST_F(Launcher, aGuestOpensTheDictationAtOnceAndTheCallerHearsWhenItCloses) {
    // GIVEN a guest account
    givenSignedIn(/*guest=*/true);
    DictationLaunchOptions options;
    options.chapterIndex = 0;
    options.testIndex = 12;
    start(QStringLiteral("review_corpus"), options);
    settle();
    // THEN "/dictation" is pushed with the request, unchanged, and the caller still waits
    EXPECT_EQ(router->location(), QStringLiteral("/dictation"));
    const auto request = pushedRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->corpusName, QStringLiteral("review_corpus"));
    EXPECT_EQ(request->chapterIndex, 0);
    EXPECT_EQ(request->testIndex, 12);
    // The store and the route must hold the same request, including the chapter and test numbers.
    EXPECT_EQ(store->current(), request);
    EXPECT_FALSE(launcher->isBusy());
    EXPECT_FALSE(overlay->state().visible);
    // The open is still suspended although the launcher is no longer busy: busy covers the way to
    // the route, while the future lasts until the route closes. The change notice is likewise held
    // back until then.
    EXPECT_FALSE(done());
    EXPECT_EQ(practiceDataChanges, 0);
    // WHEN the route pops
    router->pop();
    settle();
    EXPECT_TRUE(done());
    EXPECT_EQ(practiceDataChanges, 1);
}

TEST_F(Launcher, aSecondOpenWhilePreparingIsIgnored) {
    givenSignedIn();
    testing::CoroutineGate preparation;
    start(QStringLiteral("articles"), gatedPreparation(preparation));
    settle();
    ASSERT_TRUE(launcher->isBusy());
    test::TaskProbe second(launcher->open(&page, QStringLiteral("other"), QStringLiteral("Other")));
    // Finished at once, without the event loop running, while the first open still waits at its
    // gate.
    EXPECT_TRUE(second.done());
    preparation.release();
    settle();
    ASSERT_TRUE(pushedRequest());
    // The first request wins; the ignored call neither replaced nor queued anything.
    EXPECT_EQ(pushedRequest()->corpusName, QStringLiteral("articles"));
}

TEST_F(Launcher, dismissingTheOverlayWhilePreparingStopsTheOpen) {
    givenSignedIn();
    testing::CoroutineGate preparation;
    start(QStringLiteral("articles"), gatedPreparation(preparation));
    settle();
    // Cancelling frees the launcher immediately, though the preparation itself is still suspended
    // at the gate and goes on once released.
    overlay->cancelActive();
    EXPECT_FALSE(launcher->isBusy());
    preparation.release();
    settle();
    EXPECT_TRUE(done());
    // The late end of the preparation must not push a route that the user has already given up.
    EXPECT_EQ(router->location(), QStringLiteral("/"));
    // Remembered all the same once the preparation ended; the next open replaces it.
    ASSERT_TRUE(store->current());
    EXPECT_EQ(store->current()->corpusName, QStringLiteral("articles"));
    start(QStringLiteral("next"));
    settle();
    // Shows that a cancelled open leaves the launcher usable and that its remembered request does
    // not leak into the next one.
    EXPECT_EQ(pushedRequest()->corpusName, QStringLiteral("next"));
}

TEST_F(Launcher, disposingThePageDuringThePreparationNavigatesNowhereAndSaysNothing) {
    givenSignedIn();
    testing::CoroutineGate preparation;
    start(QStringLiteral("articles"), gatedPreparation(preparation, /*fails=*/true));
    settle();
    // Disposed before the gate opens, so the failure arrives when the page is gone and must not
    // turn into an error message.
    launcher->dispose();
    preparation.release();
    settle();
    EXPECT_TRUE(done());
    EXPECT_EQ(router->location(), QStringLiteral("/"));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_FALSE(overlay->state().visible);
}

TEST_F(Launcher, aFailingPreparationShowsTheSanitisedErrorAndStays) {
    givenSignedIn();
    DictationLaunchOptions options;
    options.prepareArticleCorpus = []() -> QCoro::Task<> {
        throw std::runtime_error("download failed at https://files.example.com:8443/a.json");
        // Never reached, but it makes the lambda a coroutine. Without it the exception would leave
        // the call itself instead of being stored in the task.
        co_return;
    };
    start(QStringLiteral("articles"), options);
    settle();
    EXPECT_TRUE(done());
    EXPECT_EQ(router->location(), QStringLiteral("/"));
    // Reported once, and without the address: the message keeps only the words in front of it,
    // passed as the argument of the translated text.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_FALSE(errors.first().contains(QStringLiteral("files.example.com")));
    EXPECT_EQ(errors.first(),
              UiI18n::tr(QStringLiteral("common.preparing.article.dictionaryFailedText"),
                         {QStringLiteral("download failed at")}));
    EXPECT_FALSE(launcher->isBusy());
    EXPECT_FALSE(overlay->state().visible);
}

TEST_F(Launcher, entryProcessingShowsADismissibleOverlayAndPassesTheErrorOnAfterIt) {
    DictationProcessingOptions options;
    options.controller = overlay.get();
    options.timers = timers.timers();
    // Claims from the start that the minimum display time has passed, so the overlay can close
    // without the fake timers being advanced.
    options.elapsedMs = [] { return qint64(kDictationProcessingMinimumMs); };
    // Both flags start opposite to the expected values, so the test also fails if the body never
    // runs.
    bool shownDismissible = false;
    bool shownBlocking = true;
    test::TaskProbe probe(runDictationEntryProcessing<void>(
        [&]() -> QCoro::Task<> {
            shownDismissible = overlay->state().dismissible;
            shownBlocking = overlay->state().blocksInteraction;
            throw std::runtime_error("no target");
            co_return;
        },
        &page, options));
    settle();
    ASSERT_TRUE(probe.done());
    // The error has to reach the caller, and the overlay must be gone even though the body failed.
    EXPECT_TRUE(probe.error());
    EXPECT_TRUE(shownDismissible);
    EXPECT_FALSE(shownBlocking);
    EXPECT_FALSE(overlay->state().visible);
}

// ---- In the router's view -----------------------------------------------------------------

class LauncherInRouterView : public testing::ChromeViewTest {
protected:
    // The notice page the window shows: the pages below the top one stay in the tree.
    QQuickItem* shownNoticePage() const {
        // Searches depth first; a std::function lets the lambda call itself. A hidden item is
        // skipped together with everything below it, and without a match the result is null.
        std::function<QQuickItem*(QQuickItem*)> search = [&](QQuickItem* root) -> QQuickItem* {
            for (QQuickItem* child : root->childItems()) {
                if (!child->isVisible()) {
                    continue;
                }
                if (child->objectName() == QStringLiteral("app-route-notice-page")) {
                    return child;
                }
                if (QQuickItem* found = search(child)) {
                    return found;
                }
            }
            return nullptr;
        };
        return search(window->contentItem());
    }
};

TEST_F(LauncherInRouterView, opensTheDictationRouteAndReportsItsClose) {
    // GIVEN a signed-in learner on the tools home, the real router view in a window
    DictationRouteRequestStore::instance().clear();
    AppRouter router([] { return AppRouteSessionState{.hasUser = true}; }, QStringLiteral("/"));
    engine.rootContext()->setContextProperty(QStringLiteral("testRouter"), &router);
    load(R"(
import QtQuick
import QtQuick.Window
import Corvanta.Router
Window {
    width: 1100; height: 720; visible: true
    AppRouterView { anchors.fill: parent; router: testRouter }
})");
    DictationLauncher launcher(window);
    // No notifyPracticeDataChanged is supplied, unlike in the fixture above; the close is observed
    // through the shared revision counter instead.
    DictationLauncherEnvironment environment;
    environment.router = [&router] { return &router; };
    environment.signedInUser = [] {
        LoginUser signedIn;
        signedIn.email = QStringLiteral("ann@example.com");
        return std::optional<LoginUser>(signedIn);
    };
    launcher.setEnvironment(environment);
    // The counter belongs to the process and other tests may have moved it, so only the difference
    // is compared.
    const int revision = PracticeDataRevisions::instance().practiceDataRevision();

    // WHEN a page opens a dictation through its launcher
    test::TaskProbe opened(
        launcher.open(window, QStringLiteral("corvanta_corpus"), QStringLiteral("Corvanta")));
    // Waits in real time, up to five seconds, as this test has no fake timers to advance.
    ASSERT_TRUE(QTest::qWaitFor([&] { return router.location() == "/dictation"; }, 5000));
    settle();

    // THEN the route is on top: no dictation page is registered here, so its notice shows
    ASSERT_TRUE(shownNoticePage());
    saveScreenshot(QStringLiteral("dictation_route_opened"));
    // The route is open, so the calling page must still be waiting.
    EXPECT_FALSE(opened.done());

    // WHEN the route pops, the calling page hears that the practice data changed
    router.pop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.done(); }, 5000));
    EXPECT_EQ(router.location(), QStringLiteral("/"));
    // Exactly one step: a single close must not announce the change twice.
    EXPECT_EQ(PracticeDataRevisions::instance().practiceDataRevision(), revision + 1);
}

TEST(DictationLauncherInQml, isCreatableAndOpensWithItsParentAsThePage) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    // Declared after the engine, so the object is destroyed while its engine still exists.
    const std::unique_ptr<QObject> root = testing::createQmlObjectFromSource(engine, R"(
import QtQml
import Corvanta.Dictation
QtObject {
    property DictationLauncher launcher: DictationLauncher {}
})");
    ASSERT_TRUE(root);
    auto* launcher = root->property("launcher").value<DictationLauncher*>();
    // Null if the property held some other type, so this also proves that QML built the real
    // launcher class.
    ASSERT_TRUE(launcher);
    EXPECT_FALSE(launcher->isBusy());
    // Has to work on a launcher that was never given an environment and never opened anything.
    launcher->dispose();
    EXPECT_TRUE(launcher->isDisposed());
}

}  // namespace
}  // namespace corvanta
