#pragma once

#include <QString>

class QQuickItem;

namespace corvanta {

class AppRouter;

// Connects the shell's overlays to the router, once per process: a route change ends the
// page-bound blocking processing tasks, dialogs and bottom sheets report themselves to the route
// observer, and a dialog closes when the page that opened it has left the router's stacks.
void installAppRouteHooks();

// The key of the routed page that holds `item`, empty outside any routed page.
QString appRoutePageKeyOf(const QQuickItem* item);

}  // namespace corvanta
