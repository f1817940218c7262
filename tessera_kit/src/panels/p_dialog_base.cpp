/*
 * Keeps hasCloseHandler in step with the receivers of close(). The end of component creation, and
 * each connect or disconnect of that one signal, run the same refresh, which hands the flag and
 * its change signal to syncHandlerFlag.
 */
#include "p_dialog_base.h"

#include <QMetaMethod>

#include "kit_qml_helpers.h"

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
    syncHandlerFlag(this, &PDialogBase::close, m_hasCloseHandler,
                    &PDialogBase::hasCloseHandlerChanged);
}

}  // namespace tessera
