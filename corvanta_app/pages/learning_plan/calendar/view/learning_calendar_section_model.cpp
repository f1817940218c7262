/*
 * Presents one calendar controller to QML as properties that share a single changed() signal, so
 * any change makes bindings read them again. A new plan controller, a different set of book ids or
 * a change in the plan starts a reload, and the finished load comes back through the controller's
 * signal. The day cells are rebuilt on each read, coloured either by practice time or by plan
 * status. The overview figures are read from the loaded counts of the selected date.
 */
#include "pages/learning_plan/calendar/view/learning_calendar_section_model.h"

#include <algorithm>

#include "pages/learning_plan/session/learning_plan_controller.h"
#include "services/utils/time_of_day.h"

namespace corvanta {

// dayOfWeek() runs from 1 for Monday to 7 for Sunday, so a month starting on Wednesday gets 2
// blanks and one starting on Monday none.
int learningCalendarLeadingBlanks(const QDate& month) {
    return QDate(month.year(), month.month(), 1).dayOfWeek() - 1;
}

// The values are AARRGGBB, and fromRgba() keeps the alpha byte, 0xFF being opaque. Unstudied falls
// through to transparent.
QColor learningCalendarDayColor(LearningCalendarDayStatus status, bool dark) {
    switch (status) {
    case LearningCalendarDayStatus::completed:
        return QColor::fromRgba(dark ? 0xFF24463B : 0xFFE7F6F0);
    case LearningCalendarDayStatus::newPlan:
        return QColor::fromRgba(dark ? 0xFF4A3821 : 0xFFFFE9C7);
    case LearningCalendarDayStatus::incomplete:
        return QColor::fromRgba(dark ? 0xFF30394B : 0xFFE9ECF4);
    case LearningCalendarDayStatus::unstudied:
        break;
    }
    return Qt::transparent;
}

// A single second of practice is enough for the fill, which is the same as that of a completed
// day.
QColor learningCalendarActivityColor(int practiceSeconds, bool dark) {
    return practiceSeconds < 1 ? QColor(Qt::transparent)
                               : QColor::fromRgba(dark ? 0xFF24463B : 0xFFE7F6F0);
}

// Runs from 2024 or an earlier start year to next year or a later start year, so the start year is
// in the list. In 2025, a start of 2022 gives 2022 to 2026, and a start of 2030 gives 2024 to
// 2030.
QList<int> learningCalendarPickerYears(int startYear, int currentYear) {
    QList<int> years;
    for (int year = std::min(startYear, 2024); year <= std::max(currentYear + 1, startYear);
         ++year) {
        years << year;
    }
    return years;
}

bool learningCalendarSameBookIds(const std::optional<QStringList>& a,
                                 const std::optional<QStringList>& b) {
    // None and an empty list are different here, so going from one to the other triggers a reload.
    if (!a || !b) {
        return !a && !b;
    }
    if (a->size() != b->size()) {
        return false;
    }
    return std::all_of(b->begin(), b->end(), [&](const QString& id) { return a->contains(id); });
}

LearningCalendarSectionModel::LearningCalendarSectionModel(QObject* parent)
    : QObject(parent), m_controller(std::nullopt) {
    connect(&m_controller, &LearningCalendarController::changed, this,
            &LearningCalendarSectionModel::changed);
}

QObject* LearningCalendarSectionModel::planControllerObject() const {
    return m_plan;
}

void LearningCalendarSectionModel::setPlanControllerObject(QObject* controller) {
    // Null or an object of another type becomes a null plan, which detaches the current one.
    auto* plan = qobject_cast<LearningPlanController*>(controller);
    if (plan == m_plan) {
        return;
    }
    // Without this, the previous plan would go on triggering reloads of this section.
    disconnect(m_planListener);
    m_plan = plan;
    if (plan) {
        m_planListener = connect(plan, &LearningPlanController::changed, this,
                                 &LearningCalendarSectionModel::reload);
    }
    // Does nothing when the plan is null, so the counts loaded before stay in place.
    reload();
    Q_EMIT changed();
}

QVariant LearningCalendarSectionModel::bookIds() const {
    return m_bookIds ? QVariant(*m_bookIds) : QVariant();
}

void LearningCalendarSectionModel::setBookIds(const QVariant& ids) {
    // An invalid or null variant means no choice, which leaves the books to the saved plans.
    const std::optional<QStringList> next =
        ids.isValid() && !ids.isNull() ? std::optional<QStringList>(ids.toStringList())
                                       : std::nullopt;
    if (learningCalendarSameBookIds(m_bookIds, next)) {
        return;
    }
    m_bookIds = next;
    reload();
    Q_EMIT changed();
}

void LearningCalendarSectionModel::setInitialMonth(const QDate& month) {
    if (month == m_initialMonth) {
        return;
    }
    m_initialMonth = month;
    // An invalid month is remembered but does not move the calendar. A valid one that differs from
    // the visible month also makes the controller emit, so changed() then goes out twice.
    if (month.isValid()) {
        m_controller.updateVisibleMonth(month);
    }
    Q_EMIT changed();
}

void LearningCalendarSectionModel::reload() {
    // Book ids set before there is a plan just wait in m_bookIds, and setting the plan then loads
    // with them.
    if (m_plan) {
        m_controller.reloadCalendarData(*m_plan, m_bookIds);
    }
}

// Not const because dayStatus() fills the controller's cache. In status mode without a plan, all
// cells stay transparent.
QVariantList LearningCalendarSectionModel::days() {
    QVariantList result;
    const QDate month = visibleMonth();
    for (int day = 1; day <= month.daysInMonth(); ++day) {
        const QDate date(month.year(), month.month(), day);
        QColor color = Qt::transparent;
        if (m_activityMode) {
            color = learningCalendarActivityColor(
                m_controller.calendarData().dayFor(date).practiceSeconds, m_dark);
        } else if (m_plan) {
            color = learningCalendarDayColor(m_controller.dayStatus(*m_plan, date), m_dark);
        }
        result << QVariantMap{{"day", day}, {"color", color}};
    }
    return result;
}

int LearningCalendarSectionModel::overviewCompletedSections() const {
    return m_controller.calendarData().dayFor(selectedDate()).completedSections;
}

int LearningCalendarSectionModel::overviewMinutes() const {
    // Whole minutes, rounded down: 59 seconds show as 0 and 119 as 1.
    return m_controller.calendarData().dayFor(selectedDate()).practiceSeconds / 60;
}

int LearningCalendarSectionModel::overviewDictations() const {
    const LearningPlanCalendarDay& day = m_controller.calendarData().dayFor(selectedDate());
    return day.learnedWords + day.reviewedWords;
}

QVariantList LearningCalendarSectionModel::pickerYears(const QDate& month) const {
    QVariantList years;
    for (int year : learningCalendarPickerYears(month.year(), clockToday().year())) {
        years << year;
    }
    return years;
}

}  // namespace corvanta
