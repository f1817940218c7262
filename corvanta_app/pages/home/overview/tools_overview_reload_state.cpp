#include "tools_overview_reload_state.h"

#include "pages/learning_plan/session/learning_plan_controller.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/statistics/learning_statistics_storage.h"

namespace corvanta {

ToolsOverviewReloadState::ToolsOverviewReloadState(QObject* parent)
    : ToolsOverviewReloadState(qtTimerFactory(), parent) {}

ToolsOverviewReloadState::ToolsOverviewReloadState(TimerFactory timers, QObject* parent)
    : QObject(parent), m_timers(std::move(timers)) {}

ToolsOverviewReloadState::~ToolsOverviewReloadState() = default;

bool ToolsOverviewReloadState::isHomeVisible(bool pageAlive, bool hiddenByAncestor,
                                             bool topmostRoute,
                                             const std::optional<QString>& locationPath) {
    if (!pageAlive || hiddenByAncestor || !topmostRoute) {
        return false;
    }
    return !locationPath || *locationPath == QStringLiteral("/");
}

void ToolsOverviewReloadState::setHomeVisible(bool visible) {
    if (m_homeVisible == visible) {
        return;
    }
    m_homeVisible = visible;
    Q_EMIT homeVisibleChanged();
    if (visible && m_stale) {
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
    bumpRevision();
    requestLoad();
}

void ToolsOverviewReloadState::setLearningPlanController(QObject* controller) {
    if (m_learningPlan == controller) {
        return;
    }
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
    connect(&revisions, &PracticeDataRevisions::practiceDataRevisionChanged, this,
            &ToolsOverviewReloadState::handleLocalDataChanged, Qt::UniqueConnection);
    connect(&revisions, &PracticeDataRevisions::replacementRevisionChanged, this,
            &ToolsOverviewReloadState::handleLocalDataChanged, Qt::UniqueConnection);
    connect(&LearningStatisticsStorage::revision(), &RevisionCounter::valueChanged, this,
            &ToolsOverviewReloadState::handleLocalDataChanged, Qt::UniqueConnection);
}

void ToolsOverviewReloadState::handleLocalDataChanged() {
    bumpRevision();
    if (m_homeVisible) {
        scheduleSummaryReload();
    } else {
        setStale(true);
    }
}

void ToolsOverviewReloadState::handleNavigationChanged() {
    if (m_homeVisible) {
        setStale(false);
        scheduleSummaryReload();
    } else {
        setStale(true);
    }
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
    ++m_summaryLoadCount;
    Q_EMIT summaryLoadRequested();
}

}  // namespace corvanta
