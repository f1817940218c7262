#include "p_empty_state_item.h"

#include <QMetaMethod>

#include <algorithm>
#include <cmath>

#include "kit_qml_helpers.h"

namespace tessera {

PEmptyStateItem::PEmptyStateItem(QQuickItem* parent) : QQuickItem(parent) {}

double PEmptyStateItem::iconSizeFor(double availableWidth) {
    const double width =
        std::isfinite(availableWidth) && availableWidth > 0 ? availableWidth : kUnboundedWidth;
    return std::clamp(0.24 * width, 128.0, 240.0);
}

QColor PEmptyStateItem::iconColorFor(const QColor& primaryColor) {
    return withAlpha(primaryColor, 0.7);
}

void PEmptyStateItem::tapArea() {
    if (m_hasTap)
        Q_EMIT tap();
    else if (m_hasRetry)
        Q_EMIT retry();
}

void PEmptyStateItem::componentComplete() {
    QQuickItem::componentComplete();
    updateAvailableWidth();
    updateHandlers();
}

void PEmptyStateItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    updateAvailableWidth();
}

void PEmptyStateItem::connectNotify(const QMetaMethod& signal) {
    QQuickItem::connectNotify(signal);
    updateHandlers();
}

// A receiver's destructor calls this with a connection lock held that can be this item's own,
// which asking for its connections takes again: they are looked at on the next turn.
void PEmptyStateItem::disconnectNotify(const QMetaMethod& signal) {
    QQuickItem::disconnectNotify(signal);
    QMetaObject::invokeMethod(this, &PEmptyStateItem::updateHandlers, Qt::QueuedConnection);
}

void PEmptyStateItem::updateAvailableWidth() {
    // Without an explicit width the item follows its implicit width, which must not feed back
    // into the icon size.
    const double width = widthValid() ? this->width() : kUnboundedWidth;
    if (width == m_availableWidth)
        return;
    m_availableWidth = width;
    Q_EMIT availableWidthChanged();
}

void PEmptyStateItem::updateHandlers() {
    const bool hasTap = hasHandler(this, &PEmptyStateItem::tap);
    const bool hasRetry = hasHandler(this, &PEmptyStateItem::retry);
    const bool hasBack = hasHandler(this, &PEmptyStateItem::back);
    if (hasTap == m_hasTap && hasRetry == m_hasRetry && hasBack == m_hasBack)
        return;
    m_hasTap = hasTap;
    m_hasRetry = hasRetry;
    m_hasBack = hasBack;
    Q_EMIT handlersChanged();
}

}  // namespace tessera
