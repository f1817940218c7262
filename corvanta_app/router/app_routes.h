#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>
#include <stdexcept>

namespace corvanta {

// The shell's branches; the branch index of the shell follows this order.
enum class MainPageBranch { tools, study, personalVocabulary, profile };
inline constexpr int kMainPageBranchCount = 4;

// The learning plan's stages, in the order a stage name is matched.
enum class LearningPlanStage { hub, target, active, sections, calendar, settings };

inline const QString kHidePrimaryNavigationKey = QStringLiteral("mainPage.hidePrimaryNavigation");
inline const QString kHideMobileBottomNavigationKey =
    QStringLiteral("mainPage.hideMobileBottomNavigation");

// A bad argument of a navigation helper: the parameter's name, the message and the given value.
class AppRouteArgumentError : public std::invalid_argument {
public:
    AppRouteArgumentError(QString name, QString message, QString value);
    QString name;
    QString message;
    QString value;
};

// What the route table matched for a location.
struct AppRouteMatch {
    QString pattern;        // e.g. "/home/history", "/profile/secondary/:pageId"
    QString parentPattern;  // the route the match hangs under, empty for a root route
    QVariantMap params;     // path parameters
    int branch = -1;        // shell branch, -1 for a top-level route
    bool hidePrimaryNavigation = false;
    bool hideMobileBottomNavigation = false;
    std::optional<QString> redirectTo;  // a route that only redirects
};

// The route table's match for a location (its path; query and fragment ignored); none when
// nothing matches.
std::optional<AppRouteMatch> matchAppRoute(const QString& location);

// The path of a location; the raw text when it has no parsable path.
QString appLocationPath(const QString& location);

bool appRouteAllowsGuest(const QString& location);

std::optional<QString> appRouteRedirect(bool sessionFailed, bool accountDataSyncFailed,
                                        bool hasUser, bool isLoadingAccountData, bool isRestoring,
                                        const QString& location, bool loginRequiredWithoutUser);

// What the redirect reads from the session controller.
struct AppRouteSessionState {
    bool hasUser = false;
    bool isRestoring = false;
    bool isLoadingAccountData = false;
    bool sessionFailed = false;
    bool accountDataSyncFailed = false;
    bool loginRequired = false;
};

class DictationRouteRequestStore;

// The router's redirect for a matched location, with the dictation's pending-login bookkeeping.
std::optional<QString> redirectAppRoute(const AppRouteSessionState& session,
                                        const QString& location, DictationRouteRequestStore& store);

// A stage name of "/study/plan/:stage"; anything else gives the hub.
LearningPlanStage learningPlanStageFromName(const QString& name);
QString learningPlanStageName(LearningPlanStage stage);

// The secondary-page base of the current path: "", "/dictation", "/login", "/study",
// "/vocabulary" or "/profile".
QString appSecondaryPageBase(const QString& currentPath);
// "<base>/secondary[/immersive]/<trimmed pageId>"; throws AppRouteArgumentError named "pageId"
// with "Expected a non-empty slug." for an id that is empty after trimming or contains "/".
QString appSecondaryPageLocation(const QString& currentPath, const QString& pageId,
                                 bool hidePrimaryNavigation);

// The root path of a branch ("/", "/study", "/vocabulary", "/profile").
QString mainPageBranchRootPath(int branch);

}  // namespace corvanta
