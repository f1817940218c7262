#pragma once

#include "app_router.h"
#include "models/login_user.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace corvanta {

class AuthSessionController;

// One destination of the hub's menu.
struct ProfileMenuEntry {
    QString id;
    QString label;
    QString icon;
    int card = 0;
    // Narrow: the destination is the whole pushed page (it brings its own bar).
    bool ownPage = false;
    // Wide: the frame's title; empty for a destination shown unframed.
    QString wideTitle;
};

// The profile hub ("/profile"): who is signed in, the menu of destinations, the master-detail
// layout from 700 wide and the secondary pages below it, the login and logout row.
class ProfilePageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppRouter* router READ router WRITE setRouter NOTIFY changed)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY changed)
    Q_PROPERTY(bool wide READ wide NOTIFY changed)
    // The component the narrow layout pushes for a destination; it reads its id from the route.
    Q_PROPERTY(QVariant narrowPageBuilder MEMBER m_narrowPageBuilder NOTIFY changed)
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY changed)
    Q_PROPERTY(QVariant user READ userValue NOTIFY changed)
    Q_PROPERTY(bool hasUser READ hasUser NOTIFY changed)
    Q_PROPERTY(bool loginRowLogsIn READ loginRowLogsIn NOTIFY changed)
    Q_PROPERTY(QString nameLine READ nameLine NOTIFY changed)
    Q_PROPERTY(int avatarIndex READ avatarIndex NOTIFY changed)
    Q_PROPERTY(QUrl avatarUrl READ avatarUrl NOTIFY changed)
    Q_PROPERTY(QVariantList menuCards READ menuCards CONSTANT)

public:
    static constexpr double kWideMinWidth = 700;

    explicit ProfilePageState(QObject* parent = nullptr);

    static const QList<ProfileMenuEntry>& menuEntries();
    static std::optional<ProfileMenuEntry> entryFor(const QString& id);
    static bool isWide(double width) { return width >= kWideMinWidth; }
    static bool destinationNeedsUser(const QString& id);
    // The pushed page's title bar on narrow windows; empty when the destination brings its own.
    static QString narrowTitleFor(const QString& id);
    // The frame's title on wide windows; empty when the destination is shown unframed.
    static QString wideTitleFor(const QString& id);
    // "/profile/secondary/profile-cache" → "cache".
    Q_INVOKABLE static QString destinationIdForLocation(const QString& location);
    static QString nameLineFor(const std::optional<LoginUser>& user);

    AppRouter* router() const { return m_router; }
    void setRouter(AppRouter* router);
    double width() const { return m_width; }
    void setWidth(double width);
    bool wide() const { return isWide(m_width); }
    const QString& selectedId() const { return m_selectedId; }
    const std::optional<LoginUser>& currentUser() const { return m_user; }
    QVariant userValue() const;
    bool hasUser() const { return m_user.has_value(); }
    bool loginRowLogsIn() const { return !m_user || m_user->isGuest; }
    QString nameLine() const { return nameLineFor(m_user); }
    int avatarIndex() const { return m_avatarIndex; }
    QUrl avatarUrl() const;
    QVariantList menuCards() const;

    Q_INVOKABLE bool needsLogin(const QString& id) const;
    Q_INVOKABLE QString narrowTitle(const QString& id) const { return narrowTitleFor(id); }
    Q_INVOKABLE QString wideTitle(const QString& id) const { return wideTitleFor(id); }
    // The data backup brings its own bar and back action; every other destination is framed.
    Q_INVOKABLE bool framedInWide(const QString& id) const {
        return id != QStringLiteral("data-backup");
    }

    Q_INVOKABLE void selectEntry(const QString& id);
    Q_INVOKABLE void openAccountCentre();
    Q_INVOKABLE void clearSelection();
    Q_INVOKABLE void requestLogin();
    Q_INVOKABLE void pressScanLogin();
    Q_INVOKABLE void pressLoginRow(QQuickItem* context);
    // From the account centre and the WeChat binding.
    Q_INVOKABLE void adoptUser(const QVariant& user);
    Q_INVOKABLE void adoptAvatar(int index);

    QCoro::Task<> pressLoginRowTask(QPointer<QQuickItem> context);

Q_SIGNALS:
    void changed();

private:
    AuthSessionController* session() const;
    void followSession();
    void takeUser(const std::optional<LoginUser>& user);
    void writeAuthorization() const;
    QCoro::Task<> loadAvatar();

    QPointer<AppRouter> m_router;
    QMetaObject::Connection m_sessionConnection;
    double m_width = 0;
    QVariant m_narrowPageBuilder;
    QString m_selectedId;
    std::optional<LoginUser> m_user;
    // The session's user the hub last took, so that only a change of it replaces the user.
    std::optional<LoginUser> m_inputUser;
    int m_avatarIndex = 0;
};

}  // namespace corvanta
