#include "app_route_observer.h"

#include <QDebug>

#include <exception>

namespace corvanta {
namespace {

// A listener's failure must not stop the others or the navigation.
void callSafely(const AppRouteObserver::Listener& listener) {
    try {
        listener();
    } catch (const std::exception& error) {
        qWarning() << "route listener failed:" << error.what();
    } catch (...) {
        qWarning() << "route listener failed";
    }
}

// Clears the transition route however the notifications end.
class TransitionScope {
public:
    TransitionScope(std::optional<AppObservedRoute>& slot, const AppObservedRoute& route)
        : m_slot(slot) {
        m_slot = route;
    }
    ~TransitionScope() { m_slot.reset(); }

private:
    std::optional<AppObservedRoute>& m_slot;
};

}  // namespace

AppRouteObserver& AppRouteObserver::instance() {
    static AppRouteObserver observer;
    return observer;
}

void AppRouteObserver::addLifecycleListener(Listener listener) {
    m_lifecycleListeners.append(std::make_shared<Listener>(std::move(listener)));
}

AppRouteObserver::ListenerId AppRouteObserver::addNavigationListener(Listener listener) {
    const ListenerId id = m_nextListenerId++;
    m_navigationListeners.append({id, std::make_shared<Listener>(std::move(listener))});
    return id;
}

void AppRouteObserver::removeNavigationListener(ListenerId id) {
    m_navigationListeners.removeIf([id](const auto& entry) { return entry.first == id; });
}

void AppRouteObserver::notifyNavigationChanged() {
    callLifecycleListeners();
    callNavigationListeners();
}

void AppRouteObserver::callLifecycleListeners() {
    const auto listeners = m_lifecycleListeners;  // listeners may change the set
    for (const auto& listener : listeners) {
        callSafely(*listener);
    }
}

void AppRouteObserver::callNavigationListeners() {
    const auto listeners = m_navigationListeners;
    for (const auto& entry : listeners) {
        callSafely(*entry.second);
    }
}

QList<AppRouteAware*> AppRouteObserver::subscribersOf(const AppObservedRoute& route) const {
    QList<AppRouteAware*> result;
    for (const auto& [subscriber, subscribed] : m_subscriptions) {
        if (subscribed == route) {
            result.append(subscriber);
        }
    }
    return result;
}

void AppRouteObserver::didPush(const AppObservedRoute& route,
                               const std::optional<AppObservedRoute>& previous) {
    {
        TransitionScope scope(m_transitionRoute, route);
        if (previous) {
            for (AppRouteAware* subscriber : subscribersOf(*previous)) {
                subscriber->didPushNext();
            }
        }
        for (AppRouteAware* subscriber : subscribersOf(route)) {
            subscriber->didPush();
        }
    }
    reportRouteChange(route);
}

void AppRouteObserver::didPop(const AppObservedRoute& route,
                              const std::optional<AppObservedRoute>& previous) {
    {
        TransitionScope scope(m_transitionRoute, route);
        if (previous) {
            for (AppRouteAware* subscriber : subscribersOf(*previous)) {
                subscriber->didPopNext();
            }
        }
        for (AppRouteAware* subscriber : subscribersOf(route)) {
            subscriber->didPop();
        }
    }
    reportRouteChange(route);
}

void AppRouteObserver::didRemove(const AppObservedRoute& route,
                                 const std::optional<AppObservedRoute>&) {
    reportRouteChange(route);
}

void AppRouteObserver::didReplace(const std::optional<AppObservedRoute>& newRoute,
                                  const std::optional<AppObservedRoute>&) {
    callLifecycleListeners();
    if (newRoute && newRoute->isDialogOrSheet()) {
        return;
    }
    callNavigationListeners();
}

void AppRouteObserver::reportRouteChange(const AppObservedRoute& route) {
    didReplace(route, std::nullopt);
}

void AppRouteObserver::followPage(AppRouteAware* subscriber, const QString& location) {
    unsubscribe(subscriber);
    if (!location.isEmpty()) {
        subscribe(subscriber, {AppObservedRoute::Kind::page, location});
    }
}

void AppRouteObserver::subscribe(AppRouteAware* subscriber, const AppObservedRoute& route) {
    for (const auto& entry : m_subscriptions) {
        if (entry.first == subscriber && entry.second == route) {
            return;
        }
    }
    m_subscriptions.append({subscriber, route});
}

void AppRouteObserver::unsubscribe(AppRouteAware* subscriber) {
    m_subscriptions.removeIf([subscriber](const auto& entry) { return entry.first == subscriber; });
}

}  // namespace corvanta
