/*
 * Decides when the home page loads its summary again. Data changes, route reports and the page
 * being shown all lead to one question: is the home visible now? If so, a reload is scheduled on a
 * zero-delay timer, which merges requests from the same turn; if not, the home is marked stale and
 * the reload waits until it is seen. The first start and an account change skip that question and
 * ask for a load at once.
 */
#include "tools_overview_reload_state.h"

#include "pages/learning_plan/session/learning_plan_controller.h"
#include "router/app_route_observer.h"
#include "router/app_router.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/statistics/learning_statistics_storage.h"

#include <QUrl>

#include <utility>

namespace corvanta {

ToolsOverviewReloadState::ToolsOverviewReloadState(QObject* parent)
    : ToolsOverviewReloadState(qtTimerFactory(), parent) {}

ToolsOverviewReloadState::ToolsOverviewReloadState(TimerFactory timers, QObject* parent)
    : QObject(parent), m_timers(std::move(timers)), m_readLocation([]() -> std::optional<QString> {
          // Just the path is kept, so "/?tab=1" still counts as "/". Without a router the answer
          // is empty, which the visibility rule accepts as being on the home.
          if (const AppRouter* router = AppRouter::current()) {
              return QUrl(router->location()).path();
          }
          return std::nullopt;
      }) {
    // The listeners end with this object, so they never reach a page that is gone.
    m_navigationListener =
        appRouteObserver().addNavigationListener([this] { settleAfterRouteChange(true); });
    // Every report, dialogs included: closing one over a stale home owes its reload.
    m_lifecycleListener =
        appRouteObserver().addLifecycleListener([this] { settleAfterRouteChange(false); });
}

ToolsOverviewReloadState::~ToolsOverviewReloadState() {
    // Both callbacks hold a bare this and the observer is shared, so they must be removed before
    // the object goes.
    appRouteObserver().removeNavigationListener(m_navigationListener);
    appRouteObserver().removeLifecycleListener(m_lifecycleListener);
}

bool ToolsOverviewReloadState::isHomeVisible(bool pageAlive, bool hiddenByAncestor,
                                             bool topmostRoute,
                                             const std::optional<QString>& locationPath) {
    if (!pageAlive || hiddenByAncestor || !topmostRoute) {
        return false;
    }
    return !locationPath || *locationPath == QStringLiteral("/");
}

bool ToolsOverviewReloadState::isHomeVisible() const {
    const std::optional<AppObservedRoute> topmost = appRouteObserver().topmostRoute();
    // The page counts as alive because this object exists. An unknown topmost route does not hide
    // the home; a dialog or sheet on top does.
    return isHomeVisible(true, !m_shown, !topmost || !topmost->isDialogOrSheet(),
                         m_readLocation ? m_readLocation() : std::nullopt);
}

void ToolsOverviewReloadState::setShown(bool shown) {
    if (m_shown == shown) {
        return;
    }
    m_shown = shown;
    Q_EMIT shownChanged();
    if (shown) {
        // Being shown is not a reason to load by itself: a reload follows only if a change was
        // missed meanwhile.
        reloadIfStaleAndVisible();
    }
}

void ToolsOverviewReloadState::reloadIfStaleAndVisible() {
    if (m_stale && isHomeVisible()) {
        setStale(false);
        scheduleSummaryReload();
    }
}

void ToolsOverviewReloadState::setAccountIdentity(const QString& identity) {
    if (m_accountIdentity == identity) {
        return;
    }
    m_accountIdentity = identity;
    Q_EMIT accountIdentityChanged();
    // Runs whether or not the home is visible, since figures of another account must not wait for
    // a visit. The revision moves first, so bound data is already marked as changed when the load
    // is requested.
    bumpRevision();
    requestLoad();
}

void ToolsOverviewReloadState::setLearningPlanController(QObject* controller) {
    if (m_learningPlan == controller) {
        return;
    }
    // Drops the old controller's signal first, or its later changes would still cause reloads
    // here. A null controller leaves no connection, yet still counts as a data change below.
    QObject::disconnect(m_learningPlanConnection);
    m_learningPlan = controller;
    if (auto* plan = qobject_cast<LearningPlanController*>(controller)) {
        m_learningPlanConnection = connect(plan, &LearningPlanController::changed, this,
                                           &ToolsOverviewReloadState::handleLocalDataChanged);
    }
    Q_EMIT learningPlanControllerChanged();
    handleLocalDataChanged();
}

void ToolsOverviewReloadState::start() {
    requestLoad();
}

void ToolsOverviewReloadState::watchPracticeData() {
    PracticeDataRevisions& revisions = PracticeDataRevisions::instance();
    // Qt::UniqueConnection makes repeated calls harmless: a second connection to the same slot is
    // refused, so one change is handled once. It needs a member function as the slot and does not
    // work with a lambda.
    connect(&revisions, &PracticeDataRevisions::practiceDataRevisionChanged, this,
            &ToolsOverviewReloadState::handleLocalDataChanged, Qt::UniqueConnection);
    connect(&revisions, &PracticeDataRevisions::replacementRevisionChanged, this,
            &ToolsOverviewReloadState::handleLocalDataChanged, Qt::UniqueConnection);
    connect(&LearningStatisticsStorage::revision(), &RevisionCounter::valueChanged, this,
            &ToolsOverviewReloadState::handleLocalDataChanged, Qt::UniqueConnection);
}

void ToolsOverviewReloadState::handleLocalDataChanged() {
    // The revision moves even when the home is hidden. On a visible home, three changes in one
    // turn raise it by 4, three here and one in scheduleSummaryReload, but lead to a single load.
    bumpRevision();
    if (isHomeVisible()) {
        scheduleSummaryReload();
    } else {
        setStale(true);
    }
}

void ToolsOverviewReloadState::handleNavigationChanged() {
    settleAfterRouteChange(true);
}

void ToolsOverviewReloadState::settleAfterRouteChange(bool navigation) {
    // Reports in one turn are merged, and navigation wins: a lifecycle report followed by a
    // navigation is settled as a navigation.
    m_navigationPending = m_navigationPending || navigation;
    if (!m_routeTimer) {
        m_routeTimer = m_timers();
    }
    if (m_routeTimer->isActive()) {
        return;
    }
    // The router's location and the branch's visibility settle within this turn.
    m_routeTimer->start(0, false, [this] {
        // The flag is read and cleared together, so the next turn starts fresh. Navigation to a
        // visible home reloads even if nothing is stale, and navigation away marks it stale; a
        // plain lifecycle report reloads only a stale home.
        const bool navigation = std::exchange(m_navigationPending, false);
        if (!navigation) {
            reloadIfStaleAndVisible();
        } else if (isHomeVisible()) {
            setStale(false);
            scheduleSummaryReload();
        } else {
            setStale(true);
        }
    });
}

void ToolsOverviewReloadState::scheduleSummaryReload() {
    if (m_reloadScheduled) {
        return;
    }
    m_reloadScheduled = true;
    bumpRevision();
    if (!m_reloadTimer) {
        m_reloadTimer = m_timers();
    }
    // The timer belongs to this object, so it never fires after the page is gone.
    m_reloadTimer->start(0, false, [this] {
        // Cleared before the request, so a change made while the signal is handled can schedule
        // another reload.
        m_reloadScheduled = false;
        requestLoad();
    });
}

void ToolsOverviewReloadState::bumpRevision() {
    ++m_dataRevision;
    Q_EMIT dataRevisionChanged();
}

void ToolsOverviewReloadState::setStale(bool stale) {
    if (m_stale == stale) {
        return;
    }
    m_stale = stale;
    Q_EMIT staleChanged();
}

void ToolsOverviewReloadState::requestLoad() {
    // Counted before the signal, so a handler that reads the count sees its own request included.
    ++m_summaryLoadCount;
    Q_EMIT summaryLoadRequested();
}

}  // namespace corvanta
