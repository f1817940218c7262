#pragma once

#include <QObject>
#include <QQuickItem>

namespace corvanta {

// The scope of type T nearest to an object: a child of the object or of one of its ancestors.
// Items follow their visual parents, since a stack view or a loader gives a page only that;
// other objects follow their owners.
template <typename T>
T* nearestScopeOf(QObject* object) {
    for (QObject* current = object; current;) {
        for (QObject* child : current->children()) {
            if (auto* scope = qobject_cast<T*>(child)) {
                return scope;
            }
        }
        auto* item = qobject_cast<QQuickItem*>(current);
        current = item && item->parentItem() ? item->parentItem() : current->parent();
    }
    return nullptr;
}

}  // namespace corvanta
