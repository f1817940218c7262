// The module's entry, run in this process against the stand-in backend on the offscreen
// platform: a cold start routes from "/loading" to the login, or home with a stored login.
#include <QDir>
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
#include "services/storage/app_preferences.h"
#include "task_outcome.h"
#include "theme_controller.h"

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
        auto* root = testing::findItem(window->contentItem(), "corvanta-root-view");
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

// The routed view is built anew for settings that touch every screen, never for the text scale;
// the router, and so the location, survives every rebuild.
TEST_F(AppStartupEndToEnd, rootViewRebuildsForThemeChoicesButNotForTheTextScale) {
    startAndFollowTo(QStringLiteral("/"), QStringLiteral("app_startup_rebuild.png"));
    QObject* router = currentRouter();
    ASSERT_TRUE(router);
    const auto routedView = [&] {
        return QPointer<QQuickItem>(testing::findItem(window->contentItem(), "app-routed-view"));
    };
    // Texts that finish loading after the first route rebuild the view once more: start from a
    // view that stays once the remote catalogues are in.
    ASSERT_TRUE(QTest::qWaitFor([] { return UiI18n::activeRemoteSyncs().isEmpty(); }, 15000));
    QPointer<QQuickItem> before = routedView();
    for (int i = 0; i < 20; ++i) {
        testing::waitForFrame(*window, 200);
        if (routedView() == before && before) {
            break;
        }
        before = routedView();
    }
    ASSERT_TRUE(before);

    ThemeController::instance()->setScale(1.1);
    testing::waitForFrame(*window, 200);
    EXPECT_EQ(routedView(), before);

    ThemeController::instance()->setPrimaryColor(QColor(0xFF10B981));
    testing::waitForFrame(*window, 200);
    QPointer<QQuickItem> afterColour = routedView();
    ASSERT_TRUE(afterColour);
    EXPECT_NE(afterColour.data(), before.data());
    EXPECT_TRUE(before.isNull());

    ThemeController::instance()->setThemeMode(ThemeController::ThemeMode::Dark);
    testing::waitForFrame(*window, 200);
    EXPECT_NE(routedView().data(), afterColour.data());
    EXPECT_EQ(currentRouter(), router);
    EXPECT_EQ(router->property("location").toString(), QStringLiteral("/"));
}

}  // namespace
}  // namespace corvanta
