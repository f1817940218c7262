#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>

namespace corvanta {

class AuthSessionController;

// The session controller as a page sees it: the nearest AuthSessionScope above `item`, else
// the process's controller.
class AppSessionActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* item READ item WRITE setItem NOTIFY controllerChanged)
    Q_PROPERTY(bool available READ available NOTIFY controllerChanged)
    Q_PROPERTY(bool restoring READ restoring NOTIFY stateChanged)
    Q_PROPERTY(bool accountDataSyncFailed READ accountDataSyncFailed NOTIFY stateChanged)
    Q_PROPERTY(QString verificationFailureMessage READ verificationFailureMessage CONSTANT)
    // What "/loading" says of the account data: the retry text once its sync failed, the loading
    // text while it loads, else nothing.
    Q_PROPERTY(QString accountDataMessage READ accountDataMessage NOTIFY stateChanged)

public:
    explicit AppSessionActions(QObject* parent = nullptr);

    QQuickItem* item() const { return m_item; }
    void setItem(QQuickItem* item);
    bool available() const { return controller() != nullptr; }
    bool restoring() const;
    bool accountDataSyncFailed() const;
    QString verificationFailureMessage() const;
    QString accountDataMessage() const;

    Q_INVOKABLE void retrySessionVerification();
    // Emits returnedToLogin once the session controller is done.
    Q_INVOKABLE void returnToLogin();

Q_SIGNALS:
    void controllerChanged();
    void stateChanged();
    void returnedToLogin();

private:
    AuthSessionController* controller() const;
    void bind();

    QPointer<QQuickItem> m_item;
    QPointer<AuthSessionController> m_bound;
    QMetaObject::Connection m_connection;
};

}  // namespace corvanta
