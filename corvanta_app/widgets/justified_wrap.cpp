/*
 * Packs equal-width children into rows and widens the gaps so that a full row reaches close to
 * both edges. Property setters, child changes and width changes only request a polish;
 * updatePolish then places everything in one pass, with the row size and gap computed by forWidth.
 * The outcome is published as the implicit size and effectiveSpacing, and laidOut announces it.
 */
#include "justified_wrap.h"

#include <algorithm>
#include <cmath>

namespace corvanta {

JustifiedWrapLayout JustifiedWrapLayout::forWidth(double availableWidth, double itemWidth,
                                                  double spacing, int childCount) {
    JustifiedWrapLayout layout;
    layout.spacing = spacing;
    const double slot = itemWidth + spacing;
    // A row of n items has only n - 1 gaps, so one extra spacing is added before dividing: 320
    // wide with items of 100 and spacing 10 gives 330 / 110 = 3. An unbounded width or a slot of
    // zero falls back to one per row, which also avoids the division.
    int perRow = slot > 0 && std::isfinite(availableWidth)
                     ? static_cast<int>(std::floor((availableWidth + spacing) / slot))
                     : 1;
    perRow = std::max(1, perRow);
    // A short last group spreads to the edges too; a single child keeps the row count.
    if (childCount < perRow && childCount > 1) {
        perRow = childCount;
    }
    layout.perRow = perRow;
    if (perRow > 1) {
        // The leftover width is shared among the gaps: 350 wide with three items of 100 gives 50 /
        // 2 - 0.01 = 24.99. The 0.01 keeps rounding from pushing the row past the edge. At an
        // exact fit of 320 it yields 9.99, below the requested 10, so the requested spacing stays.
        const double widened = (availableWidth - perRow * itemWidth) / (perRow - 1) - 0.01;
        if (widened >= spacing) {
            layout.spacing = widened;
        }
    }
    return layout;
}

JustifiedWrap::JustifiedWrap(QQuickItem* parent) : QQuickItem(parent) {}

void JustifiedWrap::setItemWidth(double width) {
    if (m_itemWidth == width) {
        return;
    }
    m_itemWidth = width;
    emit settingsChanged();
    polish();
}

void JustifiedWrap::setSpacing(double spacing) {
    if (m_spacing == spacing) {
        return;
    }
    m_spacing = spacing;
    emit settingsChanged();
    polish();
}

void JustifiedWrap::setRunSpacing(double spacing) {
    if (m_runSpacing == spacing) {
        return;
    }
    m_runSpacing = spacing;
    emit settingsChanged();
    polish();
}

QList<QQuickItem*> JustifiedWrap::laidOutChildren() const {
    QList<QQuickItem*> items;
    for (QQuickItem* child : childItems()) {
        if (child->isVisible()) {
            items.append(child);
        }
    }
    return items;
}

void JustifiedWrap::watch(QQuickItem* child) {
    // A child that is removed and added again comes through here twice; the unique connections
    // keep it at one polish request per signal.
    connect(child, &QQuickItem::visibleChanged, this, &QQuickItem::polish, Qt::UniqueConnection);
    connect(child, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish,
            Qt::UniqueConnection);
    connect(child, &QQuickItem::heightChanged, this, &QQuickItem::polish, Qt::UniqueConnection);
}

void JustifiedWrap::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (change == ItemChildAddedChange || change == ItemChildRemovedChange) {
        if (change == ItemChildAddedChange) {
            watch(data.item);
        }
        polish();
    }
}

void JustifiedWrap::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Wrapping depends on width alone, so a height change, such as one that follows the implicit
    // height set by the layout, does not start another pass.
    if (newGeometry.width() != oldGeometry.width()) {
        polish();
    }
}

void JustifiedWrap::updatePolish() {
    const QList<QQuickItem*> items = laidOutChildren();
    if (items.isEmpty()) {
        setImplicitSize(0, 0);
        m_effectiveSpacing = m_spacing;
        emit laidOut();
        return;
    }
    const auto layout = JustifiedWrapLayout::forWidth(width(), m_itemWidth, m_spacing,
                                                      static_cast<int>(items.size()));
    m_effectiveSpacing = layout.spacing;
    double y = 0;
    double rowHeight = 0;
    double widest = 0;
    int column = 0;
    for (QQuickItem* item : items) {
        // The wrap happens just before an item is placed, so the last row is still open when the
        // loop ends and its height is added in the final implicit size.
        if (column == layout.perRow) {
            y += rowHeight + m_runSpacing;
            rowHeight = 0;
            column = 0;
        }
        const double x = column * (m_itemWidth + layout.spacing);
        item->setPosition(QPointF(x, y));
        // The width is set before the height is read, because a child such as wrapped text may
        // change its height with its width.
        item->setWidth(m_itemWidth);
        rowHeight = std::max(rowHeight, item->height());
        widest = std::max(widest, x + m_itemWidth);
        ++column;
    }
    setImplicitSize(widest, y + rowHeight);
    emit laidOut();
}

}  // namespace corvanta
