/*
 * Reports presses that land outside an item by filtering the events of the window the item is in.
 * The rewatch method keeps the filter on the right window as the item, its window or the active
 * flag changes, and eventFilter tests each press with isInside. A shared list of live watchers
 * lets a press on a group mate's item count as inside.
 */
#include "p_tap_outside_watcher.h"

#include <QMouseEvent>

#include "kit_qml_helpers.h"

#include <algorithm>
#include <vector>

namespace tessera {

namespace {

// Every watcher, so that one can test its group mates; all on the UI thread.
std::vector<PTapOutsideWatcher*>& liveWatchers() {
    static std::vector<PTapOutsideWatcher*> watchers;
    return watchers;
}

// Unlike the watcher's own item, a mate's item must be visible to count, so a hidden popup does
// not swallow an outside press.
bool itemContains(const QQuickItem* item, const QPointF& scenePosition) {
    return item && item->isVisible() && item->contains(item->mapFromScene(scenePosition));
}

}  // namespace

PTapOutsideWatcher::PTapOutsideWatcher(QObject* parent) : QObject(parent) {
    liveWatchers().push_back(this);
}

PTapOutsideWatcher::~PTapOutsideWatcher() {
    auto& watchers = liveWatchers();
    // A destroyed watcher must leave the list, since isInside dereferences each entry.
    watchers.erase(std::remove(watchers.begin(), watchers.end(), this), watchers.end());
}

void PTapOutsideWatcher::setGroup(QObject* group) {
    if (m_group != group) {
        m_group = group;
        emit groupChanged();
    }
}

bool PTapOutsideWatcher::isInside(const QPointF& scenePosition) const {
    if (!m_item) {
        return false;
    }
    if (m_item->contains(m_item->mapFromScene(scenePosition))) {
        return true;
    }
    // Without this, watchers with no group would match each other, null being equal to null.
    if (!m_group) {
        return false;
    }
    for (const PTapOutsideWatcher* mate : liveWatchers()) {
        // Scene positions are relative to a window, so an item in another window could match the
        // same numbers by accident.
        if (mate != this && mate->m_group == m_group && mate->m_item &&
            mate->m_item->window() == m_item->window() &&
            itemContains(mate->m_item, scenePosition)) {
            return true;
        }
    }
    return false;
}

void PTapOutsideWatcher::setItem(QQuickItem* item) {
    if (!retargetItem(m_item, item, this)) {
        return;
    }
    if (item) {
        // An item may enter a window late or move to another one; the filter follows it.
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
    // Null when inactive or without an item, which removes the filter below.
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
        // Mouse and touch events both derive from QPointerEvent, so the type test above makes this
        // cast valid.
        const auto* pointer = static_cast<QPointerEvent*>(event);
        if (!pointer->points().isEmpty()) {
            if (!isInside(pointer->points().first().scenePosition())) {
                emit tappedOutside();
            }
        }
    }
    // The base returns false, so the press still reaches whatever lies under it.
    return QObject::eventFilter(watched, event);
}

}  // namespace tessera
