#pragma once

#include "services/utils/timers.h"
#include "models/login_user.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

class AppProcessingController;
class AppProcessingTask;

// The start-up progress behind the start-up loading page, as the session and login code report
// to it.
class AppStartupProgress {
public:
    static inline const QString kDefaultKey = QStringLiteral("startup.loading.languagePackage");

    virtual ~AppStartupProgress() = default;

    virtual void begin(const QString& key, bool trackOnly) = 0;
    virtual bool isActive() const = 0;
    // Nothing unless active.
    virtual void updateKey(const QString& key) = 0;
    // Keeps one diagnostic while tracking; never throws.
    virtual void recordError(const std::exception_ptr& error, const QString& stack,
                             const QString& stage) = 0;
    virtual void close() = 0;

    void updateSessionLoading(const std::optional<LoginUser>& user);

    // The process's tracker: a StartupProgressTracker until something else is installed.
    static AppStartupProgress& instance();
    static void install(std::shared_ptr<AppStartupProgress> progress);
};

// The process's start-up tracker: the current stage with its text and timings, the last
// diagnostic, a 1 s ticker while tracking, and one blocking processing task on the start-up
// loading page. Every change emits changed() synchronously. UI thread only.
class StartupProgressTracker : public QObject, public AppStartupProgress {
    Q_OBJECT

public:
    static constexpr qsizetype kDiagnosticLimit = 10000;
    static constexpr int kTickMs = 1000;
    static constexpr std::chrono::seconds kDiagnosticsAfter{30};
    static inline const QString kStartupErrorKey = QStringLiteral("startup.loading.startupError");

    struct Options {
        std::function<QDateTime()> clock;
        TimerFactory timers;
        // Null: AppProcessingController::instance(), taken when a task is first shown.
        AppProcessingController* processing = nullptr;
        // Resolves an interface-text key; the key itself when the catalogue lacks it.
        std::function<QString(const QString& key)> translate;
    };

    StartupProgressTracker();
    explicit StartupProgressTracker(Options options, QObject* parent = nullptr);
    ~StartupProgressTracker() override;

    // The installed tracker when it is one of these (the default), else null.
    static StartupProgressTracker* shared();

    void begin(const QString& key, bool trackOnly) override;
    void begin() { begin(kDefaultKey, false); }
    bool isActive() const override;
    void updateKey(const QString& key) override;
    void updateMessage(const QString& message, std::optional<double> progress = std::nullopt);
    void recordError(const std::exception_ptr& error, const QString& stack,
                     const QString& stage) noexcept override;
    // Shows the start-up error stage for as long as tracking runs, even when a newer processing
    // task hides the start-up task, so a failed start-up never looks like a quiet one.
    void showStartupError();
    void close() override;
    QCoro::Task<> waitUntilVisible();

    // Tracking runs, whatever became of the processing task.
    bool isTracking() const { return m_active; }
    bool isTrackOnly() const { return m_trackOnly; }
    std::chrono::microseconds totalElapsed() const;
    std::chrono::microseconds currentStageElapsed() const;
    bool shouldShowDiagnostics() const;

    QString stageKey() const { return m_stageKey; }
    QString message() const { return m_message; }
    QString diagnostic() const { return m_diagnostic; }
    QString diagnosticText() const { return m_diagnostic; }
    std::optional<double> progress() const { return m_progress; }
    bool hasTask() const { return m_task != nullptr; }

    // Texts that must never show in a diagnostic (the account's credential, the device token);
    // asked each time an error is recorded.
    void setSecretSource(std::function<QStringList()> source);

    // The stage's text: the catalogue's, else the built-in fallback, else the key.
    QString resolveText(const QString& key) const;
    static QString fallbackText(const QString& key);

    // "阶段: …", "异常: <type>: <error>" and "堆栈:\n…", cut at kDiagnosticLimit characters.
    // The error text is cleaned for the learner and every secret becomes "***".
    static QString diagnosticText(const std::exception_ptr& error, const QString& stack,
                                  const QString& stage, const QStringList& secrets = {});

Q_SIGNALS:
    void changed();

private:
    bool taskOpen() const;
    void applyStage(const QString& text, const QString& key);
    void updateTask(const QString& text, std::optional<double> progress);
    void tick();
    QDateTime now() const;
    AppProcessingController* processing();

    Options m_options;
    std::shared_ptr<AppProcessingTask> m_task;
    std::unique_ptr<Timer> m_ticker;
    std::function<QStringList()> m_secrets;
    bool m_active = false;
    bool m_trackOnly = false;
    bool m_failed = false;
    std::optional<double> m_progress;
    std::optional<QDateTime> m_startedAt;
    std::optional<QDateTime> m_stageStartedAt;
    QString m_stageKey;
    QString m_message;
    QString m_diagnostic;
};

}  // namespace corvanta
