/*
 * Setters that announce real changes to a column, and the rule that maps its freeze settings to a
 * group.
 */
#include "p_column.h"

namespace tessera {

// QJSValue has no equality operator, so each write notifies, even one with the same function.
void PColumn::setSortKey(const QJSValue& key) {
    m_sortKey = key;
    emit changed();
}

void PColumn::setWidth(double width) {
    if (m_width == width)
        return;
    m_width = width;
    emit changed();
}

void PColumn::setFrozen(bool frozen) {
    if (m_frozen == frozen)
        return;
    m_frozen = frozen;
    emit changed();
}

void PColumn::setFrozenSide(const QString& side) {
    if (m_frozenSide == side)
        return;
    m_frozenSide = side;
    emit changed();
}

PColumn::Group PColumn::groupOf(bool frozen, const QString& frozenSide) {
    // Without the frozen flag the side has no effect.
    if (!frozen)
        return Group::Scrolling;
    return frozenSide == QLatin1String("right") ? Group::Right : Group::Left;
}

}  // namespace tessera
