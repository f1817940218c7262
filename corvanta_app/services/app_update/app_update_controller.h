#pragma once

#include "app_update_results.h"
#include "app_update_service.h"
#include "services/utils/shared_task.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace corvanta {

class PreferenceStore;

// The process-wide state of the app update: the running version, the silent check (at most
// every 4 hours unless forced, one at a time), the newest result and the one silenced release.
class AppUpdateController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The process has one, AppUpdateController::instance")
    Q_PROPERTY(Status status READ status NOTIFY changed)
    Q_PROPERTY(bool hasAvailableUpdate READ hasAvailableUpdate NOTIFY changed)

public:
    enum class Status { idle, checking, noUpdate };
    Q_ENUM(Status)

    static constexpr qint64 kSilentCheckIntervalMs = 4LL * 60 * 60 * 1000;

    struct Options {
        // Taken over; a new service when null.
        AppUpdateService* service = nullptr;
        // Null while the store cannot be opened; asked again on the next use.
        std::function<PreferenceStore*()> preferences;
        std::function<qint64()> nowMs;
    };

    explicit AppUpdateController(Options options, QObject* parent = nullptr);
    ~AppUpdateController() override;

    // The process-wide controller, or the one a test put in its place.
    static AppUpdateController* instance();
    static void setInstanceForTesting(AppUpdateController* controller);

    AppUpdateService* service() const { return m_service; }
    Status status() const { return m_status; }
    const std::optional<AppUpdateCheckResult>& lastResult() const { return m_lastResult; }
    const std::optional<AppVersion>& currentVersion() const { return m_currentVersion; }
    bool hasAvailableUpdate() const { return m_lastResult && m_lastResult->hasUpdate(); }

    QCoro::Task<> initialize(bool triggerSilentCheck = true);
    // Completes when this check, or the one already running, ends; never fails.
    QCoro::Task<> checkForUpdateSilently(bool force = false);
    bool isUpdateSuppressed(const AppUpdateCheckResult& result);
    void suppressUpdateForVersion(const AppUpdateCheckResult& result);
    void publishCheckResult(const AppUpdateCheckResult& result);

    static QString suppressionToken(const AppUpdateCheckResult& result);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<bool> runSilentCheck(bool force);
    PreferenceStore* preferences();
    void loadSilencedRelease();
    void setStatus(Status status);

    Options m_options;
    AppUpdateService* m_service = nullptr;
    Status m_status = Status::idle;
    std::optional<AppUpdateCheckResult> m_lastResult;
    std::optional<AppVersion> m_currentVersion;
    std::optional<QString> m_silencedRelease;
    bool m_silencedReleaseLoaded = false;
    PreferenceStore* m_preferences = nullptr;
    SharedTask<bool> m_inFlight;
};

}  // namespace corvanta
