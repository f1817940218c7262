/*
 * Lays the children of a group side by side and sizes them by their attached flex and tight
 * settings. Changes to a slot, to the children or to the group's size do not lay out at once: they
 * ask for a polish, and Qt later calls updatePolish(), which gathers the children, has
 * childWidths() compute the widths and then places each child.
 */
#include "p_input_group.h"

#include <QtQml/qqml.h>

#include <algorithm>

namespace tessera {

PInputGroupSlot::PInputGroupSlot(QObject* parent) : QObject(parent) {}

void PInputGroupSlot::setFlex(int flex) {
    // A negative flex counts as 0, so childWidths() can treat every child as either fixed (0) or
    // flexible (above 0).
    flex = std::max(0, flex);
    if (m_flex == flex) {
        return;
    }
    m_flex = flex;
    emit slotChanged();
}

void PInputGroupSlot::setTight(bool tight) {
    if (m_tight == tight) {
        return;
    }
    m_tight = tight;
    emit slotChanged();
}

PInputGroup::PInputGroup(QQuickItem* parent) : PButtonGroupRow(parent) {}

PInputGroupSlot* PInputGroup::qmlAttachedProperties(QObject* object) {
    auto* slot = new PInputGroupSlot(object);
    // The parent is looked up at each change, not captured, so the slot follows its item into
    // another group. With no group as parent the change does nothing here.
    QObject::connect(slot, &PInputGroupSlot::slotChanged, slot, [object] {
        if (auto* item = qobject_cast<QQuickItem*>(object)) {
            if (auto* group = qobject_cast<PInputGroup*>(item->parentItem())) {
                group->polish();
            }
        }
    });
    return slot;
}

std::vector<double> PInputGroup::childWidths(const std::vector<InputGroupChild>& children,
                                             double rowWidth) {
    std::vector<double> widths;
    widths.reserve(children.size());
    double fixed = 0;
    int flexTotal = 0;
    for (const InputGroupChild& child : children) {
        if (child.flex > 0) {
            flexTotal += child.flex;
        } else {
            fixed += child.implicitWidth;
        }
    }
    const bool share = rowWidth >= 0 && flexTotal > 0;
    // For a row of 300 with a fixed child of 60 and flexes 1 and 2, unit is (300 - 60) / 3 = 80,
    // giving 60, 80 and 160. If the fixed children overfill the row, unit is 0 rather than
    // negative.
    const double unit = share ? std::max(0.0, rowWidth - fixed) / flexTotal : 0;
    for (const InputGroupChild& child : children) {
        if (!share || child.flex == 0) {
            widths.push_back(child.implicitWidth);
        } else if (child.tight) {
            widths.push_back(unit * child.flex);
        } else {
            // A loose child is capped at its implicit width: with a share of 160 and an implicit
            // width of 100 it takes 100, and the other 60 stay unused at the row's end.
            widths.push_back(std::min(child.implicitWidth, unit * child.flex));
        }
    }
    return widths;
}

void PInputGroup::itemChange(ItemChange change, const ItemChangeData& value) {
    PButtonGroupRow::itemChange(change, value);
    if (change == ItemChildAddedChange && value.item) {
        // The slot may have been set before the child joined the row.
        if (auto* slot = qobject_cast<PInputGroupSlot*>(
                qmlAttachedPropertiesObject<PInputGroup>(value.item, false))) {
            // A child that leaves and joins again would otherwise be connected twice.
            connect(slot, &PInputGroupSlot::slotChanged, this, &QQuickItem::polish,
                    Qt::UniqueConnection);
        }
    }
}

void PInputGroup::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    PButtonGroupRow::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        polish();
    }
}

void PInputGroup::updatePolish() {
    const QList<QQuickItem*> items = childItems();
    std::vector<InputGroupChild> children;
    double height = 0;
    double implicitWidth = 0;
    for (QQuickItem* child : items) {
        // Matches the defaults of PInputGroupSlot, so a child without attached settings is a fixed
        // one.
        InputGroupChild entry{child->implicitWidth(), 0, true};
        if (auto* slot = qobject_cast<PInputGroupSlot*>(
                qmlAttachedPropertiesObject<PInputGroup>(child, false))) {
            entry.flex = slot->flex();
            entry.tight = slot->tight();
        }
        children.push_back(entry);
        height = std::max(height, child->implicitHeight());
        implicitWidth += child->implicitWidth();
    }
    setImplicitSize(implicitWidth, height);
    // Without an explicit width there is no space to share, and -1 makes every child take its
    // implicit width.
    const std::vector<double> widths = childWidths(children, widthValid() ? width() : -1);
    // A group given a height (the login form's 45) stretches its children to it.
    const double rowHeight = heightValid() ? this->height() : height;
    double x = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
        QQuickItem* child = items.at(static_cast<qsizetype>(i));
        child->setPosition(QPointF(x, 0));
        child->setSize(QSizeF(widths[i], rowHeight));
        x += widths[i];
    }
}

}  // namespace tessera
