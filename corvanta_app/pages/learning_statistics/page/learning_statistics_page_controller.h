#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "pages/learning_statistics/charts/learning_statistics_chart_days.h"
#include "router/app_route_observer.h"
#include "services/statistics/service/learning_statistics_service.h"
#include "services/utils/generation_counter.h"

namespace corvanta {

// The learning statistics page: one load of every book's statistics, redone on refresh, on the
// reload button and whenever a page or dialog above it is popped; today's four tiles and the two
// charts' days follow the newest load.
class LearningStatisticsPageController : public QObject, private AppRouteAware {
    Q_OBJECT
    QML_ELEMENT
    // The page's route, under which it follows the app route observer.
    Q_PROPERTY(QString routeName READ routeName WRITE setRouteName NOTIFY changed)
    Q_PROPERTY(Status status READ status NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    // Each tile: icon, title, value, caption, accent.
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
    Q_PROPERTY(LearningStatisticsChartDays* daysAroundToday READ daysAroundToday CONSTANT)
    Q_PROPERTY(LearningStatisticsChartDays* lastSevenDays READ lastSevenDays CONSTANT)

public:
    enum class Status { Loading, Failed, Ready };
    Q_ENUM(Status)

    using Load = std::function<QCoro::Task<LearningStatisticsState>()>;

    static constexpr double kSideBySideWidth = 960;
    static constexpr double kOneRowWidth = 760;

    explicit LearningStatisticsPageController(QObject* parent = nullptr);
    explicit LearningStatisticsPageController(Load load, QObject* parent = nullptr);
    ~LearningStatisticsPageController() override;

    QString routeName() const { return m_routeName; }
    void setRouteName(const QString& name);
    Status status() const { return m_status; }
    QString errorText() const { return m_errorText; }
    QVariantList tiles() const;
    LearningStatisticsChartDays* daysAroundToday() const { return m_daysAroundToday; }
    LearningStatisticsChartDays* lastSevenDays() const { return m_lastSevenDays; }
    const std::optional<LearningStatisticsState>& state() const { return m_state; }

    // A new load; the page shows its loading view until that load ends.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void dispose();

    static QString durationLabel(qint64 seconds);
    Q_INVOKABLE static bool chartsSideBySide(double width) { return width >= kSideBySideWidth; }
    Q_INVOKABLE static bool summaryInOneRow(double width) { return width >= kOneRowWidth; }

Q_SIGNALS:
    void changed();

private:
    void didPopNext() override { refresh(); }
    QCoro::Task<> runLoad(GenerationCounter::Value generation);

    Load m_load;
    QString m_routeName;
    Status m_status = Status::Loading;
    QString m_errorText;
    std::optional<LearningStatisticsState> m_state;
    GenerationCounter m_generation;
    bool m_disposed = false;
    LearningStatisticsChartDays* m_daysAroundToday = nullptr;
    LearningStatisticsChartDays* m_lastSevenDays = nullptr;
};

}  // namespace corvanta
