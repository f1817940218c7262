#include "app_update_controller.h"

#include "preference_store.h"
#include "services/storage/app_preferences.h"
#include "services/utils/detached_task.h"
#include "services/utils/time_of_day.h"

#include <QDateTime>
#include <QQmlEngine>

namespace corvanta {

namespace {

const QString kLastCheckKey = QStringLiteral("app_update_last_check_ms");
const QString kSuppressedReleaseKey = QStringLiteral("app_update_suppressed_release");
// Left by an installer flow this client never had; removed when found.
const QStringList kStagedKeys = {
    QStringLiteral("app_update_staged_version"), QStringLiteral("app_update_staged_target_path"),
    QStringLiteral("app_update_staged_directory_path"), QStringLiteral("app_update_staged_type"),
    QStringLiteral("app_update_staged_requires_elevation")};

}  // namespace

AppUpdateController::AppUpdateController(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {
    m_service = m_options.service ? m_options.service : new AppUpdateService();
    m_service->setParent(this);
    m_options.service = nullptr;
    if (!m_options.preferences) {
        m_options.preferences = [] { return &appPreferenceStore(); };
    }
    if (!m_options.nowMs) {
        m_options.nowMs = [] { return clockMSecsSinceEpoch(); };
    }
}

AppUpdateController::~AppUpdateController() = default;

namespace {

QPointer<AppUpdateController>& testInstance() {
    static QPointer<AppUpdateController> controller;
    return controller;
}

}  // namespace

void AppUpdateController::setInstanceForTesting(AppUpdateController* controller) {
    testInstance() = controller;
    if (controller) {
        QQmlEngine::setObjectOwnership(controller, QQmlEngine::CppOwnership);
    }
}

AppUpdateController* AppUpdateController::instance() {
    if (testInstance()) {
        return testInstance().data();
    }
    static AppUpdateController* controller = [] {
        auto* made = new AppUpdateController(Options());
        // Views receive it through calls; QML must never take it over.
        QQmlEngine::setObjectOwnership(made, QQmlEngine::CppOwnership);
        return made;
    }();
    return controller;
}

PreferenceStore* AppUpdateController::preferences() {
    if (!m_preferences) {
        m_preferences = m_options.preferences();
    }
    return m_preferences;
}

void AppUpdateController::setStatus(Status status) {
    m_status = status;
    emit changed();
}

void AppUpdateController::loadSilencedRelease() {
    PreferenceStore* store = preferences();
    m_silencedRelease = store ? store->getString(kSuppressedReleaseKey) : std::nullopt;
    m_silencedReleaseLoaded = true;
}

QCoro::Task<> AppUpdateController::initialize(bool triggerSilentCheck) {
    try {
        m_currentVersion = m_service->loadCurrentVersion();
    } catch (...) {
        m_currentVersion.reset();
    }
    loadSilencedRelease();
    if (PreferenceStore* store = preferences();
        store && store->contains(QStringLiteral("app_update_staged_version"))) {
        for (const QString& key : kStagedKeys) {
            store->remove(key);
        }
    }
    if (triggerSilentCheck) {
        startDetached(checkForUpdateSilently());
    }
    co_return;
}

QCoro::Task<> AppUpdateController::checkForUpdateSilently(bool force) {
    if (!m_inFlight.isValid() || m_inFlight.isDone()) {
        m_inFlight = SharedTask<bool>::start(runSilentCheck(force));
    }
    const SharedTask<bool> running = m_inFlight;
    QPointer self(this);
    co_await running.result();
    if (self && m_inFlight.isSameAs(running)) {
        m_inFlight = SharedTask<bool>();
    }
}

QCoro::Task<bool> AppUpdateController::runSilentCheck(bool force) {
    QPointer self(this);
    PreferenceStore* store = preferences();
    const qint64 now = m_options.nowMs();
    const qint64 last = store ? store->getInt(kLastCheckKey).value_or(0) : 0;
    // A stored time in the future also waits, until 4 hours after it.
    if (!force && now - last < kSilentCheckIntervalMs) {
        co_return false;
    }
    setStatus(Status::checking);
    try {
        AppUpdateCheckResult result = co_await m_service->checkForUpdates(m_currentVersion);
        if (!self) {
            co_return false;
        }
        m_lastResult = result;
        if (PreferenceStore* prefs = preferences()) {
            prefs->setInt(kLastCheckKey, now);
        }
        setStatus(result.hasUpdate() ? Status::idle : Status::noUpdate);
    } catch (...) {
        if (self) {
            setStatus(Status::idle);
        }
    }
    co_return true;
}

QString AppUpdateController::suppressionToken(const AppUpdateCheckResult& result) {
    return result.platform + QLatin1Char(':') + result.latestVersion.version() + QLatin1Char(':') +
           result.latestVersion.buildNumber();
}

bool AppUpdateController::isUpdateSuppressed(const AppUpdateCheckResult& result) {
    if (!result.hasUpdate() || result.isMandatory()) {
        return false;
    }
    if (!m_silencedReleaseLoaded) {
        loadSilencedRelease();
    }
    return m_silencedRelease && *m_silencedRelease == suppressionToken(result);
}

void AppUpdateController::suppressUpdateForVersion(const AppUpdateCheckResult& result) {
    if (!result.hasUpdate() || result.isMandatory()) {
        return;
    }
    if (!m_silencedReleaseLoaded) {
        loadSilencedRelease();
    }
    m_silencedRelease = suppressionToken(result);
    if (PreferenceStore* store = preferences()) {
        store->setString(kSuppressedReleaseKey, *m_silencedRelease);
    }
    emit changed();
}

void AppUpdateController::publishCheckResult(const AppUpdateCheckResult& result) {
    m_lastResult = result;
    if (!result.hasUpdate()) {
        m_status = Status::noUpdate;
    } else if (m_status == Status::checking || m_status == Status::noUpdate) {
        m_status = Status::idle;
    }
    emit changed();
}

}  // namespace corvanta
