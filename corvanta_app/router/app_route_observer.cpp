/*
 * Turns reports of pushes, pops, removals and replacements into callbacks. didPush() and didPop()
 * first update the record of what is on top, then call the subscribers of the previous route and
 * of the route itself, and then run the listeners. didRemove() and didReplace() go to the
 * listeners without calling subscribers. The lists are used without a lock, so calls belong on one
 * thread.
 */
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

AppRouteObserver::ListenerId AppRouteObserver::addLifecycleListener(Listener listener) {
    // Both kinds of listener draw from one counter, so an id handed out for one list does not turn
    // up in the other.
    const ListenerId id = m_nextListenerId++;
    m_lifecycleListeners.append({id, std::make_shared<Listener>(std::move(listener))});
    return id;
}

void AppRouteObserver::removeLifecycleListener(ListenerId id) {
    m_lifecycleListeners.removeIf([id](const auto& entry) { return entry.first == id; });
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
    // The copy shares the function objects, so a listener removed during the loop stays alive and
    // is still called this round, while one added waits for the next.
    const auto listeners = m_lifecycleListeners;  // listeners may change the set
    for (const auto& entry : listeners) {
        callSafely(*entry.second);
    }
}

void AppRouteObserver::callNavigationListeners() {
    const auto listeners = m_navigationListeners;
    for (const auto& entry : listeners) {
        callSafely(*entry.second);
    }
}

// Returns a copy in subscription order, so a callback may subscribe or unsubscribe while the
// caller loops. The pointers are borrowed: a subscriber must stay alive through that loop even if
// it is unsubscribed meanwhile.
QList<AppRouteAware*> AppRouteObserver::subscribersOf(const AppObservedRoute& route) const {
    QList<AppRouteAware*> result;
    for (const auto& [subscriber, subscribed] : m_subscriptions) {
        if (subscribed == route) {
            result.append(subscriber);
        }
    }
    return result;
}

std::optional<AppObservedRoute> AppRouteObserver::topmostRoute() const {
    if (!m_openDialogs.isEmpty()) {
        return m_openDialogs.last();
    }
    return m_topPage;
}

void AppRouteObserver::trackTopmost(const AppObservedRoute& route, bool opened,
                                    const std::optional<AppObservedRoute>& previous) {
    if (route.isDialogOrSheet()) {
        if (opened) {
            m_openDialogs.append(route);
        } else {
            // The newest of that name: dialogs close from the top.
            const qsizetype at = m_openDialogs.lastIndexOf(route);
            // With A, B and a second A open, closing A removes index 2 and leaves A, B. A dialog
            // that was never reported open gives -1 and changes nothing.
            if (at >= 0) {
                m_openDialogs.remove(at);
            }
        }
        return;
    }
    // Popping a page makes `previous` the top page, or leaves none when it is empty. Open dialogs
    // keep hiding this value in topmostRoute() until the last one is removed.
    m_topPage = opened ? std::optional(route) : previous;
}

void AppRouteObserver::didPush(const AppObservedRoute& route,
                               const std::optional<AppObservedRoute>& previous) {
    // Comes before the callbacks, so subscribers asking for topmostRoute() get the new value too.
    trackTopmost(route, true, previous);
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
    trackTopmost(route, false, previous);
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
                                 const std::optional<AppObservedRoute>& previous) {
    if (previous && !route.isDialogOrSheet()) {
        // Here `previous` is the page on top after the removal, not necessarily the neighbour of
        // the removed page.
        m_topPage = previous;
    }
    reportRouteChange(route);
}

void AppRouteObserver::didReplace(const std::optional<AppObservedRoute>& newRoute,
                                  const std::optional<AppObservedRoute>&) {
    if (newRoute && !newRoute->isDialogOrSheet()) {
        m_topPage = newRoute;
    }
    announce(newRoute);
}

void AppRouteObserver::reportRouteChange(const AppObservedRoute& route) {
    announce(route);
}

void AppRouteObserver::announce(const std::optional<AppObservedRoute>& route) {
    callLifecycleListeners();
    // A missing route counts as page navigation, so didReplace() with no new route still reaches
    // both kinds of listeners.
    if (route && route->isDialogOrSheet()) {
        return;
    }
    callNavigationListeners();
}

void AppRouteObserver::subscribe(AppRouteAware* subscriber, const AppObservedRoute& route) {
    // A repeated pair would make the subscriber hear each event twice. One subscriber may still
    // follow several different routes.
    for (const auto& entry : m_subscriptions) {
        if (entry.first == subscriber && entry.second == route) {
            return;
        }
    }
    m_subscriptions.append({subscriber, route});
}

void AppRouteObserver::unsubscribe(AppRouteAware* subscriber) {
    // Drops every route of this subscriber. The list holds raw pointers, so this has to run before
    // the subscriber is destroyed.
    m_subscriptions.removeIf([subscriber](const auto& entry) { return entry.first == subscriber; });
}

void AppRouteObserver::followPage(AppRouteAware* subscriber, const QString& location) {
    unsubscribe(subscriber);
    if (!location.isEmpty()) {
        subscribe(subscriber, {AppObservedRoute::Kind::page, location});
    }
}

}  // namespace corvanta
