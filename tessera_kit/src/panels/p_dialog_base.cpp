#include "p_dialog_base.h"

#include <QMetaMethod>

namespace tessera {

PDialogBase::PDialogBase(QQuickItem* parent) : QQuickItem(parent) {}

void PDialogBase::componentComplete() {
    QQuickItem::componentComplete();
    refreshCloseHandler();
}

void PDialogBase::connectNotify(const QMetaMethod& signal) {
    if (signal == QMetaMethod::fromSignal(&PDialogBase::close)) {
        refreshCloseHandler();
    }
}

void PDialogBase::disconnectNotify(const QMetaMethod& signal) {
    if (signal == QMetaMethod::fromSignal(&PDialogBase::close)) {
        refreshCloseHandler();
    }
}

void PDialogBase::refreshCloseHandler() {
    const bool connected = isSignalConnected(QMetaMethod::fromSignal(&PDialogBase::close));
    if (connected != m_hasCloseHandler) {
        m_hasCloseHandler = connected;
        Q_EMIT hasCloseHandlerChanged();
    }
}

}  // namespace tessera
