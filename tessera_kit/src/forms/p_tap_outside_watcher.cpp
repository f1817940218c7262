#include "p_tap_outside_watcher.h"

#include <QMouseEvent>

#include "kit_qml_helpers.h"

namespace tessera {

PTapOutsideWatcher::PTapOutsideWatcher(QObject* parent) : QObject(parent) {}

void PTapOutsideWatcher::setItem(QQuickItem* item) {
    if (!retargetItem(m_item, item, this)) {
        return;
    }
    if (item) {
        connect(item, &QQuickItem::windowChanged, this, &PTapOutsideWatcher::rewatch);
    }
    emit itemChanged();
    rewatch();
}

void PTapOutsideWatcher::setActive(bool active) {
    if (m_active == active) {
        return;
    }
    m_active = active;
    emit activeChanged();
    rewatch();
}

void PTapOutsideWatcher::rewatch() {
    QQuickWindow* window = m_active && m_item ? m_item->window() : nullptr;
    if (window == m_window) {
        return;
    }
    if (m_window) {
        m_window->removeEventFilter(this);
    }
    m_window = window;
    if (window) {
        window->installEventFilter(this);
    }
}

bool PTapOutsideWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && m_active && m_item &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin)) {
        const auto* pointer = static_cast<QPointerEvent*>(event);
        if (!pointer->points().isEmpty()) {
            const QPointF local = m_item->mapFromScene(pointer->points().first().scenePosition());
            if (!m_item->contains(local)) {
                emit tappedOutside();
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tessera
