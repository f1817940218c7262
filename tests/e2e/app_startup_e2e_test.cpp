// The module's entry, run in this process against the stand-in backend on the offscreen
// platform: a cold start routes from "/loading" to the login, or home with a stored login.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSslCertificate>
#include <QTest>

#include <gtest/gtest.h>

#include "devserver_fixture.h"
#include "engine.h"
#include "l10n/uii18n.h"
#include "memory_preference_store.h"
#include "memory_secure_store.h"
#include "qml_test_helpers.h"
#include "services/auth/app_secure_store.h"
#include "services/auth/auth_session_controller.h"
#include "services/auth/login_storage.h"
#include "services/backend/backend_api.h"
#include "services/backend/corvanta_authorization.h"
#include "services/device_management/device_management_client.h"
#include "services/network/wire_network_client.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/storage/app_preferences.h"
#include "task_outcome.h"
#include "toast_texts.h"
#include "theme_controller.h"
#include "router/app_router.h"
#include "services/auth/practice_data_sync_interface.h"
#include "widgets/app_dialogs.h"
#include "widgets/app_processing_controller.h"

extern "C" int velo_module_main(velo::Engine* engine, int argc, const char* const* argv);

namespace corvanta {
namespace {

using test::awaitOutcome;

BackendApi* newBackendApi(const testing::DevServer& server) {
    auto* network = new WireNetworkClient(QSslCertificate::fromPath(server.caFile()), nullptr);
    return new BackendApi(new BackendHttpClient(network, BackendCrypto(), server.baseUrl()));
}

class AppStartupEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
        server.exportAppEnvironment();
        auto secure = std::make_unique<MemorySecureStore>();
        secureStore = secure.get();
        installAppSecureStore(std::move(secure));
        auto preferences = std::make_unique<MemoryPreferenceStore>();
        preferenceStore = preferences.get();
        installAppPreferenceStore(std::move(preferences));
    }

    // A finished earlier login kept in the application's stores, this device registered.
    void givenStoredLogin(const QString& email) {
        std::unique_ptr<BackendApi> api(newBackendApi(server));
        const qsizetype seen = server.outputLines().size();
        ASSERT_FALSE(awaitOutcome(api->requestVerifyCode(email, QStringLiteral("en"))).error);
        const QString code = server.lastLoginCode(email, seen);
        auto login = awaitOutcome(api->emailLogin(email, code));
        ASSERT_FALSE(login.error);
        ASSERT_TRUE(login.value);
        api->dispose();
        LoginStorage storage(*secureStore, *preferenceStore);
        ASSERT_FALSE(awaitOutcome(storage.saveLogin(true, QStringLiteral("email_login"),
                                                    *login.value)).error);
        storage.saveAgreementConsent(AgreementConsentRecord::acceptNow(login.value->email));
        DeviceManagementClient device(newBackendApi(server), *secureStore, *preferenceStore,
                                      [] { return QDateTime::currentDateTimeUtc(); });
        ASSERT_FALSE(awaitOutcome(device.registerLogin(*login.value,
                                                       QStringLiteral("email_login"))).error);
        clearCorvantaAuthorization();
    }

    // Starts the module in a window and follows the router until it settles on `target`.
    QStringList startAndFollowTo(const QString& target, const QString& screenshot) {
        window = std::make_unique<QQuickWindow>();
        window->resize(1000, 700);
        engine = std::make_unique<velo::Engine>(velo::Project(QDir::tempPath()), window.get());
        EXPECT_EQ(velo_module_main(engine.get(), 0, nullptr), 0);
        window->show();
        // The root view takes the first frame's place.
        QQuickItem* root = nullptr;
        QTest::qWaitFor(
            [&] {
                root = testing::findItem(window->contentItem(), "corvanta-root-view");
                return root != nullptr;
            },
            10000);
        EXPECT_TRUE(root);
        if (!root) {
            return {};
        }
        QObject* controller = root->property("routerController").value<QObject*>();
        QObject* router = controller ? controller->property("router").value<QObject*>() : nullptr;
        EXPECT_TRUE(router);
        if (!router) {
            return {};
        }
        QStringList locations{router->property("location").toString()};
        testing::waitForFrame(*window, 1000);
        window->grabWindow().save(QStringLiteral("app_startup_loading.png"));
        QObject::connect(router, SIGNAL(locationChanged()), window.get(), SLOT(update()));
        for (int i = 0; i < 600; ++i) {
            testing::waitForFrame(*window, 100);
            const QString location = router->property("location").toString();
            if (location != locations.last()) {
                locations << location;
            }
            if (location == target && controller->property("startupFinished").toBool()) {
                break;
            }
        }
        for (int i = 0; i < 5; ++i) {
            testing::waitForFrame(*window, 100);
        }
        window->grabWindow().save(screenshot);
        return locations;
    }

    QObject* currentRouter() const {
        auto* root = testing::findItem(window->contentItem(), "corvanta-root-view");
        QObject* controller = root ? root->property("routerController").value<QObject*>() : nullptr;
        return controller ? controller->property("router").value<QObject*>() : nullptr;
    }

    void TearDown() override {
        engine.reset();
        window.reset();
        clearCorvantaAuthorization();
    }

    testing::DevServer server;
    MemorySecureStore* secureStore = nullptr;
    MemoryPreferenceStore* preferenceStore = nullptr;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<velo::Engine> engine;
};

// Without a stored login the visitor lands on the tools home, which the guest whitelist allows;
// abandoning the session from there (the banner's "sign in again") leads to the login.
TEST_F(AppStartupEndToEnd, freshStartGoesFromLoadingToTheVisitorHomeAndThenToLogin) {
    const QStringList locations =
        startAndFollowTo(QStringLiteral("/"), QStringLiteral("app_startup_fresh_home.png"));
    ASSERT_FALSE(locations.isEmpty());
    EXPECT_EQ(locations.first(), QStringLiteral("/loading"));
    EXPECT_EQ(locations.last(), QStringLiteral("/")) << locations.join(" -> ").toStdString();
    EXPECT_FALSE(AuthSessionController::instance()->isAuthenticated());

    ASSERT_FALSE(awaitOutcome(AuthSessionController::instance()->returnToLogin()).error);
    QObject* router = AuthSessionController::instance() ? currentRouter() : nullptr;
    ASSERT_TRUE(router);
    for (int i = 0; i < 50 && router->property("location").toString() != "/login"; ++i) {
        testing::waitForFrame(*window, 100);
    }
    EXPECT_EQ(router->property("location").toString(), QStringLiteral("/login"));
    for (int i = 0; i < 5; ++i) {
        testing::waitForFrame(*window, 100);
    }
    window->grabWindow().save(QStringLiteral("app_startup_fresh_login.png"));
}

TEST_F(AppStartupEndToEnd, storedLoginGoesFromLoadingToHome) {
    givenStoredLogin(QStringLiteral("e2e.start@example.com"));
    const QStringList locations =
        startAndFollowTo(QStringLiteral("/"), QStringLiteral("app_startup_stored_home.png"));
    ASSERT_FALSE(locations.isEmpty());
    EXPECT_EQ(locations.first(), QStringLiteral("/loading"));
    EXPECT_EQ(locations.last(), QStringLiteral("/")) << locations.join(" -> ").toStdString();
    ASSERT_TRUE(AuthSessionController::instance());
    EXPECT_EQ(AuthSessionController::instance()->currentEmail(),
              QStringLiteral("e2e.start@example.com"));
}

// A statistics record of 200 000 days: the start reads it like any other and reaches home
// within the harness's bound (reading each key once walked all the keys before it: 66 s).
TEST_F(AppStartupEndToEnd, aStatisticsRecordOf200000DaysStartsToHome) {
    const QString email = QStringLiteral("e2e.statistics@example.com");
    givenStoredLogin(email);
    PracticeDataStorage::bindAccount(email);
    Json days = Json::object();
    for (int i = 0; i < 200000; ++i) {
        days["1" + std::to_string(1000000 + i)] = {{"practice_attempts", 1}};
    }
    const Json statistics = {{"version", 3},
                             {"initialized", true},
                             {"corpora", {{"other", std::move(days)}}}};
    ASSERT_TRUE(awaitOutcome(PracticeDataStorage().saveField(
                                 QStringLiteral("learning_statistics"), statistics, false))
                    .value.value_or(false));
    awaitOutcome(PracticeDataStorage::whenWritesIdle());
    PracticeDataStorage::bindAccount(std::nullopt);
    PracticeDataStorage::clearMemoryCacheOnly();

    const QStringList locations = startAndFollowTo(
        QStringLiteral("/"), QStringLiteral("app_startup_statistics_200000_days.png"));

    ASSERT_FALSE(locations.isEmpty());
    EXPECT_EQ(locations.last(), QStringLiteral("/")) << locations.join(" -> ").toStdString();
    QObject* root = testing::findItem(window->contentItem(), "corvanta-root-view");
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->property("routerController").value<QObject*>()->property("startupFinished")
                    .toBool());
}

// A preference file damaged while the program was closed (one member nested far too deep) is
// moved aside before the window exists; the start goes on and the learner is told on screen.
TEST_F(AppStartupEndToEnd, aDamagedPreferenceFileIsMovedAsideAndShownOnScreen) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("preferences.json"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"route\": " + QByteArray(200000, '[') + QByteArray(200000, ']') + "}");
    }
    installAppPreferenceStore(openAppPreferenceFile(path));
    testing::clearToasts();

    window = std::make_unique<QQuickWindow>();
    window->resize(1000, 700);
    engine = std::make_unique<velo::Engine>(velo::Project(QDir::tempPath()), window.get());
    ASSERT_EQ(velo_module_main(engine.get(), 0, nullptr), 0);
    window->show();
    // The message waits for the loading page to go, which would cover it.
    // Read each time: the start may switch the interface language meanwhile.
    const auto message = [] { return UiI18n::tr(QStringLiteral("storage.preferences.damagedReset")); };
    EXPECT_FALSE(testing::toastTexts().contains(message()));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return testing::findItem(window->contentItem(), "corvanta-root-view") != nullptr; },
        10000));
    QObject* controller = testing::findItem(window->contentItem(), "corvanta-root-view")
                              ->property("routerController")
                              .value<QObject*>();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            window->update();
            return controller->property("startupFinished").toBool() &&
                   testing::toastTexts().contains(message());
        },
        60000))
        << testing::toastTexts().toStdString();
    EXPECT_EQ(currentRouter()->property("location").toString(), QStringLiteral("/"));
    // Drawn on the page the start ended on.
    QQuickItem* stack = testing::findItem(window->contentItem(), "app-toast-stack");
    ASSERT_TRUE(stack);
    EXPECT_TRUE(QTest::qWaitFor([&] { return stack->isVisible() && stack->height() > 0; }, 5000));
    testing::waitForFrame(*window, 1200);
    window->grabWindow().save(QStringLiteral("app_startup_damaged_preferences.png"));
    EXPECT_EQ(QDir(folder.path())
                  .entryList({QStringLiteral("preferences.json.damaged-*")}, QDir::Files)
                  .size(),
              1);
}

// Settings that touch every screen re-evaluate bindings in place: the routed view and the page
// on show are the same items afterwards, and a dark mode recolours that page.
TEST_F(AppStartupEndToEnd, themeChangesRecolourTheShownPageInPlace) {
    startAndFollowTo(QStringLiteral("/"), QStringLiteral("app_startup_theme_light.png"));
    QObject* router = currentRouter();
    ASSERT_TRUE(router);
    const auto named = [&](const char* name) {
        return QPointer<QQuickItem>(testing::findItem(window->contentItem(), name));
    };
    const QPointer<QQuickItem> routedView = named("app-routed-view");
    const QPointer<QQuickItem> page = named("main-page");
    ASSERT_TRUE(routedView);
    ASSERT_TRUE(page);
    const QImage light = window->grabWindow();

    ThemeController::instance()->setScale(1.1);
    ThemeController::instance()->setPrimaryColor(QColor(0xFF10B981));
    ThemeController::instance()->setThemeMode(ThemeController::ThemeMode::Dark);
    for (int i = 0; i < 5; ++i) {
        testing::waitForFrame(*window, 100);
    }
    const QImage dark = window->grabWindow();
    dark.save(QStringLiteral("app_startup_theme_dark.png"));

    EXPECT_EQ(named("app-routed-view"), routedView);
    EXPECT_EQ(named("main-page"), page);
    EXPECT_TRUE(page);
    EXPECT_EQ(currentRouter(), router);
    EXPECT_EQ(router->property("location").toString(), QStringLiteral("/"));
    ASSERT_EQ(dark.size(), light.size());
    qsizetype changed = 0;
    for (int y = 0; y < light.height(); y += 4) {
        for (int x = 0; x < light.width(); x += 4) {
            changed += light.pixel(x, y) != dark.pixel(x, y) ? 1 : 0;
        }
    }
    const qsizetype sampled = qsizetype(light.width() / 4) * (light.height() / 4);
    EXPECT_GT(changed, sampled / 3) << changed << " of " << sampled;
}

// A practice-data sync before home that always fails, as a broken cloud would.
class FailingSync final : public PracticeDataSyncService {
public:
    QCoro::Task<PracticeDataSyncResult> syncBeforeHome(LoginUser) override {
        throw std::runtime_error("cloud unavailable");
        co_return {};
    }
    QCoro::Task<PracticeDataSyncResult> syncAfterResume(LoginUser) override { co_return {}; }
    void dispose() override {}
};

class IdleCoordinator final : public PracticeDataSyncCoordinator {
public:
    void setUser(const std::optional<LoginUser>&) override {}
    QCoro::Task<> waitForIdle() override { co_return; }
    void dispose() override {}
};

class FailingSyncFactory final : public PracticeDataSyncFactory {
public:
    std::unique_ptr<PracticeDataSyncService> createService(CloudFileSelector) override {
        return std::make_unique<FailingSync>();
    }
    std::unique_ptr<PracticeDataSyncCoordinator> createCoordinator(
        PracticeDataSyncCoordinator::IdleWait) override {
        return std::make_unique<IdleCoordinator>();
    }
};

class ShellWiringEndToEnd : public AppStartupEndToEnd {
protected:
    // Signed in on the tools home, then on the history page its feature module opens over it.
    AppRouter* givenPushedPage() {
        const QString location = QStringLiteral("/home/history");
        givenStoredLogin(QStringLiteral("e2e.shell@example.com"));
        startAndFollowTo(QStringLiteral("/"), QStringLiteral("shell_wiring_home.png"));
        auto* router = qobject_cast<AppRouter*>(currentRouter());
        if (!router) {
            ADD_FAILURE() << "no router";
            return nullptr;
        }
        // A tap while the home still lays out is lost: tapped until the page opens.
        tapUntil(QStringLiteral("tools-feature-module-more-history"),
                 [&] { return router->location() == location; });
        EXPECT_EQ(router->location(), location);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return pageHost(location) != nullptr; }, 3000));
        testing::waitForFrame(*window, 500);
        return router;
    }

    // Taps the shown item `name` until `done`; false when it never shows.
    bool tapUntil(const QString& name, const std::function<bool()>& done) {
        for (int attempt = 0; attempt < 5 && !done(); ++attempt) {
            QQuickItem* target = nullptr;
            QTest::qWaitFor(
                [&] {
                    window->update();
                    target = testing::findItem(window->contentItem(), name);
                    return target && target->isVisible() && target->width() > 0;
                },
                10000);
            if (!target) {
                ADD_FAILURE() << name.toStdString() << " never shows";
                return false;
            }
            testing::waitForFrame(*window, 300);
            testing::clickCentre(window.get(), target);
            QTest::qWaitFor(done, 3000);
        }
        return done();
    }

    QQuickItem* pageHost(const QString& location) const {
        return testing::findItem(window->contentItem(), "app-route-page:" + location);
    }

    bool barrierShown() const {
        QQuickItem* barrier = testing::findItem(window->contentItem(), "global-processing-barrier");
        return barrier && barrier->isVisible();
    }
};

// GIVEN a page-bound blocking task and an older one that crosses routes
// WHEN the learner navigates back
// THEN the page-bound task is cancelled and the crossing one is shown again
TEST_F(ShellWiringEndToEnd, navigatingAwayEndsThePageBoundBlockingTask) {
    AppRouter* router = givenPushedPage();
    ASSERT_TRUE(router);
    AppProcessingController* processing = AppProcessingController::instance();
    AppProcessingOptions crossing;
    crossing.blocksInteraction = true;
    crossing.crossesRoutes = true;
    const AppProcessingTaskPtr lasting = processing->show(QStringLiteral("导出中"), crossing);
    bool cancelled = false;
    AppProcessingOptions pageBound;
    pageBound.blocksInteraction = true;
    pageBound.onCancel = [&] { cancelled = true; };
    const AppProcessingTaskPtr task = processing->show(QStringLiteral("保存中"), pageBound);
    ASSERT_TRUE(QTest::qWaitFor([&] { return barrierShown(); }, 3000));
    QQuickItem* card = testing::findItem(window->contentItem(), "global-processing-card");
    ASSERT_TRUE(card);
    EXPECT_TRUE(QTest::qWaitFor([&] { return card->opacity() >= 1.0; }, 3000));
    testing::waitForFrame(*window, 500);
    window->grabWindow().save(QStringLiteral("shell_wiring_blocking_task.png"));

    // The blocking overlay takes every tap, so no click leaves the page: the router pops it.
    router->pop();

    ASSERT_TRUE(QTest::qWaitFor([&] { return router->location() == "/"; }, 3000));
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(task->isCancelled());
    EXPECT_FALSE(lasting->isClosed());
    EXPECT_EQ(processing->message(), QStringLiteral("导出中"));
    EXPECT_TRUE(barrierShown());
    lasting->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !barrierShown(); }, 3000));
    window->grabWindow().save(QStringLiteral("shell_wiring_after_navigation.png"));
}

// GIVEN a confirm dialog opened from a pushed page
// WHEN the page is popped under it
// THEN the dialog closes by itself and answers "not confirmed"
TEST_F(ShellWiringEndToEnd, poppingAPageClosesTheConfirmDialogItOpened) {
    AppRouter* router = givenPushedPage();
    ASSERT_TRUE(router);
    QQuickItem* page = pageHost(QStringLiteral("/home/history"));
    ASSERT_TRUE(page);
    std::optional<bool> answer;
    auto pending = showAppConfirm(page, QStringLiteral("删除"), QStringLiteral("确定删除？"),
                                  QStringLiteral("确定"));
    pending.then([&](bool value) { answer = value; });
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return testing::findItem(window->contentItem(), "app-confirm-confirm"); }, 3000));
    testing::waitForFrame(*window, 500);
    window->grabWindow().save(QStringLiteral("shell_wiring_confirm_open.png"));

    // The modal dialog takes every tap, so no click leaves the page: the router pops it.
    router->pop();

    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
    EXPECT_FALSE(*answer);
    EXPECT_EQ(router->location(), QStringLiteral("/"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QQuickItem* button = testing::findItem(window->contentItem(), "app-confirm-confirm");
            return !button || !button->isVisible();
        },
        3000));
    window->grabWindow().save(QStringLiteral("shell_wiring_confirm_closed.png"));
}

// GIVEN a stored login whose practice-data sync before home fails
// WHEN the application starts
// THEN "/loading" stays with the retry text, and a tap on it returns to the login
TEST_F(ShellWiringEndToEnd, failedAccountDataSyncKeepsTheLoadingPageWithTheRetryText) {
    givenStoredLogin(QStringLiteral("e2e.sync@example.com"));
    PracticeDataSyncFactory::install(std::make_shared<FailingSyncFactory>());
    startAndFollowTo(QStringLiteral("/loading"), QStringLiteral("shell_wiring_sync_failed.png"));
    AuthSessionController* session = AuthSessionController::instance();
    ASSERT_TRUE(session);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->practiceDataSyncFailed(); }, 10000));
    auto* router = qobject_cast<AppRouter*>(currentRouter());
    ASSERT_TRUE(router);
    EXPECT_EQ(router->location(), QStringLiteral("/loading"));
    QQuickItem* splash = testing::findItem(window->contentItem(), "app-startup-loading-splash");
    ASSERT_TRUE(splash);
    const QString retry = AuthSessionController::accountDataSyncRetryMessage();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return splash->property("messages").toStringList().contains(retry); }, 5000))
        << splash->property("messages").toStringList().join("|").toStdString();
    testing::waitForFrame(*window, 500);
    window->grabWindow().save(QStringLiteral("shell_wiring_sync_retry_text.png"));

    QQuickItem* page = testing::findItem(window->contentItem(), "app-startup-loading-page");
    ASSERT_TRUE(page);
    testing::clickCentre(window.get(), page);

    EXPECT_TRUE(QTest::qWaitFor([&] { return router->location() == "/login"; }, 5000))
        << router->location().toStdString();
    PracticeDataSyncFactory::install(nullptr);
}

}  // namespace
}  // namespace corvanta
