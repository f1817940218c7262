#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace corvanta {

// The pages of the route table, by route pattern ("/home/history", "/study/plan/:stage",
// "/loading", ...). The module's entry registers them; a route without one shows the router's
// not-found notice.
class AppRoutePages {
public:
    static void registerPage(const QString& pattern, const QUrl& page);
    static std::optional<QUrl> page(const QString& pattern);
    // Every route that builds a page of its own, in table order.
    static const QStringList& pagePatterns();
    static void unregisterPage(const QString& pattern);
};

}  // namespace corvanta
