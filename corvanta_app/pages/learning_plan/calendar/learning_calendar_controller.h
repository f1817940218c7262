#pragma once

#include <QDate>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

#include "pages/learning_plan/calendar/learning_plan_calendar_data_service.h"

namespace corvanta {

class LearningPlanController;

enum class LearningCalendarDayStatus { unstudied, completed, incomplete, newPlan };
QString learningCalendarDayStatusName(LearningCalendarDayStatus status);

// One learning calendar's month, selected day and loaded counts, and each day's plan status.
class LearningCalendarController : public QObject {
    Q_OBJECT

public:
    using Loader =
        std::function<QCoro::Task<LearningPlanCalendarData>(std::optional<QStringList> bookIds)>;
    using Today = std::function<QDate()>;

    explicit LearningCalendarController(std::optional<QDate> month = std::nullopt,
                                        QObject* parent = nullptr, Today today = nullptr);

    // Tests replace the data service's load.
    void setLoader(Loader loader) { m_loader = std::move(loader); }

    QDate visibleMonth() const { return m_visibleMonth; }
    int selectedDay() const { return m_selectedDay; }
    QDate selectedDate() const;
    const LearningPlanCalendarData& calendarData() const { return m_calendarData; }

    void updateVisibleMonth(const QDate& date);
    void changeMonth(int delta);
    void selectDay(int day);
    void reloadCalendarData(const LearningPlanController& plan,
                            std::optional<QStringList> bookIds = std::nullopt);
    // Derived from the plan only. Kept per date while the plan's data revision, mutation
    // generation, current book and today stay the same: a month of cells asks on every build.
    LearningCalendarDayStatus dayStatus(const LearningPlanController& plan, const QDate& date);
    // The same, worked out afresh.
    static LearningCalendarDayStatus computeDayStatus(const LearningPlanController& plan,
                                                      const QDate& date, const QDate& today);

    // The ids a reload counts; none for every book of the practice data.
    static std::optional<QStringList> bookIdsToLoad(const LearningPlanController& plan,
                                                    const std::optional<QStringList>& bookIds);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> runReload(std::optional<QStringList> ids, quint64 generation);
    int defaultSelectedDay(const QDate& month) const;

    Today m_today;
    Loader m_loader;
    QDate m_visibleMonth;
    int m_selectedDay = 1;
    LearningPlanCalendarData m_calendarData;
    quint64 m_loadGeneration = 0;

    struct CacheKey {
        const LearningPlanController* plan = nullptr;
        int revision = -1;
        quint64 generation = 0;
        QString bookId;
        QDate today;
        bool operator==(const CacheKey&) const = default;
    };
    CacheKey m_cacheKey;
    QHash<QDate, LearningCalendarDayStatus> m_statusCache;
};

}  // namespace corvanta
