#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace corvanta {

class AppRouter;

// Completes once the page `pageKey` has left the router's stacks (popped or replaced), or the
// router is gone; at once when the router does not hold it.
QCoro::Task<> whenAppPageClosed(AppRouter* router, QString pageKey);

}  // namespace corvanta
