#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

// A route as the observer sees it: a page of a stack, a dialog or a bottom sheet.
struct AppObservedRoute {
    enum class Kind { page, dialog, bottomSheet };
    Kind kind = Kind::page;
    QString name;  // the location for pages, the dialog's label otherwise

    bool isDialogOrSheet() const { return kind != Kind::page; }
    bool operator==(const AppObservedRoute&) const = default;
};

// A subscriber that follows one route's life: pushed, covered, uncovered, popped.
class AppRouteAware {
public:
    virtual ~AppRouteAware() = default;
    virtual void didPush() {}
    virtual void didPushNext() {}
    virtual void didPopNext() {}
    virtual void didPop() {}
};

// The single route observer: announces navigation to lifecycle listeners (every report) and to
// navigation listeners (every report except dialogs and bottom sheets), and tells route-aware
// subscribers about their route.
class AppRouteObserver {
public:
    using Listener = std::function<void()>;
    using ListenerId = quint64;

    static AppRouteObserver& instance();

    ListenerId addLifecycleListener(Listener listener);
    void removeLifecycleListener(ListenerId id);
    ListenerId addNavigationListener(Listener listener);
    void removeNavigationListener(ListenerId id);

    // The lifecycle listeners, then the navigation listeners.
    void notifyNavigationChanged();

    void didPush(const AppObservedRoute& route, const std::optional<AppObservedRoute>& previous);
    void didPop(const AppObservedRoute& route, const std::optional<AppObservedRoute>& previous);
    void didRemove(const AppObservedRoute& route, const std::optional<AppObservedRoute>& previous);
    void didReplace(const std::optional<AppObservedRoute>& newRoute,
                    const std::optional<AppObservedRoute>& oldRoute);

    void subscribe(AppRouteAware* subscriber, const AppObservedRoute& route);
    void unsubscribe(AppRouteAware* subscriber);
    // Moves the subscriber to the page at this location; an empty one only unsubscribes.
    void followPage(AppRouteAware* subscriber, const QString& location);

    // The route whose push or pop is being reported; set only while subscribers hear of it.
    const std::optional<AppObservedRoute>& transitionRoute() const { return m_transitionRoute; }
    // The route on top of everything: the last dialog or sheet still open, else the page last
    // reported on top; none before any report. Listeners already see the new value.
    std::optional<AppObservedRoute> topmostRoute() const;

private:
    void callLifecycleListeners();
    void callNavigationListeners();
    void reportRouteChange(const AppObservedRoute& route);
    void announce(const std::optional<AppObservedRoute>& route);
    QList<AppRouteAware*> subscribersOf(const AppObservedRoute& route) const;

    void trackTopmost(const AppObservedRoute& route, bool opened,
                      const std::optional<AppObservedRoute>& previous);

    QList<std::pair<ListenerId, std::shared_ptr<Listener>>> m_lifecycleListeners;
    QList<std::pair<ListenerId, std::shared_ptr<Listener>>> m_navigationListeners;
    ListenerId m_nextListenerId = 1;
    QList<std::pair<AppRouteAware*, AppObservedRoute>> m_subscriptions;
    std::optional<AppObservedRoute> m_transitionRoute;
    QList<AppObservedRoute> m_openDialogs;
    std::optional<AppObservedRoute> m_topPage;
};

inline AppRouteObserver& appRouteObserver() {
    return AppRouteObserver::instance();
}

}  // namespace corvanta
