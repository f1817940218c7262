/*
 * Loads the overview's daily summary for the current learner and publishes the newest result to
 * QML. A change of session or learner ends in updateAccountIdentity, which announces the identity
 * but loads nothing; a load starts when reload is called. reload takes a new generation, runLoad
 * awaits loadSummarySafely, and the result is stored only while that generation is current. The
 * plan counts are added last, from the controller found through the anchor item, so a controller
 * that arrives after a load shows in the counts from the next load on.
 */
#include "tools_overview_summary_state.h"

#include <QQuickWindow>

#include "pages/learning_plan/session/learning_plan_controller.h"
#include "pages/main/main_page_learning_plan_scope.h"
#include "services/auth/auth_session_controller.h"
#include "services/utils/shared_task.h"

namespace corvanta {

// Neither default load captures this object: one is a static function, the other a lambda without
// captures.
ToolsOverviewSummaryState::ToolsOverviewSummaryState(QObject* parent)
    : ToolsOverviewSummaryState(
          &ToolsOverviewSummaryState::loadStatistics,
          [](LoginUser user) {
              return ToolsOverviewRedesignFeatureLearningDataLoader::shared().load(false,
                                                                                   std::move(user));
          },
          parent) {}

ToolsOverviewSummaryState::ToolsOverviewSummaryState(StatisticsLoad statistics,
                                                     LearningDataLoad learningData, QObject* parent)
    : QObject(parent),
      m_statistics(std::move(statistics)),
      m_learningDataLoad(std::move(learningData)) {}

ToolsOverviewSummaryState::~ToolsOverviewSummaryState() = default;

QObject* ToolsOverviewSummaryState::session() const {
    return m_session.data();
}

void ToolsOverviewSummaryState::setSession(QObject* session) {
    // An object of another type casts to null and so clears the session, just as passing null
    // does.
    auto* controller = qobject_cast<AuthSessionController*>(session);
    if (m_session == controller) {
        return;
    }
    // Without this the previous controller would go on triggering updateAccountIdentity.
    QObject::disconnect(m_sessionConnection);
    m_session = controller;
    if (controller) {
        m_sessionConnection = connect(controller, &AuthSessionController::changed, this,
                                      &ToolsOverviewSummaryState::updateAccountIdentity);
    }
    // Goes out before the identity is refreshed, so a handler that reads accountIdentity here
    // still gets the previous value.
    Q_EMIT sessionChanged();
    updateAccountIdentity();
}

QString ToolsOverviewSummaryState::accountIdentity() const {
    return m_accountIdentity;
}

void ToolsOverviewSummaryState::updateAccountIdentity() {
    const std::optional<LoginUser> learner = currentLearner();
    const QString identity = learner ? learner->accountIdentity() : QString();
    // A session change that leaves the same learner signed in stays silent here; the next load
    // still picks up the fresh user through currentLearner.
    if (identity != m_accountIdentity) {
        m_accountIdentity = identity;
        Q_EMIT accountIdentityChanged();
    }
}

void ToolsOverviewSummaryState::setLearner(std::optional<LoginUser> learner) {
    m_learner = std::move(learner);
    // Never goes back to false: from now on the given learner hides the session's user, and giving
    // none means a visitor, not "ask the session".
    m_learnerGiven = true;
    updateAccountIdentity();
}

std::optional<LoginUser> ToolsOverviewSummaryState::currentLearner() const {
    if (m_learnerGiven) {
        return m_learner;
    }
    return m_session ? m_session->currentUser() : std::nullopt;
}

void ToolsOverviewSummaryState::setAnchor(QQuickItem* anchor) {
    if (m_anchor == anchor) {
        return;
    }
    QObject::disconnect(m_anchorWindowConnection);
    m_anchor = anchor;
    if (anchor) {
        m_anchorWindowConnection = connect(anchor, &QQuickItem::windowChanged, this,
                                           &ToolsOverviewSummaryState::lookUpLearningPlanController);
    }
    Q_EMIT anchorChanged();
    // The item may already be in a window, and then windowChanged would not fire for it, so look
    // once right away.
    lookUpLearningPlanController();
}

void ToolsOverviewSummaryState::lookUpLearningPlanController() {
    // Without an anchor or a window the controller found earlier is kept. Inside a window the
    // lookup decides, and a result that is no LearningPlanController clears it.
    if (m_anchor && m_anchor->window()) {
        setLearningPlanController(qobject_cast<LearningPlanController*>(
            MainPageLearningPlanScope::maybeOf(m_anchor.data())));
    }
}

LearningPlanController* ToolsOverviewSummaryState::learningPlanController() const {
    return m_learningPlan.data();
}

QObject* ToolsOverviewSummaryState::learningPlanControllerObject() const {
    return m_learningPlan.data();
}

void ToolsOverviewSummaryState::setLearningPlanController(LearningPlanController* controller) {
    if (m_learningPlan == controller) {
        return;
    }
    m_learningPlan = controller;
    Q_EMIT learningPlanControllerChanged();
}

QCoro::Task<std::optional<LearningStatisticsState>> ToolsOverviewSummaryState::loadStatistics() {
    try {
        LearningStatisticsService service(PracticeDataStorage{}, LearningStatisticsStorage{}, true);
        // Awaiting inside the try is what catches failures of the running load; handing the task
        // on unawaited would let them reach the caller. The service lives in this coroutine's
        // frame until the load ends.
        co_return co_await service.load();
    } catch (...) {
        co_return std::nullopt;
    }
}

void ToolsOverviewSummaryState::reload() {
    // Makes every earlier load outdated at once. If load A is followed by B and A finishes last,
    // A's result is dropped and B's stays.
    const GenerationCounter::Value generation = m_generation.advance();
    std::optional<LoginUser> learner = currentLearner();
    // For a visitor this also ends the loading flag of a load still running for a learner who has
    // left, because a dropped load returns without touching the flag.
    setLoading(learner.has_value());
    // The returned task is not kept: a QCoro task starts running at once and goes on after its
    // handle is destroyed.
    runLoad(generation, std::move(learner));
}

QCoro::Task<> ToolsOverviewSummaryState::runLoad(GenerationCounter::Value generation,
                                                 std::optional<LoginUser> learner) {
    QPointer self(this);
    // Noted now because the learner is moved away in the next statement.
    const bool learnerPresent = learner.has_value();
    const std::optional<ToolsOverviewRedesignFeatureDailySummary> loaded =
        co_await loadSummarySafely(std::move(learner));
    // The object may have been destroyed during the await, so the pointer is tested before the
    // member m_generation is read.
    if (!self || !m_generation.isCurrent(generation)) {
        co_return;
    }
    m_summary = loaded.value_or(ToolsOverviewRedesignFeatureDailySummary{});
    // Today's plan as the controller sees it when the load ends; a visitor has none.
    if (loaded && learnerPresent && m_learningPlan) {
        // A failed load skips this block and keeps the empty summary's counts even with a
        // controller present. With 5 sections of which 2 are completed, the counts become 2 and 5
        // and the pair (2, 5).
        const LearningPlanTodaySummary today = m_learningPlan->buildTodayPracticeSummary();
        m_summary.completedSectionCount = today.completedSections();
        m_summary.targetSectionCount = static_cast<int>(today.sections.size());
        m_summary.todaySummary =
            std::pair<int, int>{m_summary.completedSectionCount, m_summary.targetSectionCount};
    }
    // A new handle per load, so the panel sees each load as new statistics.
    m_statisticsState =
        m_summary.statisticsState
            ? std::make_shared<const LearningStatisticsState>(*m_summary.statisticsState)
            : nullptr;
    // Visitor loads and failed loads count too; dropped ones do not get here.
    ++m_loadCount;
    setLoading(false);
    Q_EMIT summaryChanged();
}

QVariant ToolsOverviewSummaryState::statisticsState() const {
    if (!m_statisticsState) {
        return {};
    }
    return QVariant::fromValue(LearningStatisticsStateHandle{m_statisticsState});
}

QCoro::Task<std::optional<ToolsOverviewRedesignFeatureDailySummary>>
ToolsOverviewSummaryState::loadSummarySafely(std::optional<LoginUser> learner) {
    // A visitor gets an empty summary, not nullopt, which stands for a failed load; neither source
    // is asked.
    if (!learner) {
        co_return ToolsOverviewRedesignFeatureDailySummary{};
    }
    try {
        // Both start before either is awaited.
        const StatisticsLoad statisticsLoad = m_statistics;
        // The load is passed as a parameter because a coroutine copies its parameters into its own
        // frame. A capture would live in the temporary lambda, which is gone once this statement
        // ends while the coroutine may still be suspended.
        auto statistics = SharedTask<std::optional<LearningStatisticsState>>::start(
            [](StatisticsLoad load) -> QCoro::Task<std::optional<LearningStatisticsState>> {
                if (!load) {
                    co_return std::nullopt;
                }
                try {
                    co_return co_await load();
                } catch (...) {
                    // Failing statistics only leave that part empty, so the learning data still
                    // reaches the screen.
                    co_return std::nullopt;
                }
            }(statisticsLoad));
        ToolsOverviewRedesignFeatureDailySummary summary;
        // An exception here goes to the outer catch and fails the whole summary, unlike one from
        // the statistics.
        summary.learningData = co_await m_learningDataLoad(*learner);
        summary.statisticsState = co_await statistics.result();
        co_return summary;
    } catch (...) {
        co_return std::nullopt;
    }
}

void ToolsOverviewSummaryState::setLoading(bool loading) {
    if (m_loading != loading) {
        m_loading = loading;
        Q_EMIT loadingChanged();
    }
}

}  // namespace corvanta
