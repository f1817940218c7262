/*
 * Builds the session controller and the router at construction, then runs the cold start once,
 * from the event loop and not from the constructor. The session comes before the router because
 * the router is made from it. runStartup() does little work itself: it fills a set of callbacks
 * and hands them to runAppStartupSequence, which fixes their order and returns the outcome.
 * Callbacks that reach back to the controller or the session hold guarded pointers, since either
 * may be gone when they run.
 */
#include "app_router_controller.h"

#include "app_startup_sequence.h"
#include "app_update_startup.h"
#include "next_frame.h"
#include "services/utils/detached_task.h"
#include "l10n/uii18n.h"
#include "locale_controller.h"
#include "theme_controller.h"
#include "router/app_route_pages.h"
#include "router/app_router.h"
#include "secure_store.h"
#include "services/storage/app_preferences.h"
#include "services/auth/app_startup_progress.h"
#include "services/auth/auth_session_controller.h"
#include "services/backend/backend_api.h"
#include "services/device_management/device_management_client.h"
#include "services/diagnostics/crash_reporter.h"
#include "widgets/practice_data_cloud_import_dialog/practice_data_cloud_import_dialog.h"

#include <QQuickWindow>
#include <QTimer>

namespace corvanta {

namespace {

// The cloud file chooser over the root view; without a view nothing is chosen.
QCoro::Task<std::optional<PracticeDataFile>> chooseCloudFile(QPointer<QQuickWindow> window,
                                                             std::vector<PracticeDataFile> files) {
    // The chooser can be asked for long after construction. If the window was destroyed by then,
    // the QPointer reads null and the caller gets nullopt.
    if (!window || !window->contentItem()) {
        co_return std::nullopt;
    }
    co_return co_await showPracticeDataCloudImportDialog(window->contentItem(), std::move(files));
}

}  // namespace

AppRouterController::AppRouterController(QQuickWindow* window, QObject* parent) : QObject(parent) {
    // The start-up pages of the route table, unless something registered its own already.
    const auto provide = [](const QString& pattern, const char* url) {
        if (!AppRoutePages::page(pattern)) {
            AppRoutePages::registerPage(pattern, QUrl(QString::fromLatin1(url)));
        }
    };
    provide(QStringLiteral("/loading"), "qrc:/Corvanta/App/StartupLoadingRoutePage.qml");
    provide(QStringLiteral("/404"), "qrc:/Corvanta/App/NetworkUnavailableRoutePage.qml");
    provide(QStringLiteral("/login"), "qrc:/Corvanta/Login/LoginPage.qml");

    m_authSession = AuthSessionController::createInstance(
        this, [window = QPointer<QQuickWindow>(window)](std::vector<PracticeDataFile> files) {
            return chooseCloudFile(window, std::move(files));
        });
    m_router = createAppRouter(m_authSession);
    if (StartupProgressTracker* progress = StartupProgressTracker::shared()) {
        // The diagnostic shown on the loading page never carries the account's credentials.
        progress->setSecretSource([self = QPointer(this)] {
            // Read when the source is called and not copied at construction, so a cookie or token
            // gained during sign-in is included. The list is empty once the controller or its
            // session is gone.
            QStringList secrets;
            if (self && self->m_authSession) {
                if (self->m_authSession->currentUser()) {
                    secrets << self->m_authSession->currentUser()->cookie;
                }
                secrets << self->m_authSession->deviceManagementClient().knownToken();
            }
            return secrets;
        });
    }
    if (window) {
        velo::onNextFrameSwapped(window, this, [this] {
            // A turn later, so that the host's own next-frame work (taking the splash down)
            // comes first and the first frame shows without waiting for the start-up.
            QTimer::singleShot(0, this, [this] { runStartup(); });
        });
        // An idle window may draw nothing by itself; without this request the swap that begins the
        // start-up might not come.
        window->update();
    } else {
        QTimer::singleShot(0, this, [this] { runStartup(); });
    }
}

AppRouterController::~AppRouterController() {
    dispose();
}

void AppRouterController::dispose() {
    if (m_disposed) {
        return;
    }
    // Set before the teardown, so a second call returns at once and a runStartup() still queued
    // does nothing.
    m_disposed = true;
    m_router.reset();
    if (m_authSession) {
        m_authSession->dispose();
    }
}

void AppRouterController::runStartup() {
    if (m_startupStarted || m_disposed) {
        return;
    }
    // Set before the tracker is looked up: without a tracker the start-up counts as started, is
    // not tried again and never reports a finish.
    m_startupStarted = true;
    StartupProgressTracker* progress = StartupProgressTracker::shared();
    if (!progress) {
        return;
    }
    QPointer self(this);
    AppStartupSteps steps;
    steps.progress = progress;
    steps.timers = qtTimerFactory();
    // Detached, so the sequence goes on without waiting for the update work.
    steps.startAppUpdate = [] { startDetached(initializeAppUpdateAtStartup()); };
    steps.initializeLocale = []() -> QCoro::Task<> {
        // If the locale throws, the theme restore below is skipped with it.
        co_await LocaleController::instance()->initialize();
        // The theme the learner picked, before the first page draws.
        ThemeController::instance()->restoreChoicesFrom(appPreferenceStore());
    };
    steps.initializeTexts = []() -> QCoro::Task<> { co_await UiI18n::initialize(); };
    steps.setCrashPhase = [](const QString& phase) { CrashReporter::instance().setPhase(phase); };
    steps.initializeSession = [self]() -> QCoro::Task<> {
        if (!self || !self->m_authSession) {
            co_return;
        }
        QPointer<AuthSessionController> session = self->m_authSession;
        co_await session->initialize();
    };
    steps.configureCrashUpload = [self] {
        if (!self || !self->m_authSession) {
            return;
        }
        AuthSessionController* session = self->m_authSession;
        // Stays empty when nobody is signed in. The sequence calls this after the session step, so
        // a login restored there is already seen.
        std::optional<QString> email;
        if (session->currentUser()) {
            email = session->currentUser()->email;
        }
        // The crash reporter keeps the callback beyond this step, so it must not hold the session
        // by a plain pointer.
        QPointer<AuthSessionController> weak = session;
        CrashReporter::instance().configureUpload(
            [weak](const QString& platform, const Json& reports,
                   const std::optional<QString>& userEmail) -> QCoro::Task<> {
                if (weak && weak->backendApi()) {
                    co_await weak->backendApi()->uploadCrashReports(platform, reports, userEmail);
                }
            },
            email);
    };
    // The lambda captures nothing: its arguments are copied into the coroutine's frame and outlive
    // the temporary closure. The controller may be destroyed during the wait, hence the check of
    // `owner`. Both flags are set before the signal because the two properties share it.
    [](QPointer<AppRouterController> owner, AppStartupSteps run) -> QCoro::Task<> {
        const bool succeeded = co_await runAppStartupSequence(std::move(run));
        if (owner) {
            owner->m_startupFinished = true;
            owner->m_startupSucceeded = succeeded;
            Q_EMIT owner->startupFinishedChanged();
        }
    }(self, std::move(steps));
}

}  // namespace corvanta
