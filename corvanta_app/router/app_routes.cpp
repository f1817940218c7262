/*
 * Turns location strings into route matches and decides where a session must be sent instead.
 * Matching reduces a location to its path and tries the patterns in a fixed order, so a specific
 * path has to be tested before a parameter that would also accept it. The redirect has two layers:
 * one works from session flags and the location alone, the other wraps it and remembers an
 * interrupted "/dictation" request in the store the caller passes in. The helpers for secondary
 * pages build locations in the shape the matcher reads back, so prefixes and slug rules must
 * change on both sides together.
 */
#include "app_routes.h"

#include "dictation_route_request_store.h"
#include "services/utils/text_semantics.h"

#include <QStringList>
#include <QUrl>

#include <array>

namespace corvanta {
namespace {

// Navigation flags copied into a match: the first hides the primary navigation, the second the
// mobile bottom bar.
struct Meta {
    bool hidePrimary;
    bool hideBottom;
};
// Equal in value to kNone but kept for the four branch roots; kNone marks the pages outside the
// shell and the route that only redirects.
constexpr Meta kRoot{false, false};
constexpr Meta kTool{false, true};
constexpr Meta kImmersive{true, true};
constexpr Meta kNone{false, false};

// Entries have no leading slash, so the matcher drops the first character of a path before the
// lookup. A tool that guests may open also needs an entry, with the slash, in appRouteAllowsGuest.
const QStringList& toolRoutePaths() {
    static const QStringList paths = {
        QStringLiteral("home/article-listening"),
        QStringLiteral("home/learning-statistics"),
        QStringLiteral("home/review-manager"),
        QStringLiteral("home/review-calendar"),
        QStringLiteral("home/review-guide"),
        QStringLiteral("home/history"),
        QStringLiteral("home/pdf-word-book"),
        QStringLiteral("home/words-card"),
        QStringLiteral("home/wrong-words"),
        QStringLiteral("home/wrong-word-export"),
        QStringLiteral("home/notes"),
        QStringLiteral("home/data-backup"),
    };
    return paths;
}

// Leaves params and redirectTo empty; callers fill them in afterwards where the route has any.
AppRouteMatch make(QString pattern, QString parent, int branch, Meta meta) {
    AppRouteMatch match;
    match.pattern = std::move(pattern);
    match.parentPattern = std::move(parent);
    match.branch = branch;
    match.hidePrimaryNavigation = meta.hidePrimary;
    match.hideMobileBottomNavigation = meta.hideBottom;
    return match;
}

bool isSlug(const QString& segment) {
    return !segment.isEmpty() && !segment.contains(u'/');
}

// The secondary pair under `parent`: "<parent>/secondary/:pageId" and
// "<parent>/secondary/immersive/:pageId".
std::optional<AppRouteMatch> matchSecondary(const QString& path, const QString& parent,
                                            int branch) {
    // The root parent contributes nothing, giving "/secondary/" rather than "//secondary/".
    const QString prefix =
        (parent == QStringLiteral("/") ? QString() : parent) + QStringLiteral("/secondary/");
    if (!path.startsWith(prefix)) {
        return std::nullopt;
    }
    const QString rest = path.mid(prefix.size());
    const QString immersivePrefix = QStringLiteral("immersive/");
    // Tested before the plain form, whose slug check would reject the extra slash. With parent
    // "/profile", "/profile/secondary/immersive/settings" gives pageId "settings" here, while
    // "/profile/secondary/immersive" falls through and becomes an ordinary page whose id is
    // "immersive".
    if (rest.startsWith(immersivePrefix) && isSlug(rest.mid(immersivePrefix.size()))) {
        AppRouteMatch match =
            make(prefix + QStringLiteral("immersive/:pageId"), parent, branch, kImmersive);
        match.params.insert(QStringLiteral("pageId"), rest.mid(immersivePrefix.size()));
        return match;
    }
    if (isSlug(rest)) {
        AppRouteMatch match =
            make(prefix + QStringLiteral(":pageId"), parent, branch, Meta{false, true});
        match.params.insert(QStringLiteral("pageId"), rest);
        return match;
    }
    return std::nullopt;
}

}  // namespace

// The base class is initialized before the members, so the text is copied into what() before
// message is moved from.
AppRouteArgumentError::AppRouteArgumentError(QString name, QString message, QString value)
    : std::invalid_argument(message.toStdString()),
      name(std::move(name)),
      message(std::move(message)),
      value(std::move(value)) {}

QString appLocationPath(const QString& location) {
    const QUrl url(location, QUrl::StrictMode);
    if (!url.isValid()) {
        return location;
    }
    return url.path();
}

std::optional<AppRouteMatch> matchAppRoute(const QString& location) {
    QString path = appLocationPath(location);
    // Drops a single trailing slash, so "/study/" matches as "/study". The length test keeps "/"
    // from becoming an empty path.
    if (path.size() > 1 && path.endsWith(u'/')) {
        path.chop(1);
    }
    const int tools = static_cast<int>(MainPageBranch::tools);
    const int study = static_cast<int>(MainPageBranch::study);
    const int vocabulary = static_cast<int>(MainPageBranch::personalVocabulary);
    const int profile = static_cast<int>(MainPageBranch::profile);

    if (path == QStringLiteral("/loading") || path == QStringLiteral("/404")) {
        return make(path, {}, -1, kNone);
    }
    if (path == QStringLiteral("/login")) {
        return make(path, {}, -1, kNone);
    }
    if (auto match = matchSecondary(path, QStringLiteral("/login"), -1)) {
        return match;
    }
    if (path == QStringLiteral("/dictation")) {
        return make(path, {}, -1, kImmersive);
    }
    if (auto match = matchSecondary(path, QStringLiteral("/dictation"), -1)) {
        return match;
    }
    if (path == QStringLiteral("/")) {
        return make(path, {}, tools, kRoot);
    }
    if (path.startsWith(QStringLiteral("/home/"))) {
        const QString child = path.mid(1);
        // Every "/home/" path is settled inside this block; one that is not in the table is
        // unmatched and never reaches the patterns below.
        if (!toolRoutePaths().contains(child)) {
            return std::nullopt;
        }
        if (child == QStringLiteral("home/wrong-words")) {
            AppRouteMatch match = make(path, QStringLiteral("/"), tools, kNone);
            // Only records the target; the match still describes "/home/wrong-words" itself.
            match.redirectTo = QStringLiteral("/home/words-card");
            return match;
        }
        return make(path, QStringLiteral("/"), tools, kTool);
    }
    if (auto match = matchSecondary(path, QStringLiteral("/"), tools)) {
        return match;
    }
    if (path == QStringLiteral("/study")) {
        return make(path, {}, study, kRoot);
    }
    // Must come before the stage pattern, which would otherwise take "book-selection" as a stage
    // name.
    if (path == QStringLiteral("/study/plan/book-selection")) {
        return make(path, {}, study, kTool);
    }
    const QString planPrefix = QStringLiteral("/study/plan/");
    // Any single segment is accepted, so an unknown stage still matches; learningPlanStageFromName
    // later reads such a name as the hub.
    if (path.startsWith(planPrefix) && isSlug(path.mid(planPrefix.size()))) {
        AppRouteMatch match = make(QStringLiteral("/study/plan/:stage"), {}, study, kTool);
        match.params.insert(QStringLiteral("stage"), path.mid(planPrefix.size()));
        return match;
    }
    if (auto match = matchSecondary(path, QStringLiteral("/study"), study)) {
        return match;
    }
    if (path == QStringLiteral("/vocabulary")) {
        return make(path, {}, vocabulary, kRoot);
    }
    if (auto match = matchSecondary(path, QStringLiteral("/vocabulary"), vocabulary)) {
        return match;
    }
    if (path == QStringLiteral("/profile")) {
        return make(path, {}, profile, kRoot);
    }
    if (auto match = matchSecondary(path, QStringLiteral("/profile"), profile)) {
        return match;
    }
    return std::nullopt;
}

// Compares the text as given, without parsing it: an exact entry does not match when a query or
// trailing slash follows. Prefix entries cover everything below them, so "/study/plan/target" is
// open to guests while "/home/learning-statistics" is not.
bool appRouteAllowsGuest(const QString& location) {
    static const std::array<QString, 6> prefixes = {
        QStringLiteral("/study/plan/"),           QStringLiteral("/study/secondary/"),
        QStringLiteral("/dictation/secondary/"),  QStringLiteral("/secondary/"),
        QStringLiteral("/vocabulary/secondary/"), QStringLiteral("/profile/secondary/"),
    };
    static const QStringList exact = {
        QStringLiteral("/"),
        QStringLiteral("/study"),
        QStringLiteral("/vocabulary"),
        QStringLiteral("/profile"),
        QStringLiteral("/home/review-manager"),
        QStringLiteral("/home/review-calendar"),
        QStringLiteral("/home/review-guide"),
        QStringLiteral("/home/article-listening"),
        QStringLiteral("/home/notes"),
        QStringLiteral("/home/pdf-word-book"),
        QStringLiteral("/home/history"),
        QStringLiteral("/home/words-card"),
        QStringLiteral("/home/wrong-words"),
        QStringLiteral("/home/wrong-word-export"),
        QStringLiteral("/home/data-backup"),
        QStringLiteral("/404"),
    };
    for (const QString& prefix : prefixes) {
        if (location.startsWith(prefix)) {
            return true;
        }
    }
    return exact.contains(location);
}

// The first rule that applies wins, so the order is the priority: required login, failed account
// sync, failed session, work in progress, then guest and signed-in rules. An empty result means
// the location may stay.
std::optional<QString> appRouteRedirect(bool sessionFailed, bool accountDataSyncFailed,
                                        bool hasUser, bool isLoadingAccountData, bool isRestoring,
                                        const QString& location, bool loginRequiredWithoutUser) {
    const QString login = QStringLiteral("/login");
    const QString loading = QStringLiteral("/loading");
    const bool onLogin = location == login || location.startsWith(QStringLiteral("/login/"));
    // Staying put is reported as no redirect; returning the current location would send the router
    // to where it already is.
    const auto unlessAt = [&](const QString& target) -> std::optional<QString> {
        if (location == target) {
            return std::nullopt;
        }
        return target;
    };
    if (loginRequiredWithoutUser && !hasUser) {
        if (onLogin) {
            return std::nullopt;
        }
        return login;
    }
    if (accountDataSyncFailed) {
        return unlessAt(loading);
    }
    if (sessionFailed && !hasUser) {
        return unlessAt(login);
    }
    if (isLoadingAccountData || isRestoring) {
        return unlessAt(loading);
    }
    if (!hasUser) {
        if (onLogin || appRouteAllowsGuest(location)) {
            return std::nullopt;
        }
        // A guest whose startup has finished leaves the loading page for the home page; elsewhere
        // a location closed to guests leads to the login page.
        return location == loading ? QStringLiteral("/") : login;
    }
    // Exact comparison, so a signed-in user can remain on a page below "/login/".
    if (location == loading || location == login) {
        return QStringLiteral("/");
    }
    return std::nullopt;
}

// Updates the store first, then picks a target, since the later steps depend on whether a request
// is pending. Example: a guest opens "/dictation", the request is marked and the result is
// "/login"; once a user exists there, the stored location is consumed and returned.
std::optional<QString> redirectAppRoute(const AppRouteSessionState& session,
                                        const QString& location,
                                        DictationRouteRequestStore& store) {
    const QString dictation = QStringLiteral("/dictation");
    const QString login = QStringLiteral("/login");
    const QString loading = QStringLiteral("/loading");
    const bool hasUser = session.hasUser;

    if (location == dictation && (session.isRestoring || !hasUser)) {
        store.markLoginPending();
    }
    if (location == loading && !store.isLoginPending()) {
        store.clear();
    }
    // Moving to any other page abandons the request, so a later login does not jump back to
    // dictation. The three exempt locations are the ones the request itself passes through.
    if (store.isLoginPending() && location != dictation && location != login &&
        location != loading) {
        store.clear();
    }

    // Checked ahead of the login-required rule in appRouteRedirect, so loading account data takes
    // precedence over it here.
    if (session.isLoadingAccountData || session.accountDataSyncFailed) {
        return location == loading ? std::nullopt : std::optional<QString>(loading);
    }
    if (session.sessionFailed && !hasUser) {
        return location == login ? std::nullopt : std::optional<QString>(login);
    }
    // Needed before the general rules, which would send a guest on the loading page to "/" and so
    // drop the pending request on the next pass.
    if (!session.isRestoring && location == loading && store.isLoginPending()) {
        if (hasUser) {
            return store.consumePendingLoginLocation();
        }
        return login;
    }
    // With nothing pending, control falls through and the general rules send the user to "/".
    if (!session.isRestoring && hasUser && location == login) {
        if (auto pending = store.consumePendingLoginLocation()) {
            return pending;
        }
    }
    return appRouteRedirect(session.sessionFailed, session.accountDataSyncFailed, hasUser,
                            session.isLoadingAccountData, session.isRestoring, location,
                            session.loginRequired && !hasUser);
}

// The loop bound relies on settings being the last enumerator; a stage added after it would never
// be found by name. Matching is case-sensitive, and unknown or empty names give the hub.
LearningPlanStage learningPlanStageFromName(const QString& name) {
    for (int i = 0; i <= static_cast<int>(LearningPlanStage::settings); ++i) {
        const auto stage = static_cast<LearningPlanStage>(i);
        if (learningPlanStageName(stage) == name) {
            return stage;
        }
    }
    return LearningPlanStage::hub;
}

QString learningPlanStageName(LearningPlanStage stage) {
    switch (stage) {
        case LearningPlanStage::hub:
            return QStringLiteral("hub");
        case LearningPlanStage::target:
            return QStringLiteral("target");
        case LearningPlanStage::active:
            return QStringLiteral("active");
        case LearningPlanStage::sections:
            return QStringLiteral("sections");
        case LearningPlanStage::calendar:
            return QStringLiteral("calendar");
        case LearningPlanStage::settings:
            return QStringLiteral("settings");
    }
    // Reached only for a value outside the enumeration, such as one cast from an integer.
    return QStringLiteral("hub");
}

QString appSecondaryPageBase(const QString& path) {
    // Requires the slash after the root, so "/study/plan/hub" belongs to "/study" but "/studyroom"
    // does not.
    const auto under = [&](const QString& root) {
        return path == root || path.startsWith(root + u'/');
    };
    if (path == QStringLiteral("/") || path.startsWith(QStringLiteral("/home/")) ||
        path.startsWith(QStringLiteral("/secondary/"))) {
        return {};
    }
    for (const QString& root :
         {QStringLiteral("/dictation"), QStringLiteral("/login"), QStringLiteral("/study"),
          QStringLiteral("/vocabulary"), QStringLiteral("/profile")}) {
        if (under(root)) {
            return root;
        }
    }
    return {};
}

// The base comes from the current page's root, not its full path, so secondary pages do not nest:
// from "/profile/secondary/a", the id " settings " gives "/profile/secondary/settings". The
// exception carries the untrimmed id.
QString appSecondaryPageLocation(const QString& currentPath, const QString& pageId,
                                 bool hidePrimaryNavigation) {
    const QString id = jsTrim(pageId);
    if (id.isEmpty() || id.contains(u'/')) {
        throw AppRouteArgumentError(QStringLiteral("pageId"),
                                    QStringLiteral("Expected a non-empty slug."), pageId);
    }
    return appSecondaryPageBase(currentPath) + QStringLiteral("/secondary") +
           (hidePrimaryNavigation ? QStringLiteral("/immersive") : QString()) + u'/' + id;
}

// The case numbers follow the order of MainPageBranch and must change with it. Index 0 and
// anything out of range, including -1, give "/".
QString mainPageBranchRootPath(int branch) {
    switch (branch) {
        case 1:
            return QStringLiteral("/study");
        case 2:
            return QStringLiteral("/vocabulary");
        case 3:
            return QStringLiteral("/profile");
        default:
            return QStringLiteral("/");
    }
}

}  // namespace corvanta
