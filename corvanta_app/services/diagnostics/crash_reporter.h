#pragma once

#include "services/utils/json.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace corvanta {

// The process-wide crash reporter. It is inert: every operation returns at once, nothing is
// queued, stored or sent, so no crash report ever leaves the application.
class CrashReporter {
public:
    // Would send `reports` for `platform`; configured but never called.
    using Uploader = std::function<QCoro::Task<>(const QString& platform, const Json& reports,
                                                 const std::optional<QString>& userEmail)>;

    static CrashReporter& instance();

    void install() {}
    QCoro::Task<> initialize();
    void recordError(const std::exception_ptr& error, const QString& stackTrace,
                     const QString& source);
    void setPhase(const QString& phase);
    QCoro::Task<> configureUpload(Uploader uploader, const std::optional<QString>& userEmail);
    void breadcrumb(const QString& name, const Json& details = Json::object());

    QString phase() const { return m_phase; }
    qsizetype queuedErrorCount() const { return static_cast<qsizetype>(m_queuedErrors.size()); }
    const Json& context() const { return m_context; }

    CrashReporter(const CrashReporter&) = delete;
    CrashReporter& operator=(const CrashReporter&) = delete;

private:
    struct QueuedError {
        QString message;
        QString stackTrace;
        QString source;
    };

    CrashReporter() = default;

    QString m_phase = QStringLiteral("startup");
    std::vector<QueuedError> m_queuedErrors;
    Json m_context = Json::object();
    int m_uploadAttempts = 0;
    bool m_uploading = false;
};

}  // namespace corvanta
