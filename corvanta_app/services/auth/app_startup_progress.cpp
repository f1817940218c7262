#include "services/auth/app_startup_progress.h"

#include "services/utils/text_semantics.h"
#include "services/utils/user_facing_error_message.h"

#include <QStringList>

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace corvanta {

namespace {

std::shared_ptr<AppStartupProgress>& installed() {
    static std::shared_ptr<AppStartupProgress> progress =
        std::make_shared<StartupProgressTracker>();
    return progress;
}

QString typeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const QString name = QString::fromUtf8(status == 0 && demangled ? demangled : type.name());
    std::free(demangled);
    return name;
}

QString describe(const std::exception_ptr& error) {
    if (!error) {
        return QStringLiteral("null");
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return typeName(typeid(failure)) + QStringLiteral(": ") +
               UserFacingErrorMessage::from(failure);
    } catch (...) {
        return QStringLiteral("unknown: ") + UserFacingErrorMessage::from(error);
    }
}

}  // namespace

void AppStartupProgress::updateSessionLoading(const std::optional<LoginUser>& user) {
    updateKey(user && user->isGuestOrigin() ? QStringLiteral("startup.loading.guestAccount")
                                            : QStringLiteral("startup.loading.session"));
}

AppStartupProgress& AppStartupProgress::instance() {
    return *installed();
}

void AppStartupProgress::install(std::shared_ptr<AppStartupProgress> progress) {
    installed() = progress ? std::move(progress) : std::make_shared<StartupProgressTracker>();
}

void StartupProgressTracker::begin(const QString& key, bool trackOnly) {
    close();
    m_active = true;
    m_trackOnly = trackOnly;
    m_stageKey = key;
}

void StartupProgressTracker::updateKey(const QString& key) {
    if (m_active) {
        m_stageKey = key;
    }
}

void StartupProgressTracker::recordError(const std::exception_ptr& error, const QString& stack,
                                         const QString& stage) noexcept {
    if (!m_active) {
        return;
    }
    try {
        m_diagnostic = diagnosticText(error, stack, stage);
    } catch (...) {
    }
}

void StartupProgressTracker::close() {
    m_active = false;
    m_trackOnly = false;
    m_stageKey.clear();
    m_diagnostic.clear();
}

QString StartupProgressTracker::diagnosticText(const std::exception_ptr& error,
                                               const QString& stack, const QString& stage) {
    QStringList lines;
    if (const QString trimmed = jsTrim(stage); !trimmed.isEmpty()) {
        lines << QStringLiteral("阶段: ") + trimmed;
    }
    lines << QStringLiteral("异常: ") + describe(error);
    if (!stack.isEmpty()) {
        lines << QStringLiteral("堆栈:\n") + stack;
    }
    QString text = lines.join(QLatin1Char('\n'));
    if (text.size() > kDiagnosticLimit) {
        text = text.left(kDiagnosticLimit) + QStringLiteral("\n…详情已截断");
    }
    return text;
}

}  // namespace corvanta
