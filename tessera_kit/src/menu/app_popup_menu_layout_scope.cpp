/*
 * Links items inside a popup to their nearest AppPopupMenuLayoutScope ancestor. The attached
 * object walks up from its attachee when built, and again whenever an item it passed gets a new
 * parent or the found scope's fillWidth changes; it emits changed() only when the outcome differs.
 * A choose() call travels the other way and comes out as the scope's chosen signal. The static
 * of() and fillWidthOf() do the same walk once, without watching.
 */
#include "app_popup_menu_layout_scope.h"

namespace tessera {

// An attachee that isn't a QQuickItem leaves m_item null, so the walk finds no scope: fillWidth()
// stays false and choose() does nothing.
AppPopupMenuLayoutScopeAttached::AppPopupMenuLayoutScopeAttached(QObject* attachee)
    : QObject(attachee), m_item(qobject_cast<QQuickItem*>(attachee)) {
    resolve();
}

AppPopupMenuLayoutScope* AppPopupMenuLayoutScopeAttached::scope() const {
    return qobject_cast<AppPopupMenuLayoutScope*>(m_scope.data());
}

bool AppPopupMenuLayoutScopeAttached::fillWidth() const {
    AppPopupMenuLayoutScope* current = scope();
    return current != nullptr && current->fillWidth();
}

void AppPopupMenuLayoutScopeAttached::choose(const QVariant& value) {
    if (AppPopupMenuLayoutScope* current = scope()) {
        current->choose(value);
    }
}

void AppPopupMenuLayoutScopeAttached::resolve() {
    // Old watches go first; otherwise each run would add another set and one move would call
    // resolve() several times.
    for (const QMetaObject::Connection& c : m_connections) {
        disconnect(c);
    }
    m_connections.clear();

    AppPopupMenuLayoutScope* found = nullptr;
    for (QQuickItem* item = m_item; item; item = item->parentItem()) {
        if (auto* scope = qobject_cast<AppPopupMenuLayoutScope*>(item)) {
            // The walk stops before watching the scope's own parent: when the scope moves, this
            // item moves with it.
            found = scope;
            break;
        }
        m_connections.append(
            connect(item, &QQuickItem::parentChanged, this, [this] { resolve(); }));
    }
    if (found) {
        m_connections.append(connect(found, &AppPopupMenuLayoutScope::fillWidthChanged, this,
                                     [this] { resolve(); }));
    }
    const bool fill = found && found->fillWidth();
    if (found != m_scope.data() || fill != m_lastFill) {
        // Both fields are stored before changed() so that a binding that rereads fillWidth or
        // inScope gets the new state.
        m_scope = found;
        m_lastFill = fill;
        Q_EMIT changed();
    }
}

AppPopupMenuLayoutScope::AppPopupMenuLayoutScope(QQuickItem* parent) : QQuickItem(parent) {}

void AppPopupMenuLayoutScope::setFillWidth(bool fill) {
    if (m_fillWidth != fill) {
        m_fillWidth = fill;
        Q_EMIT fillWidthChanged();
    }
}

AppPopupMenuLayoutScope* AppPopupMenuLayoutScope::of(const QQuickItem* item) {
    for (const QQuickItem* it = item; it; it = it->parentItem()) {
        if (auto* scope = qobject_cast<AppPopupMenuLayoutScope*>(const_cast<QQuickItem*>(it))) {
            return scope;
        }
    }
    return nullptr;
}

bool AppPopupMenuLayoutScope::fillWidthOf(const QQuickItem* item) {
    const AppPopupMenuLayoutScope* scope = of(item);
    return scope && scope->fillWidth();
}

AppPopupMenuLayoutScopeAttached* AppPopupMenuLayoutScope::qmlAttachedProperties(QObject* object) {
    return new AppPopupMenuLayoutScopeAttached(object);
}

}  // namespace tessera
