#pragma once

#include "app_routes.h"
#include "app_shell_navigator.h"
#include "services/auth/auth_session_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

// One page on a stack: what the router matched for a location.
struct AppRouteEntry {
    QString location;  // the full location, e.g. "/profile/secondary/settings"
    QString pattern;   // the route that matched, e.g. "/profile/secondary/:pageId"
    QString pageKey;   // unique per pushed or built page; the views key their pages by it
    QVariant extra;
    QVariantMap params;  // path parameters, e.g. {"pageId": "settings"}
    bool hidePrimaryNavigation = false;
    bool hideMobileBottomNavigation = false;
    int branch = -1;  // the shell branch, -1 outside the shell

    // {location, pattern, pageKey, extra, params, hidePrimaryNavigation,
    //  hideMobileBottomNavigation, branch, isShell}
    QVariantMap toVariant() const;
    bool isShell() const;
};

// The application's router: one root stack (top-level routes and the main shell) and the shell's
// four branch stacks, each kept while another branch is shown. Every location change re-runs the
// redirect against the session controller, as does every notification of that controller.
//
// QML: AppRouterView { router: ... } renders it. Pages read their state through the
// `routeState` property when they declare one.
class AppRouter : public QObject, public AppShellNavigator {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by createAppRouter.")
    Q_PROPERTY(QString location READ location NOTIFY locationChanged)
    Q_PROPERTY(QString matchedPattern READ matchedPattern NOTIFY locationChanged)
    Q_PROPERTY(bool canPop READ canPop NOTIFY locationChanged)
    Q_PROPERTY(int currentBranchIndex READ currentBranchIndex NOTIFY locationChanged)
    Q_PROPERTY(bool hidePrimaryNavigation READ hidePrimaryNavigation NOTIFY locationChanged)
    Q_PROPERTY(
        bool hideMobileBottomNavigation READ hideMobileBottomNavigation NOTIFY locationChanged)
    // The root stack, bottom first, as AppRouteEntry maps; the shell is one entry.
    Q_PROPERTY(QVariantList rootEntries READ rootEntries NOTIFY stacksChanged)
    // The branch stacks, branch order, each a list like rootEntries (empty until visited).
    Q_PROPERTY(QVariantList branchEntries READ branchEntries NOTIFY stacksChanged)
    // The last routing error (an unknown location or a redirect loop); empty otherwise.
    Q_PROPERTY(QString routingError READ routingError NOTIFY locationChanged)
    Q_PROPERTY(AuthSessionController* authSession READ authSession CONSTANT)
    // False while a visitor without a session stands on a location the guests may not see:
    // the shell then shows the loading page instead of its branches.
    Q_PROPERTY(bool shellContentAllowed READ shellContentAllowed NOTIFY locationChanged)

public:
    static constexpr int kRedirectLimit = 5;
    using SessionStateReader = std::function<AppRouteSessionState()>;

    // The initial location is "/loading", or `initialLocation` when it is given and not "/".
    // Every `changed` of the controller re-runs the redirect.
    explicit AppRouter(AuthSessionController* authSession, QString initialLocation = {},
                       QObject* parent = nullptr);
    // Over any source of the session's state; the owner calls refresh() when it changes.
    explicit AppRouter(SessionStateReader session, QString initialLocation = {},
                       QObject* parent = nullptr);
    ~AppRouter() override;

    // The router whose view is alive, for code without a view at hand; null when there is none.
    static AppRouter* current();

    QString location() const;
    QString matchedPattern() const;
    int currentBranchIndex() const { return m_currentBranch; }
    bool hidePrimaryNavigation() const;
    bool hideMobileBottomNavigation() const;
    QVariantList rootEntries() const;
    QVariantList branchEntries() const;
    QString routingError() const { return m_routingError; }
    AuthSessionController* authSession() const { return m_authSession; }
    bool shellContentAllowed() const;

    const QList<AppRouteEntry>& rootStack() const { return m_rootStack; }
    const QList<AppRouteEntry>& branchStack(int branch) const;
    const AppRouteEntry* currentEntry() const;
    // Whether a page with this key is on the root stack or any branch stack.
    bool containsPage(const QString& pageKey) const;

    // Replaces the location (and the stack that leads to it).
    Q_INVOKABLE void go(const QString& location) override { go(location, QVariant()); }
    Q_INVOKABLE void go(const QString& location, const QVariant& extra);
    // Pushes a page; gives its page key (empty when the redirect sent elsewhere).
    Q_INVOKABLE QString push(const QString& location, const QVariant& extra = QVariant());
    // Pops the top page; `popped(pageKey, result)` reports it.
    Q_INVOKABLE void pop(const QVariant& result = QVariant());
    // Pops the page with this key wherever it stands, leaving the pages pushed above it; a page
    // that closes itself uses this, so it never takes another page with it. False when no
    // page with the key can be popped (gone already, or the root of a stack).
    Q_INVOKABLE bool popPage(const QString& pageKey, const QVariant& result = QVariant());
    Q_INVOKABLE bool canPop() const override;
    Q_INVOKABLE void maybePop() override;
    // Shows a branch of the shell, keeping every branch's stack.
    Q_INVOKABLE void goBranch(int branch);

    // Opens `builder` (a QML Component or a file URL) as a secondary page under the current
    // branch: "<base>/secondary[/immersive]/<pageId>"; gives the page key. Throws
    // AppRouteArgumentError for an id that is empty after trimming or contains "/", before
    // anything is registered or pushed.
    QString pushSecondaryPage(const QVariant& builder, const QString& pageId,
                              bool hidePrimaryNavigation = false);
    // The same for QML, where a bad id raises a JavaScript error.
    Q_INVOKABLE QString pushAppPage(const QVariant& builder, const QString& pageId,
                                    bool hidePrimaryNavigation = false);
    Q_INVOKABLE void popAppPage(const QVariant& result = QVariant()) { pop(result); }
    Q_INVOKABLE void maybePopAppPage() { maybePop(); }
    Q_INVOKABLE bool canPopAppPage() const { return canPop(); }
    // Announces a navigation (rail taps, branch switches) to the route observer's listeners.
    Q_INVOKABLE void notifyNavigationChanged();
    // Tells the learner to log in, then goes to "/login".
    Q_INVOKABLE void goToLoginForGuest();

    // What a view shows for an entry: the registered page of its route, the secondary page's
    // builder, the stale-page notice of a secondary page without one, or the not-found notice.
    Q_INVOKABLE QVariant pageFor(const QVariantMap& entry) const;

    // Re-runs the redirect for the current location.
    void refresh();

Q_SIGNALS:
    void locationChanged();
    void stacksChanged();
    void popped(const QString& pageKey, const QVariant& result);

private:
    struct Resolved;
    void start(const QString& initialLocation);
    std::optional<Resolved> resolve(const QString& location);
    void applyGo(const Resolved& resolved, const QVariant& extra);
    QString applyPush(const Resolved& resolved, const QVariant& extra);
    void setRoutingError(const QString& location, const QString& error);
    void publish();
    QString nextPageKey();

    AppRouteSessionState sessionState() const;
    AppRouteEntry makeEntry(const QString& location, const AppRouteMatch& match,
                            const QVariant& extra);
    QList<AppRouteEntry> chainFor(const Resolved& resolved, const QVariant& extra,
                                  const QList<AppRouteEntry>& reuse);

    QPointer<AuthSessionController> m_authSession;
    SessionStateReader m_session;
    QList<AppRouteEntry> m_rootStack;
    std::array<QList<AppRouteEntry>, 4> m_branchStacks;
    int m_currentBranch = -1;
    QString m_routingError;
    quint64 m_pageSequence = 0;
    bool m_redirecting = false;
};

// QML: AppNavigation.router, the router whose view is alive (null before there is one), for
// pages that open secondary pages: AppNavigation.router.pushAppPage(component, "settings").
class AppNavigation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(AppRouter* router READ router NOTIFY routerChanged)

public:
    static AppNavigation* instance();
    static AppNavigation* create(QQmlEngine*, QJSEngine*);
    AppRouter* router() const { return AppRouter::current(); }

Q_SIGNALS:
    void routerChanged();

private:
    AppNavigation() = default;
};

// The router the application uses, over the session controller; the caller owns it.
std::unique_ptr<AppRouter> createAppRouter(AuthSessionController* authSession);

}  // namespace corvanta
