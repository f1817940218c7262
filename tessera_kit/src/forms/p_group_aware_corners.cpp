/*
 * Turns an item's place in a button group into the corner radii and left border of its box. A pure
 * function maps the place to a box, and the object looks the place up with
 * PButtonGroupScope::maybeOf. Changes of item, radius, parent, window or group position all run
 * through refresh(), which signals only when the place or the box differs.
 */
#include "p_group_aware_corners.h"

#include <QQuickWindow>

#include "kit_qml_helpers.h"
#include "p_button_group.h"

namespace tessera {

GroupAwareBox groupAwareBox(std::optional<PButtonGroupPosition::Value> position, double r) {
    if (!position) {
        return {r, r, r, r, true};
    }
    // Sides that meet a neighbour lose their rounding: with r = 6, First gives 6, 0, 0, 6
    // clockwise from the top left and Last gives 0, 6, 6, 0. Only Middle and Last drop the left
    // border.
    switch (*position) {
        case PButtonGroupPosition::First:
            return {r, 0, 0, r, true};
        case PButtonGroupPosition::Middle:
            return {0, 0, 0, 0, false};
        case PButtonGroupPosition::Last:
            return {0, r, r, 0, false};
        case PButtonGroupPosition::Only:
            break;
    }
    return {r, r, r, r, true};
}

PGroupAwareCorners::PGroupAwareCorners(QObject* parent) : QObject(parent) {}

void PGroupAwareCorners::setItem(QQuickItem* item) {
    if (!retargetItem(m_item, item, this)) {
        return;
    }
    if (item) {
        // A group may be put around the item after it was made.
        connect(item, &QQuickItem::parentChanged, this, &PGroupAwareCorners::refresh);
        connect(item, &QQuickItem::windowChanged, this, &PGroupAwareCorners::refresh);
    }
    emit itemChanged();
    refresh();
}

void PGroupAwareCorners::setRadius(double radius) {
    if (qFuzzyCompare(m_radius, radius)) {
        return;
    }
    m_radius = radius;
    emit radiusChanged();
    refresh();
}

void PGroupAwareCorners::componentComplete() {
    refresh();
}

void PGroupAwareCorners::refresh() {
    QObject* source = nullptr;
    const auto position = m_item ? PButtonGroupScope::maybeOf(m_item, &source) : std::nullopt;
    // Reconnect only when the source changes; connecting on every refresh would pile up duplicate
    // connections to the same group.
    if (source != m_source) {
        disconnect(m_sourceConnection);
        m_source = source;
        if (auto* scope = qobject_cast<PButtonGroupScope*>(source)) {
            m_sourceConnection = connect(scope, &PButtonGroupScope::positionChanged, this,
                                         &PGroupAwareCorners::refresh);
        } else if (auto* row = qobject_cast<PButtonGroupRow*>(source)) {
            m_sourceConnection =
                connect(row, &PButtonGroupRow::positionChanged, this, &PGroupAwareCorners::refresh);
        }
    }
    const GroupAwareBox box = groupAwareBox(position, m_radius);
    if (position == m_position && box == m_box) {
        return;
    }
    m_position = position;
    m_box = box;
    emit resolvedChanged();
}

}  // namespace tessera
