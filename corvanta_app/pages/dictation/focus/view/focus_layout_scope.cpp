/*
 * Publishes a layout width on an item and looks it up from that item or its descendants by walking
 * the visual parents.
 */
#include "focus_layout_scope.h"

#include <QQuickItem>

namespace corvanta {

FocusLayoutScope::FocusLayoutScope(QObject* parent) : QObject(parent) {}

void FocusLayoutScope::setWidth(double width) {
    if (width == m_width) {
        return;
    }
    m_width = width;
    Q_EMIT widthChanged();
}

std::optional<double> FocusLayoutScope::maybeWidthOf(const QQuickItem* item) {
    for (const QQuickItem* it = item; it; it = it->parentItem()) {
        // Passing false avoids creating a scope on the items visited.
        const auto* scope =
            qobject_cast<FocusLayoutScope*>(qmlAttachedPropertiesObject<FocusLayoutScope>(it, false));
        // A scope whose width was not set holds -1 and is passed over, so the search goes on
        // upwards.
        if (scope && scope->width() >= 0) {
            return scope->width();
        }
    }
    return std::nullopt;
}

double FocusLayoutScope::widthOf(QQuickItem* item) const {
    return maybeWidthOf(item).value_or(-1);
}

FocusLayoutScope* FocusLayoutScope::qmlAttachedProperties(QObject* object) {
    return new FocusLayoutScope(object);
}

}  // namespace corvanta
