#include "app_error_empty_state_reporter.h"

#include <QTimer>

#include "app_info_message.h"
#include "services/utils/user_facing_error_message.h"

namespace corvanta {

AppErrorEmptyStateReporter::AppErrorEmptyStateReporter(QObject* parent) : QObject(parent) {}

void AppErrorEmptyStateReporter::setError(const QString& error) {
    if (m_error == error) {
        return;
    }
    m_error = error;
    emit errorChanged();
    report();
}

void AppErrorEmptyStateReporter::report() {
    const QString cleaned = UserFacingErrorMessage::sanitize(m_error);
    if (cleaned.isEmpty() || (m_lastReported && *m_lastReported == cleaned)) {
        return;
    }
    m_lastReported = cleaned;
    // After the frame that builds the state, and only while the state still exists.
    QTimer::singleShot(0, this, [cleaned] { AppInfoMessage::showError(cleaned); });
}

}  // namespace corvanta
