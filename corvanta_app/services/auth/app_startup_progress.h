#pragma once

#include "models/login_user.h"

#include <QString>

#include <exception>
#include <memory>
#include <optional>

namespace corvanta {

// The start-up progress behind the start-up loading page, as the session and login code report
// to it. The shell's tracker takes the place of the default, which shows and keeps nothing.
class AppStartupProgress {
public:
    static inline const QString kDefaultKey = QStringLiteral("startup.loading.languagePackage");

    virtual ~AppStartupProgress() = default;

    virtual void begin(const QString& key, bool trackOnly) = 0;
    virtual bool isActive() const = 0;
    // Nothing unless active.
    virtual void updateKey(const QString& key) = 0;
    // Keeps one diagnostic while active; never throws.
    virtual void recordError(const std::exception_ptr& error, const QString& stack,
                             const QString& stage) = 0;
    virtual void close() = 0;

    void updateSessionLoading(const std::optional<LoginUser>& user);

    // The process's tracker: a StartupProgressTracker until the shell installs its own.
    static AppStartupProgress& instance();
    static void install(std::shared_ptr<AppStartupProgress> progress);
};

// Keeps the run's state and its one diagnostic; the shell's tracker adds the 1 s ticker, the
// texts and the blocking task on the start-up loading page.
class StartupProgressTracker : public AppStartupProgress {
public:
    static constexpr qsizetype kDiagnosticLimit = 10000;

    void begin(const QString& key, bool trackOnly) override;
    bool isActive() const override { return m_active; }
    void updateKey(const QString& key) override;
    void recordError(const std::exception_ptr& error, const QString& stack,
                     const QString& stage) noexcept override;
    void close() override;

    QString stageKey() const { return m_stageKey; }
    QString diagnostic() const { return m_diagnostic; }
    bool isTrackOnly() const { return m_trackOnly; }

    // "阶段: …", "异常: <type>: <error>" and "堆栈:\n…", cut at kDiagnosticLimit characters.
    static QString diagnosticText(const std::exception_ptr& error, const QString& stack,
                                  const QString& stage);

private:
    bool m_active = false;
    bool m_trackOnly = false;
    QString m_stageKey;
    QString m_diagnostic;
};

// Shows and keeps nothing: isActive() stays false.
class InactiveStartupProgress final : public AppStartupProgress {
public:
    void begin(const QString&, bool) override {}
    bool isActive() const override { return false; }
    void updateKey(const QString&) override {}
    void recordError(const std::exception_ptr&, const QString&, const QString&) override {}
    void close() override {}
};

}  // namespace corvanta
