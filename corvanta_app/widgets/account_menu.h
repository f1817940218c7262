#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

namespace corvanta {

class LoginUser;

// What the learner chose in the account menu; the main page decides what each one does.
class AccountMenuActions : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AccountMenuAction)
    QML_UNCREATABLE("An enumeration")

public:
    enum Action { Profile, ColorConfig, ClientDownload, Settings, Help, Logout };
    Q_ENUM(Action)
};
using AccountMenuAction = AccountMenuActions::Action;

// The account's name as the account button shows it: the e-mail's local part split on dots,
// underscores and hyphens, each piece capitalised. Never empty.
QString accountDisplayName(const QString& email);
QString accountDisplayName(const LoginUser& user);

// The account rules for QML.
class AccountMenuRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static QString displayName(const QString& email) {
        return accountDisplayName(email);
    }
};

}  // namespace corvanta
