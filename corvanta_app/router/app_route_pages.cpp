/*
 * Keeps one process-wide map from route pattern to page URL, beside a fixed list of patterns. The
 * router's pageFor() looks a matched pattern up in the map; registering a page does not consult
 * the list.
 */
#include "app_route_pages.h"

#include <QHash>

namespace corvanta {
namespace {

// Built on first use, so a registration during static initialisation does not depend on the order
// of translation units.
QHash<QString, QUrl>& pages() {
    static QHash<QString, QUrl> registered;
    return registered;
}

}  // namespace

void AppRoutePages::registerPage(const QString& pattern, const QUrl& page) {
    // A second registration of the same pattern replaces the first.
    pages().insert(pattern, page);
}

std::optional<QUrl> AppRoutePages::page(const QString& pattern) {
    // Patterns are plain keys here: "/study/plan/:stage" is found as written, not with a stage
    // filled in.
    const auto it = pages().constFind(pattern);
    if (it == pages().constEnd()) {
        return std::nullopt;
    }
    return *it;
}

const QStringList& AppRoutePages::pagePatterns() {
    static const QStringList patterns = {
        QStringLiteral("/loading"),
        QStringLiteral("/404"),
        QStringLiteral("/login"),
        QStringLiteral("/dictation"),
        QStringLiteral("/"),
        QStringLiteral("/home/article-listening"),
        QStringLiteral("/home/learning-statistics"),
        QStringLiteral("/home/review-manager"),
        QStringLiteral("/home/review-calendar"),
        QStringLiteral("/home/review-guide"),
        QStringLiteral("/home/history"),
        QStringLiteral("/home/pdf-word-book"),
        QStringLiteral("/home/words-card"),
        QStringLiteral("/home/wrong-word-export"),
        QStringLiteral("/home/notes"),
        QStringLiteral("/home/data-backup"),
        QStringLiteral("/study"),
        QStringLiteral("/study/plan/book-selection"),
        QStringLiteral("/study/plan/:stage"),
        QStringLiteral("/vocabulary"),
        QStringLiteral("/profile"),
    };
    return patterns;
}

void AppRoutePages::unregisterPage(const QString& pattern) {
    pages().remove(pattern);
}

}  // namespace corvanta
