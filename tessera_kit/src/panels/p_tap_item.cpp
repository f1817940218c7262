#include "p_tap_item.h"

#include <QMetaMethod>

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
    const bool tappable = isSignalConnected(QMetaMethod::fromSignal(&PTapItem::tap));
    if (tappable == m_tappable)
        return;
    m_tappable = tappable;
    Q_EMIT tappableChanged();
}

}  // namespace tessera
