#include "app_route_hooks.h"

#include <QPointer>
#include <QQuickItem>

#include <mutex>

#include "app_dialogs.h"
#include "app_processing_controller.h"
#include "app_route_observer.h"
#include "app_router.h"

namespace corvanta {
namespace {

const QByteArray kPageHostPrefix = QByteArrayLiteral("app-route-page:");

AppObservedRoute dialogRoute(const AppDialogRouteEvent& event) {
    return {event.kind == AppDialogRouteEvent::Kind::bottomSheet
                ? AppObservedRoute::Kind::bottomSheet
                : AppObservedRoute::Kind::dialog,
            event.name};
}

// The page under a dialog: the router's current page, when there is a router.
std::optional<AppObservedRoute> pageUnderDialogs() {
    const AppRouter* router = AppRouter::current();
    const AppRouteEntry* entry = router ? router->currentEntry() : nullptr;
    if (!entry) {
        return std::nullopt;
    }
    return AppObservedRoute{AppObservedRoute::Kind::page, entry->location};
}

void reportDialog(const AppDialogRouteEvent& event) {
    const AppObservedRoute route = dialogRoute(event);
    if (event.opened) {
        appRouteObserver().didPush(route, pageUnderDialogs());
    } else {
        appRouteObserver().didPop(route, pageUnderDialogs());
    }
}

AppPageOwnerGuard ownerGuardFor(QQuickItem* context) {
    const QString pageKey = appRoutePageKeyOf(context);
    QPointer<AppRouter> router(AppRouter::current());
    if (pageKey.isEmpty() || !router) {
        return {};  // no owner page: the guard never closes the dialog
    }
    // Still in the router's stacks counts as present, even when covered or in a hidden branch.
    return [router, pageKey] { return !router || router->containsPage(pageKey); };
}

}  // namespace

QString appRoutePageKeyOf(const QQuickItem* item) {
    for (const QQuickItem* at = item; at; at = at->parentItem()) {
        if (at->objectName().toUtf8().startsWith(kPageHostPrefix)) {
            return at->property("pageKey").toString();
        }
    }
    return {};
}

void installAppRouteHooks() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        appRouteObserver().addLifecycleListener(
            [] { AppProcessingController::instance()->notifyRouteChanged(); });
        setAppDialogRouteReporter(&reportDialog);
        setAppPageOwnerGuardProvider(&ownerGuardFor);
    });
}

}  // namespace corvanta
