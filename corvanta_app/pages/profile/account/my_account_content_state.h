#pragma once

#include "account_deletion.h"
#include "app_router.h"
#include "models/login_user.h"
#include "services/utils/timers.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVariant>

#include <qcoro/qcorotask.h>

class QQmlComponent;

namespace corvanta {

class BackendApi;

// The account centre: the account's avatar and name, the avatar picker and the deletion of the
// account with its local data.
class MyAccountContentState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant user READ userValue WRITE setUserValue NOTIFY changed)
    Q_PROPERTY(AppRouter* router MEMBER m_router NOTIFY changed)
    Q_PROPERTY(QQuickItem* contextItem MEMBER m_contextItem NOTIFY changed)
    Q_PROPERTY(int avatarIndex READ avatarIndex NOTIFY changed)
    Q_PROPERTY(QUrl avatarUrl READ avatarUrl NOTIFY changed)
    Q_PROPERTY(QString nameText READ nameText NOTIFY changed)
    Q_PROPERTY(bool deleting READ deleting NOTIFY changed)

public:
    explicit MyAccountContentState(QObject* parent = nullptr);
    ~MyAccountContentState() override;

    // Tests put fakes in place of any step of a deletion; empty ones use the app's services.
    static void setAccountDeletionServices(AccountDeletionServices services);
    // And the code dialog's countdown timers.
    static void setAccountDeletionTimers(TimerFactory timers);

    static QString nameTextFor(const LoginUser& user);

    QVariant userValue() const { return QVariant::fromValue(m_user); }
    void setUserValue(const QVariant& value);
    void setUser(const LoginUser& user);
    int avatarIndex() const { return m_avatarIndex; }
    QUrl avatarUrl() const;
    QString nameText() const { return nameTextFor(m_user); }
    bool deleting() const { return m_deleting; }

    // Opens the picker (`picker`, a dialog body that closes with an index) once the avatar has
    // loaded; a new choice shows at once and is stored for the account.
    Q_INVOKABLE void chooseAvatar(QQmlComponent* picker);
    QCoro::Task<> chooseAvatarTask(QPointer<QQmlComponent> picker);
    // The picker's result: an index other than the current one is adopted and stored.
    QCoro::Task<> applyChosenAvatar(const QVariant& chosen);
    Q_INVOKABLE void deleteAccount();
    QCoro::Task<> confirmDeleteAccount();

Q_SIGNALS:
    void changed();
    void avatarChosen(int index);

private:
    QCoro::Task<> loadAvatar();
    AccountDeletionServices deletionServices();

    LoginUser m_user;
    QPointer<AppRouter> m_router;
    QPointer<QQuickItem> m_contextItem;
    QPointer<BackendApi> m_api;
    int m_avatarIndex = 0;
    bool m_deleting = false;
    bool m_avatarLoading = false;
};

}  // namespace corvanta
