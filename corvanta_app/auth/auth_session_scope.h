#pragma once

#include "services/auth/auth_session_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>

namespace corvanta {

// Hands the session controller down the view tree: the root view sets
// `AuthSessionScope.controller`, and any item below reads the nearest one through the same
// attached property (views then bind to the controller's properties, which notify).
class AuthSessionScope : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AuthSessionScope is an attached property.")
    QML_ATTACHED(AuthSessionScope)
    Q_PROPERTY(corvanta::AuthSessionController* controller READ controller WRITE setController
                   NOTIFY controllerChanged)

public:
    explicit AuthSessionScope(QObject* owner);

    static AuthSessionScope* qmlAttachedProperties(QObject* object);

    // The nearest controller set on `context` or one of its ancestors (visual parents first).
    static AuthSessionController* maybeOf(QObject* context);
    // The same; throws std::logic_error when there is none.
    static AuthSessionController& of(QObject* context);
    // Sets the controller on `context` from C++ (the root view does it in QML).
    static void provide(QObject* context, AuthSessionController* controller);

    // The controller set on this scope itself, or the nearest above it.
    AuthSessionController* controller() const;
    AuthSessionController* ownController() const { return m_controller; }
    void setController(AuthSessionController* controller);

Q_SIGNALS:
    void controllerChanged();

private:
    QPointer<QObject> m_owner;
    QPointer<AuthSessionController> m_controller;
};

}  // namespace corvanta
