/*
 * Tells buttons where they stand in a joined group and lays out a row of them. A position comes
 * either from a scope item that states it or from a row that derives it from child order. Both
 * announce changes through positionChanged(), and the row places its children in the polish step,
 * so several changes lead to one layout.
 */
#include "p_button_group.h"

#include <algorithm>

#include "p_button_base.h"

namespace tessera {

PButtonGroupScope::PButtonGroupScope(QQuickItem* parent) : QQuickItem(parent) {}

void PButtonGroupScope::setPosition(PButtonGroupPosition::Value position) {
    if (m_position == position) {
        return;
    }
    m_position = position;
    emit positionChanged();
}

// Walks up from the item and takes the nearest answer. The item itself never counts as its own
// scope. A scope is tested before the row that holds it, so it overrides the row's position. A
// button wrapped in a plain item gets the wrapper's position.
std::optional<PButtonGroupPosition::Value> PButtonGroupScope::maybeOf(const QQuickItem* item,
                                                                      QObject** source) {
    for (const QQuickItem* node = item; node; node = node->parentItem()) {
        QQuickItem* parent = node->parentItem();
        if (node != item) {
            if (auto* scope = qobject_cast<const PButtonGroupScope*>(node)) {
                if (source) {
                    *source = const_cast<PButtonGroupScope*>(scope);
                }
                return scope->position();
            }
        }
        if (auto* row = qobject_cast<PButtonGroupRow*>(parent)) {
            if (source) {
                *source = row;
            }
            return row->positionOf(node);
        }
    }
    if (source) {
        *source = nullptr;
    }
    return std::nullopt;
}

PButtonGroupRow::PButtonGroupRow(QQuickItem* parent) : QQuickItem(parent) {}

PButtonGroupPosition::Value PButtonGroupRow::positionFor(int index, int count) {
    // Must come before the index test, since a lone child also has index 0. With three children
    // the results are First, Middle, Last; with two there is no Middle.
    if (count == 1) {
        return PButtonGroupPosition::Only;
    }
    if (index == 0) {
        return PButtonGroupPosition::First;
    }
    return index == count - 1 ? PButtonGroupPosition::Last : PButtonGroupPosition::Middle;
}

double PButtonGroupRow::outerRadiusFor(bool firstIsRoundedButton) {
    return firstIsRoundedButton ? 32 : 6;
}

double PButtonGroupRow::outerRadius() const {
    const QList<QQuickItem*> items = childItems();
    // An empty row, or a first child that is not a button, gives the smaller radius.
    const auto* first = items.isEmpty() ? nullptr : qobject_cast<PButtonBase*>(items.first());
    return outerRadiusFor(first && first->rounded());
}

PButtonGroupPosition::Value PButtonGroupRow::positionOf(const QQuickItem* child) const {
    const QList<QQuickItem*> items = childItems();
    return positionFor(static_cast<int>(items.indexOf(const_cast<QQuickItem*>(child))),
                       static_cast<int>(items.size()));
}

void PButtonGroupRow::watch(QQuickItem* child) {
    // Unique connections keep a child from being connected twice.
    connect(child, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish,
            Qt::UniqueConnection);
    connect(child, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish,
            Qt::UniqueConnection);
    if (auto* button = qobject_cast<PButtonBase*>(child)) {
        connect(button, &PButtonBase::roundedChanged, this, &PButtonGroupRow::positionChanged,
                Qt::UniqueConnection);
    }
}

void PButtonGroupRow::itemChange(ItemChange change, const ItemChangeData& value) {
    if (change == ItemChildAddedChange || change == ItemChildRemovedChange) {
        if (change == ItemChildAddedChange) {
            watch(value.item);
        } else {
            disconnect(value.item, nullptr, this, nullptr);
        }
        polish();
        // Any addition or removal can shift the siblings too: the former Last may become Middle.
        emit positionChanged();
    }
    QQuickItem::itemChange(change, value);
}

void PButtonGroupRow::componentComplete() {
    QQuickItem::componentComplete();
    polish();
}

void PButtonGroupRow::updatePolish() {
    const QList<QQuickItem*> items = childItems();
    double height = 0;
    for (const QQuickItem* child : items) {
        // The tallest child sets the height of all. Children of 80x32 and 50x40 are both made 40
        // high, sit at x 0 and 80, and give the row an implicit size of 130x40.
        height = std::max(height, child->implicitHeight());
    }
    double x = 0;
    for (QQuickItem* child : items) {
        child->setPosition(QPointF(x, 0));
        child->setSize(QSizeF(child->implicitWidth(), height));
        x += child->implicitWidth();
    }
    setImplicitSize(x, height);
}

}  // namespace tessera
