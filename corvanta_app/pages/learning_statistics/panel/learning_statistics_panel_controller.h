#pragma once

#include <QtQml/qqmlregistration.h>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "pages/learning_plan/session/learning_plan_controller.h"
#include "pages/learning_statistics/charts/learning_statistics_chart_days.h"
#include "services/statistics/service/learning_statistics_service.h"
#include "services/utils/generation_counter.h"

namespace corvanta {

// What the panel calls outside itself; each defaults to the real one.
struct LearningStatisticsPanelDependencies {
    std::function<QCoro::Task<LearningStatisticsState>(LearningStatisticsCorpusFilter)> load;
    std::function<QCoro::Task<LearningStatisticsCalendarDays>(LearningStatisticsCorpusFilter)>
        loadCalendarDays;
    // Runs the callback after the current frame (the next event-loop turn).
    std::function<void(QObject* context, std::function<void()>)> afterFrame;
    std::function<LearningPlanController*(QObject* parent)> createPlanController;
    std::function<void(LearningPlanController*)> loadPlanController;
    std::function<QDateTime()> now;
};

// The statistics card the home and the active plan embed: its tabs, the shown month, the days
// of that month merged from the loaded windows and the calendar days, and the loads behind
// them. Inputs are set by the host; each setter runs its comparison against the previous value
// once the panel has started. Refreshes asked for within one frame run once after it.
class LearningStatisticsPanelController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Inputs.
    Q_PROPERTY(QObject* learningPlanController READ learningPlanControllerObject WRITE
                   setLearningPlanControllerObject NOTIFY inputsChanged)
    // A list of book ids, or undefined/null for none.
    Q_PROPERTY(QVariant corpusIds READ corpusIdsValue WRITE setCorpusIdsValue NOTIFY inputsChanged)
    Q_PROPERTY(bool showReviewCalendar READ showReviewCalendar WRITE setShowReviewCalendar NOTIFY
                   inputsChanged)
    // A text shown as it is, or undefined/null for the study calendar's label.
    Q_PROPERTY(QVariant calendarTabLabel READ calendarTabLabel WRITE setCalendarTabLabel NOTIFY
                   inputsChanged)
    Q_PROPERTY(bool edgeToEdgeCalendar READ edgeToEdgeCalendar WRITE setEdgeToEdgeCalendar NOTIFY
                   inputsChanged)
    Q_PROPERTY(bool practiceDaysCalendar READ practiceDaysCalendar WRITE setPracticeDaysCalendar
                   NOTIFY inputsChanged)
    Q_PROPERTY(
        QString reviewCorpusId READ reviewCorpusId WRITE setReviewCorpusId NOTIFY inputsChanged)
    Q_PROPERTY(bool loadData READ loadData WRITE setLoadData NOTIFY inputsChanged)
    // The host's statistics as a `LearningStatisticsStateHandle`; anything else means none.
    Q_PROPERTY(
        QVariant statistics READ statisticsValue WRITE setStatisticsValue NOTIFY inputsChanged)
    Q_PROPERTY(double refreshRevision READ refreshRevisionValue WRITE setRefreshRevisionValue NOTIFY
                   inputsChanged)
    // True while the panel sits in a hidden region; data changes then wait for it to show.
    Q_PROPERTY(bool offstage READ offstage WRITE setOffstage NOTIFY inputsChanged)
    Q_PROPERTY(double availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY changed)
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY changed)

    // What the view shows.
    Q_PROPERTY(QStringList tabLabels READ tabLabels NOTIFY changed)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY changed)
    Q_PROPERTY(QString currentLabel READ currentLabel NOTIFY changed)
    Q_PROPERTY(Content content READ content NOTIFY changed)
    Q_PROPERTY(View view READ view NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool compact READ compact NOTIFY changed)
    Q_PROPERTY(int horizontalInset READ horizontalInset NOTIFY changed)
    Q_PROPERTY(QDateTime selectedMonth READ selectedMonthTime NOTIFY changed)
    Q_PROPERTY(QString monthId READ monthIdText NOTIFY changed)
    Q_PROPERTY(QString selectedReviewDateId READ selectedReviewDateIdText NOTIFY changed)
    Q_PROPERTY(LearningStatisticsChartDays* monthDays READ monthDays CONSTANT)
    Q_PROPERTY(QVariantList wordSummaryItems READ wordSummaryItems NOTIFY changed)
    Q_PROPERTY(QVariantList accuracySummaryItems READ accuracySummaryItems NOTIFY changed)
    Q_PROPERTY(QVariantList durationSummaryItems READ durationSummaryItems NOTIFY changed)
    // The learning calendar's controller, made on first need when the host gave none.
    Q_PROPERTY(QObject* calendarController READ calendarControllerObject NOTIFY changed)
    Q_PROPERTY(QVariant calendarBookIds READ calendarBookIds NOTIFY changed)

public:
    enum class Content {
        Words,
        ReviewCalendar,
        Accuracy,
        ListeningTime,
        LearningCalendar,
        Nothing
    };
    Q_ENUM(Content)
    enum class View { Panel, Loading, Failed };
    Q_ENUM(View)

    static constexpr double kCompactWidth = 720;

    explicit LearningStatisticsPanelController(QObject* parent = nullptr);
    LearningStatisticsPanelController(LearningStatisticsPanelDependencies dependencies,
                                      QObject* parent = nullptr);
    ~LearningStatisticsPanelController() override;

    // Creation: subscribes, loads what it may. The view calls it once its inputs are set.
    Q_INVOKABLE void start();
    // Disposal: unsubscribes and disposes the owned plan controller; later answers are dropped.
    Q_INVOKABLE void dispose();
    bool mounted() const { return m_started && !m_disposed; }

    LearningPlanController* learningPlanController() const { return m_hostController; }
    void setLearningPlanController(LearningPlanController* controller);
    QObject* learningPlanControllerObject() const { return m_hostController; }
    void setLearningPlanControllerObject(QObject* controller) {
        setLearningPlanController(qobject_cast<LearningPlanController*>(controller));
    }
    const LearningStatisticsCorpusFilter& corpusIds() const { return m_corpusIds; }
    void setCorpusIds(LearningStatisticsCorpusFilter corpusIds);
    QVariant corpusIdsValue() const;
    void setCorpusIdsValue(const QVariant& value);
    bool showReviewCalendar() const { return m_showReviewCalendar; }
    void setShowReviewCalendar(bool show);
    QVariant calendarTabLabel() const;
    void setCalendarTabLabel(const QVariant& label);
    bool edgeToEdgeCalendar() const { return m_edgeToEdgeCalendar; }
    void setEdgeToEdgeCalendar(bool edgeToEdge);
    bool practiceDaysCalendar() const { return m_practiceDaysCalendar; }
    void setPracticeDaysCalendar(bool practiceDays);
    QString reviewCorpusId() const { return m_reviewCorpusId; }
    void setReviewCorpusId(const QString& corpusId);
    bool loadData() const { return m_loadData; }
    void setLoadData(bool loadData);
    qint64 refreshRevision() const { return m_refreshRevision; }
    void setRefreshRevision(qint64 revision);
    double refreshRevisionValue() const { return static_cast<double>(m_refreshRevision); }
    void setRefreshRevisionValue(double revision) {
        setRefreshRevision(static_cast<qint64>(revision));
    }
    // Statistics the host already loaded; the panel then never loads statistics itself. A new
    // pointer counts as another object.
    void setStatistics(std::shared_ptr<const LearningStatisticsState> statistics);
    QVariant statisticsValue() const {
        return m_statisticsInput
                   ? QVariant::fromValue(LearningStatisticsStateHandle{m_statisticsInput})
                   : QVariant();
    }
    void setStatisticsValue(const QVariant& value) {
        setStatistics(value.canConvert<LearningStatisticsStateHandle>()
                          ? value.value<LearningStatisticsStateHandle>().state
                          : nullptr);
    }
    bool offstage() const { return m_offstage; }
    void setOffstage(bool offstage);
    double availableWidth() const { return m_availableWidth; }
    void setAvailableWidth(double width);
    double windowWidth() const { return m_windowWidth; }
    void setWindowWidth(double width);

    QStringList tabLabels() const;
    int selectedIndex() const { return static_cast<int>(m_selectedIndex); }
    QString currentLabel() const;
    Content content() const;
    View view() const;
    QString errorText() const;
    bool compact() const;
    int horizontalInset() const;
    QDate selectedMonth() const { return m_selectedMonth; }
    QDateTime selectedMonthTime() const { return m_selectedMonth.startOfDay(); }
    QString monthIdText() const { return monthId(m_selectedMonth); }
    std::optional<QDate> selectedWordDate() const { return m_selectedWordDate; }
    QString selectedReviewDateIdText() const { return m_selectedReviewDateId.value_or(QString()); }
    LearningStatisticsChartDays* monthDays() const { return m_monthDays; }
    QVariantList wordSummaryItems() const;
    QVariantList accuracySummaryItems() const;
    QVariantList durationSummaryItems() const;
    LearningPlanController* calendarController() const { return m_calendarController; }
    QObject* calendarControllerObject() const { return m_calendarController; }
    QVariant calendarBookIds() const;
    bool isLearningCalendarSelected() const;
    // The statistics on screen: the host's, else the last loaded ones; none without either.
    const LearningStatisticsState* shownStatistics() const;

    Q_INVOKABLE void selectMetric(int index);
    // The compact menu's choice: a tab position as decimal text.
    Q_INVOKABLE void chooseMetric(const QString& value);
    Q_INVOKABLE void changeMonth(int delta);
    Q_INVOKABLE void setMonth(const QDateTime& date);
    // The words chart's selected day, by its index in the month.
    Q_INVOKABLE void selectWordDay(int index);
    Q_INVOKABLE void selectReviewDate(const QString& dateId);
    // The error state's reload button.
    Q_INVOKABLE void reload() { schedulePlanRefresh(true); }

    // YYYYMM, the year padded to 4 digits.
    static QString monthId(const QDate& month);
    static bool sameCorpusIds(const LearningStatisticsCorpusFilter& a,
                              const LearningStatisticsCorpusFilter& b);
    // The tab index that keeps the same tab when the review tab comes or goes.
    static qint64 shiftedIndex(qint64 index, bool reviewTabAdded);
    // The days of the month: the windows of the state in the order thirty, seven, around
    // today, then the calendar days over them, and a zero day for every missing date.
    static QList<LearningStatisticsDay> daysForMonth(
        const QDate& month, const LearningStatisticsState* state,
        const QHash<QString, LearningStatisticsDay>& calendarDays, const QDate& today);
    static std::optional<LearningStatisticsDay> selectedWordDay(
        const QList<LearningStatisticsDay>& days, const std::optional<QDate>& picked,
        const QDate& today);
    QList<LearningStatisticsDay> daysForSelectedMonth() const;

Q_SIGNALS:
    void inputsChanged();
    void changed();
    // After the learner switched tabs.
    void metricChanged();

private:
    void schedulePlanRefresh(bool reloadData = true);
    void runScheduledRefresh();
    void rebuild();
    void loadStatisticsIfNeeded();
    QCoro::Task<> rememberStatistics(QCoro::Task<LearningStatisticsState> load,
                                     GenerationCounter::Value generation);
    void loadCalendarDaysIfNeeded();
    QCoro::Task<> rememberCalendarDays(GenerationCounter::Value generation);
    void handlePracticeDataChanged();
    void handlePlanChanged();
    LearningPlanController* planControllerFor(bool needed);
    void disposeOwnedLearningPlanController();
    void subscribeHost();
    QDate today() const;

    LearningStatisticsPanelDependencies m_deps;
    bool m_started = false;
    bool m_disposed = false;

    QPointer<LearningPlanController> m_hostController;
    QMetaObject::Connection m_hostConnection;
    LearningStatisticsCorpusFilter m_corpusIds;
    bool m_showReviewCalendar = false;
    std::optional<QString> m_calendarTabLabel;
    bool m_edgeToEdgeCalendar = false;
    bool m_practiceDaysCalendar = false;
    QString m_reviewCorpusId;
    bool m_loadData = false;
    qint64 m_refreshRevision = 0;
    std::shared_ptr<const LearningStatisticsState> m_statisticsInput;
    bool m_offstage = false;
    double m_availableWidth = 0;
    double m_windowWidth = 0;

    qint64 m_selectedIndex = 0;
    std::optional<QDate> m_selectedWordDate;
    std::optional<QString> m_selectedReviewDateId;
    QDate m_selectedMonth;
    QHash<QString, LearningStatisticsDay> m_calendarDays;
    GenerationCounter m_calendarGeneration;
    bool m_refreshScheduled = false;
    bool m_reloadDataPending = false;
    std::optional<LearningStatisticsState> m_statistics;
    GenerationCounter m_statisticsGeneration;
    QPointer<LearningPlanController> m_ownedController;
    int m_seenPlanRevision = 0;
    bool m_refreshWhenVisible = false;
    QList<QMetaObject::Connection> m_revisionConnections;

    // The load the panel shows while nothing loaded is on screen.
    struct ShownLoad {
        GenerationCounter::Value generation = 0;
        bool running = false;
        std::optional<LearningStatisticsState> result;
        std::optional<QString> error;
    };
    std::optional<ShownLoad> m_statisticsFuture;

    LearningStatisticsChartDays* m_monthDays = nullptr;
    QPointer<LearningPlanController> m_calendarController;
};

}  // namespace corvanta
