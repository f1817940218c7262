/*
 * Finds the session controller for a view by walking up from the view and asking the scopes
 * attached to each object on the way. A scope is a direct child of its owner and may hold a
 * controller of its own or none. The controller is held through a QPointer, so one that has been
 * destroyed counts as not set and the search goes on upwards.
 */
#include "auth_session_scope.h"

#include "services/auth/auth_session_controller.h"

#include <QQuickItem>

#include <stdexcept>

namespace corvanta {

namespace {

// A visual parent wins over the QObject parent, since the two can differ for an item. Objects
// without a visual parent continue along the QObject tree, and a null result ends the walk.
QObject* parentOf(QObject* object) {
    if (auto* item = qobject_cast<QQuickItem*>(object); item && item->parentItem()) {
        return item->parentItem();
    }
    return object->parent();
}

// Attached objects are children of their owner, so scopes set from QML and from C++ are found
// the same way, also where the type is not registered with QML.
AuthSessionController* controllerOn(QObject* object) {
    const auto scopes =
        object->findChildren<AuthSessionScope*>(QString(), Qt::FindDirectChildrenOnly);
    for (AuthSessionScope* scope : scopes) {
        // Merely reading the attached property creates a scope without a controller, so such
        // scopes are passed over.
        if (AuthSessionController* controller = scope->ownController()) {
            return controller;
        }
    }
    return nullptr;
}

}  // namespace

AuthSessionScope::AuthSessionScope(QObject* owner) : QObject(owner), m_owner(owner) {}

AuthSessionScope* AuthSessionScope::qmlAttachedProperties(QObject* object) {
    return new AuthSessionScope(object);
}

AuthSessionController* AuthSessionScope::maybeOf(QObject* context) {
    for (QObject* object = context; object; object = parentOf(object)) {
        if (AuthSessionController* controller = controllerOn(object)) {
            return controller;
        }
    }
    return nullptr;
}

AuthSessionController& AuthSessionScope::of(QObject* context) {
    AuthSessionController* controller = maybeOf(context);
    if (!controller) {
        throw std::logic_error("no AuthSessionScope above this view");
    }
    return *controller;
}

void AuthSessionScope::provide(QObject* context, AuthSessionController* controller) {
    // An existing scope is reused, so a second call replaces the controller.
    auto* scope = context->findChild<AuthSessionScope*>(QString(), Qt::FindDirectChildrenOnly);
    if (!scope) {
        scope = new AuthSessionScope(context);
    }
    scope->setController(controller);
}

AuthSessionController* AuthSessionScope::controller() const {
    // The search starts above the owner, because this scope has nothing of its own to offer.
    return m_controller ? m_controller.data() : maybeOf(m_owner ? parentOf(m_owner) : nullptr);
}

void AuthSessionScope::setController(AuthSessionController* controller) {
    if (m_controller == controller) {
        return;
    }
    m_controller = controller;
    Q_EMIT controllerChanged();
}

}  // namespace corvanta
