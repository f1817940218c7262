#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "models/login_user.h"
#include "pages/home/learning_data/tools_overview_learning_data.h"
#include "services/utils/generation_counter.h"

namespace corvanta {

class AuthSessionController;
class LearningPlanController;

// The overview's daily summary: each load reads the statistics and the learning data side by
// side for the signed-in learner; only the newest load's result is shown, the last completed one
// stays on screen meanwhile, and a failed load shows the empty summary.
class ToolsOverviewSummaryState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* session READ session WRITE setSession NOTIFY sessionChanged)
    // The page item: inside the main page, its learning-plan controller gives today's plan.
    Q_PROPERTY(QQuickItem* anchor READ anchor WRITE setAnchor NOTIFY anchorChanged)
    Q_PROPERTY(QObject* learningPlanController READ learningPlanControllerObject NOTIFY
                   learningPlanControllerChanged)
    // The signed-in learner the next load is for; the reload rules follow it, so a load never
    // starts before this state sees the same learner.
    Q_PROPERTY(QString accountIdentity READ accountIdentity NOTIFY accountIdentityChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QVariantMap learningData READ learningData NOTIFY summaryChanged)
    Q_PROPERTY(int completedSections READ completedSections NOTIFY summaryChanged)
    Q_PROPERTY(int targetSections READ targetSections NOTIFY summaryChanged)
    Q_PROPERTY(double progress READ progress NOTIFY summaryChanged)
    Q_PROPERTY(bool hasStatistics READ hasStatistics NOTIFY summaryChanged)
    // The loaded statistics for the statistics panel (a `LearningStatisticsStateHandle`), null
    // without any.
    Q_PROPERTY(QVariant statisticsState READ statisticsState NOTIFY summaryChanged)
    Q_PROPERTY(int loadCount READ loadCount NOTIFY summaryChanged)

public:
    using StatisticsLoad = std::function<QCoro::Task<std::optional<LearningStatisticsState>>()>;
    using LearningDataLoad =
        std::function<QCoro::Task<ToolsOverviewRedesignFeatureLearningData>(LoginUser)>;

    explicit ToolsOverviewSummaryState(QObject* parent = nullptr);
    ToolsOverviewSummaryState(StatisticsLoad statistics, LearningDataLoad learningData,
                              QObject* parent = nullptr);
    ~ToolsOverviewSummaryState() override;

    QObject* session() const;
    void setSession(QObject* session);
    // Without a session object (tests, previews) the learner is given directly.
    void setLearner(std::optional<LoginUser> learner);

    QQuickItem* anchor() const { return m_anchor.data(); }
    // The main page's plan controller is looked up once the item is in a window: a route's page
    // is made before its stack places it.
    void setAnchor(QQuickItem* anchor);
    LearningPlanController* learningPlanController() const;
    QObject* learningPlanControllerObject() const;
    // Today's plan counts come from this controller; none gives 0 / 0.
    void setLearningPlanController(LearningPlanController* controller);

    QString accountIdentity() const;
    bool loading() const { return m_loading; }
    const ToolsOverviewRedesignFeatureDailySummary& summary() const { return m_summary; }
    QVariantMap learningData() const { return m_summary.learningData.toVariantMap(); }
    int completedSections() const { return m_summary.completedSections(); }
    int targetSections() const { return m_summary.targetSections(); }
    double progress() const { return m_summary.progress(); }
    bool hasStatistics() const { return m_summary.statisticsState.has_value(); }
    QVariant statisticsState() const;
    // Completed loads that reached the screen.
    int loadCount() const { return m_loadCount; }

    // Starts a load; a running one goes on, but its result is dropped.
    Q_INVOKABLE void reload();

    // The learning statistics in their non-blocking mode; none on any failure.
    static QCoro::Task<std::optional<LearningStatisticsState>> loadStatistics();

Q_SIGNALS:
    void sessionChanged();
    void anchorChanged();
    void learningPlanControllerChanged();
    void accountIdentityChanged();
    void loadingChanged();
    void summaryChanged();

private:
    std::optional<LoginUser> currentLearner() const;
    QCoro::Task<std::optional<ToolsOverviewRedesignFeatureDailySummary>> loadSummarySafely(
        std::optional<LoginUser> learner);
    QCoro::Task<> runLoad(GenerationCounter::Value generation, std::optional<LoginUser> learner);
    void setLoading(bool loading);
    void updateAccountIdentity();
    void lookUpLearningPlanController();

    StatisticsLoad m_statistics;
    LearningDataLoad m_learningDataLoad;
    QPointer<AuthSessionController> m_session;
    std::optional<LoginUser> m_learner;
    bool m_learnerGiven = false;
    QString m_accountIdentity;
    QMetaObject::Connection m_sessionConnection;
    QPointer<QQuickItem> m_anchor;
    QMetaObject::Connection m_anchorWindowConnection;
    QPointer<LearningPlanController> m_learningPlan;
    GenerationCounter m_generation;
    ToolsOverviewRedesignFeatureDailySummary m_summary;
    std::shared_ptr<const LearningStatisticsState> m_statisticsState;
    bool m_loading = false;
    int m_loadCount = 0;
};

}  // namespace corvanta
