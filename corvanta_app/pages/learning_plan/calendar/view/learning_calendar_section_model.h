#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <optional>

#include "pages/learning_plan/calendar/learning_calendar_controller.h"

namespace corvanta {

class LearningPlanController;

// Monday first: the number of empty cells before day 1 of the month.
int learningCalendarLeadingBlanks(const QDate& month);
// The fill of a day (transparent for none), light or dark.
QColor learningCalendarDayColor(LearningCalendarDayStatus status, bool dark);
QColor learningCalendarActivityColor(int practiceSeconds, bool dark);
// The years the year-month picker offers for a start year.
QList<int> learningCalendarPickerYears(int startYear, int currentYear);
// True when both are none, or both given with the same ids in any order.
bool learningCalendarSameBookIds(const std::optional<QStringList>& a,
                                 const std::optional<QStringList>& b);

// One calendar section: its controller, the reloads its plan controller and book ids ask for,
// and the month grid, legend and overview it draws.
class LearningCalendarSectionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* planController READ planControllerObject WRITE setPlanControllerObject
                   NOTIFY changed)
    Q_PROPERTY(QVariant bookIds READ bookIds WRITE setBookIds NOTIFY changed)
    Q_PROPERTY(QDate initialMonth READ initialMonth WRITE setInitialMonth NOTIFY changed)
    Q_PROPERTY(bool practiceActivityMode MEMBER m_activityMode NOTIFY changed)
    Q_PROPERTY(bool dark MEMBER m_dark NOTIFY changed)
    Q_PROPERTY(QDate visibleMonth READ visibleMonth NOTIFY changed)
    Q_PROPERTY(int selectedDay READ selectedDay NOTIFY changed)
    Q_PROPERTY(QDate selectedDate READ selectedDate NOTIFY changed)
    Q_PROPERTY(int leadingBlanks READ leadingBlanks NOTIFY changed)
    Q_PROPERTY(QVariantList days READ days NOTIFY changed)
    Q_PROPERTY(int overviewCompletedSections READ overviewCompletedSections NOTIFY changed)
    Q_PROPERTY(int overviewMinutes READ overviewMinutes NOTIFY changed)
    Q_PROPERTY(int overviewDictations READ overviewDictations NOTIFY changed)

public:
    explicit LearningCalendarSectionModel(QObject* parent = nullptr);

    LearningCalendarController& controller() { return m_controller; }

    QObject* planControllerObject() const;
    void setPlanControllerObject(QObject* controller);
    QVariant bookIds() const;
    void setBookIds(const QVariant& ids);
    QDate initialMonth() const { return m_initialMonth; }
    void setInitialMonth(const QDate& month);
    QDate visibleMonth() const { return m_controller.visibleMonth(); }
    int selectedDay() const { return m_controller.selectedDay(); }
    QDate selectedDate() const { return m_controller.selectedDate(); }
    int leadingBlanks() const { return learningCalendarLeadingBlanks(visibleMonth()); }
    // Each: day, color (the status or activity fill).
    QVariantList days();
    int overviewCompletedSections() const;
    int overviewMinutes() const;
    int overviewDictations() const;

    Q_INVOKABLE void previousMonth() { m_controller.changeMonth(-1); }
    Q_INVOKABLE void nextMonth() { m_controller.changeMonth(1); }
    Q_INVOKABLE void showMonth(const QDate& month) { m_controller.updateVisibleMonth(month); }
    Q_INVOKABLE void selectDay(int day) { m_controller.selectDay(day); }
    Q_INVOKABLE QVariantList pickerYears(const QDate& month) const;

Q_SIGNALS:
    void changed();

private:
    void reload();

    LearningCalendarController m_controller;
    QPointer<LearningPlanController> m_plan;
    QMetaObject::Connection m_planListener;
    std::optional<QStringList> m_bookIds;
    QDate m_initialMonth;
    bool m_activityMode = false;
    bool m_dark = false;
};

}  // namespace corvanta
