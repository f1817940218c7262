#include "shell_empty_state_base.h"

#include <QMetaMethod>

namespace corvanta {

ShellEmptyStateBase::ShellEmptyStateBase(QQuickItem* parent) : QQuickItem(parent) {}

void ShellEmptyStateBase::componentComplete() {
    QQuickItem::componentComplete();
    updateHandlers();
}

void ShellEmptyStateBase::connectNotify(const QMetaMethod& signal) {
    QQuickItem::connectNotify(signal);
    updateHandlers();
}

// A receiver's destructor calls this with a connection lock held that can be this item's own,
// which asking for its connections takes again: they are looked at on the next turn.
void ShellEmptyStateBase::disconnectNotify(const QMetaMethod& signal) {
    QQuickItem::disconnectNotify(signal);
    QMetaObject::invokeMethod(this, &ShellEmptyStateBase::updateHandlers, Qt::QueuedConnection);
}

void ShellEmptyStateBase::updateHandlers() {
    static const QMetaMethod retrySignal = QMetaMethod::fromSignal(&ShellEmptyStateBase::retry);
    static const QMetaMethod backSignal = QMetaMethod::fromSignal(&ShellEmptyStateBase::back);
    const bool retry = isSignalConnected(retrySignal);
    const bool back = isSignalConnected(backSignal);
    if (retry == m_hasRetry && back == m_hasBack) {
        return;
    }
    m_hasRetry = retry;
    m_hasBack = back;
    emit handlersChanged();
}

}  // namespace corvanta
