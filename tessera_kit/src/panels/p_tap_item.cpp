/*
 * Tracks whether tap() has a receiver. Connecting to or disconnecting from tap() runs
 * updateTappable, which passes m_tappable and its change signal to syncHandlerFlag; other signals
 * reach only the base class.
 */
#include "p_tap_item.h"

#include <QMetaMethod>

#include "kit_qml_helpers.h"

namespace tessera {

PTapItem::PTapItem(QQuickItem* parent) : QQuickItem(parent) {}

void PTapItem::connectNotify(const QMetaMethod& signal) {
    QQuickItem::connectNotify(signal);
    if (signal == QMetaMethod::fromSignal(&PTapItem::tap))
        updateTappable();
}

void PTapItem::disconnectNotify(const QMetaMethod& signal) {
    QQuickItem::disconnectNotify(signal);
    if (signal == QMetaMethod::fromSignal(&PTapItem::tap))
        updateTappable();
}

void PTapItem::updateTappable() {
    syncHandlerFlag(this, &PTapItem::tap, m_tappable, &PTapItem::tappableChanged);
}

}  // namespace tessera
