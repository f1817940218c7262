/*
 * Keeps the visible month, selected day and loaded counts of one calendar, and works out a plan
 * status for a date. Month and day changes take effect at once and emit changed(), while counts
 * arrive later from a detached coroutine that stores them only if no newer reload has begun.
 * Status queries go through a per-date cache that is emptied when any part of its key differs from
 * the last call. The loaded counts play no part in the status, which comes from the plan
 * controller and today's date.
 */
#include "pages/learning_plan/calendar/learning_calendar_controller.h"

#include <QPointer>

#include <algorithm>

#include "pages/learning_plan/session/learning_plan_controller.h"
#include "services/utils/detached_task.h"
#include "services/utils/time_of_day.h"

namespace corvanta {

// The unstudied case leaves the switch for the shared return, so a value outside the enum is named
// "unstudied" as well.
QString learningCalendarDayStatusName(LearningCalendarDayStatus status) {
    switch (status) {
    case LearningCalendarDayStatus::completed:
        return QStringLiteral("completed");
    case LearningCalendarDayStatus::incomplete:
        return QStringLiteral("incomplete");
    case LearningCalendarDayStatus::newPlan:
        return QStringLiteral("newPlan");
    case LearningCalendarDayStatus::unstudied:
        break;
    }
    return QStringLiteral("unstudied");
}

namespace {

QDate monthOnly(const QDate& date) {
    return QDate(date.year(), date.month(), 1);
}

bool sameMonth(const QDate& a, const QDate& b) {
    return a.year() == b.year() && a.month() == b.month();
}

}  // namespace

LearningCalendarController::LearningCalendarController(std::optional<QDate> month,
                                                       QObject* parent, Today today)
    : QObject(parent),
      m_today(today ? std::move(today) : Today([] { return clockToday(); })),
      m_loader([](std::optional<QStringList> ids) {
          // The service object is a temporary that is gone once this statement ends, while the
          // load may still be waiting. load() must therefore not use instance members of the
          // service after it suspends.
          return LearningPlanCalendarDataService().load(std::move(ids));
      }) {
    // A missing or invalid month falls back to today's. m_today has to be set by now, as both
    // lines call it.
    m_visibleMonth = monthOnly(month && month->isValid() ? *month : m_today());
    m_selectedDay = defaultSelectedDay(m_visibleMonth);
}

// With today on 14 March, March opens on day 14 and April on day 1.
int LearningCalendarController::defaultSelectedDay(const QDate& month) const {
    const QDate today = m_today();
    return sameMonth(month, today) ? today.day() : 1;
}

QDate LearningCalendarController::selectedDate() const {
    return QDate(m_visibleMonth.year(), m_visibleMonth.month(), m_selectedDay);
}

void LearningCalendarController::updateVisibleMonth(const QDate& date) {
    const QDate month = monthOnly(date);
    // An invalid date gives an invalid month and is ignored. Asking for the month already shown
    // keeps the selected day.
    if (!month.isValid() || month == m_visibleMonth) {
        return;
    }
    m_visibleMonth = month;
    m_selectedDay = defaultSelectedDay(month);
    Q_EMIT changed();
}

// Selects day 1 even on stepping into today's month, unlike updateVisibleMonth(). The stored month
// is its first day, so addMonths() never has to shorten the day.
void LearningCalendarController::changeMonth(int delta) {
    m_visibleMonth = monthOnly(m_visibleMonth.addMonths(delta));
    m_selectedDay = 1;
    Q_EMIT changed();
}

// The day is stored unchecked, so it has to exist in the visible month: 31 in April would make
// selectedDate() an invalid QDate.
void LearningCalendarController::selectDay(int day) {
    m_selectedDay = day;
    Q_EMIT changed();
}

// Without given ids, takes the distinct books of the saved plans, or the current book if there are
// none. Given ids are trimmed and lose blanks and repeats: {" a ", "a", ""} becomes {"a"}. An
// empty result turns into nullopt, which the data service reads as every book, so an empty list
// widens the load instead of emptying it.
std::optional<QStringList> LearningCalendarController::bookIdsToLoad(
    const LearningPlanController& plan, const std::optional<QStringList>& bookIds) {
    QStringList ids;
    if (!bookIds) {
        for (const SavedPlan& saved : plan.state().plans) {
            if (!saved.bookId().trimmed().isEmpty() && !ids.contains(saved.bookId())) {
                ids << saved.bookId();
            }
        }
        const QString current = plan.currentBook().id;
        if (ids.isEmpty() && !current.trimmed().isEmpty()) {
            ids << current;
        }
    } else {
        for (const QString& id : *bookIds) {
            const QString trimmed = id.trimmed();
            if (!trimmed.isEmpty() && !ids.contains(trimmed)) {
                ids << trimmed;
            }
        }
    }
    if (ids.isEmpty()) {
        return std::nullopt;
    }
    return ids;
}

void LearningCalendarController::reloadCalendarData(const LearningPlanController& plan,
                                                    std::optional<QStringList> bookIds) {
    // Raised before the load starts, so a load still running finds its number outdated and drops
    // its result.
    const quint64 generation = ++m_loadGeneration;
    startDetached(runReload(bookIdsToLoad(plan, bookIds), generation));
}

QCoro::Task<> LearningCalendarController::runReload(std::optional<QStringList> ids,
                                                    quint64 generation) {
    QPointer<LearningCalendarController> self(this);
    // Copied because the callable has to outlive the coroutine it starts, even if setLoader()
    // replaces m_loader or the controller is deleted meanwhile.
    Loader loader = m_loader;
    QCoro::Task<LearningPlanCalendarData> load = loader(std::move(ids));
    LearningPlanCalendarData data = co_await std::move(load);
    // The controller may be gone after the wait, so self is tested before its generation is read,
    // and members are reached only through self from here on. If the load throws, this point is
    // not reached and the earlier data stays.
    if (!self || generation != self->m_loadGeneration) {
        co_return;
    }
    self->m_calendarData = std::move(data);
    Q_EMIT self->changed();
}

LearningCalendarDayStatus LearningCalendarController::dayStatus(const LearningPlanController& plan,
                                                                const QDate& date) {
    // Today is part of the key because passing midnight can turn a newPlan day into an incomplete
    // one. The status below is computed from key.today, so a cached value and its key agree on the
    // day.
    const CacheKey key{&plan, plan.planDataRevision(), plan.mutationGeneration(),
                       plan.currentBook().id, m_today()};
    if (!(key == m_cacheKey)) {
        m_cacheKey = key;
        m_statusCache.clear();
    }
    const auto cached = m_statusCache.constFind(date);
    if (cached != m_statusCache.constEnd()) {
        return *cached;
    }
    const LearningCalendarDayStatus status = computeDayStatus(plan, date, key.today);
    m_statusCache.insert(date, status);
    return status;
}

// With a current book, only its sections count, and a book without a saved plan is unstudied
// before any summary is built. Without one, the sections of all books count.
LearningCalendarDayStatus LearningCalendarController::computeDayStatus(
    const LearningPlanController& plan, const QDate& date, const QDate& today) {
    const QString bookId = plan.currentBook().id.trimmed();
    if (!bookId.isEmpty()) {
        const auto& plans = plan.state().plans;
        const bool planned = std::any_of(plans.begin(), plans.end(), [&](const SavedPlan& saved) {
            return saved.bookId() == bookId;
        });
        if (!planned) {
            return LearningCalendarDayStatus::unstudied;
        }
    }
    const LearningPlanTodaySummary summary =
        plan.buildPracticeSummaryForDate(date.startOfDay(), false);
    // allCompleted starts true, so a day without matching sections would look completed if any
    // were not checked first. With one of two sections done, yesterday is incomplete, while today
    // and later days are newPlan.
    bool any = false;
    bool allCompleted = true;
    for (const LearningPlanTodaySection& section : summary.sections) {
        if (!bookId.isEmpty() && section.book.id != bookId) {
            continue;
        }
        any = true;
        allCompleted = allCompleted && section.completed;
    }
    if (!any) {
        return LearningCalendarDayStatus::unstudied;
    }
    if (allCompleted) {
        return LearningCalendarDayStatus::completed;
    }
    return date < today ? LearningCalendarDayStatus::incomplete
                        : LearningCalendarDayStatus::newPlan;
}

}  // namespace corvanta
