#pragma once

#include <QtQml/qqmlregistration.h>
#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

#include "services/review_plan/review_plan_service.h"
#include "services/review_plan/review_plan_state.h"
#include "services/utils/json.h"
#include "services/utils/timers.h"

class QQmlEngine;
class QJSEngine;

namespace corvanta {

inline constexpr const char* kReviewRemovedWordsId = "REMOVED_WORDS";

// The manager tab's selection: the opened plan (or the removed words), ticked plans and words.
class ReviewPlanManagerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the review plan page")
    Q_PROPERTY(QString selectedPlanId READ selectedPlanId NOTIFY changed)
    Q_PROPERTY(QStringList checkedPlanIds READ checkedPlanIds NOTIFY changed)
    Q_PROPERTY(QStringList checkedWords READ checkedWords NOTIFY changed)

public:
    explicit ReviewPlanManagerController(QObject* parent = nullptr);

    QString selectedPlanId() const { return m_selectedPlanId.value_or(QString()); }
    bool hasSelection() const { return m_selectedPlanId.has_value(); }
    QStringList checkedPlanIds() const { return m_checkedPlanIds; }
    QStringList checkedWords() const { return m_checkedWords; }

    Q_INVOKABLE void selectPlan(const QString& id);
    Q_INVOKABLE void setWordChecked(const QString& word, bool checked);
    Q_INVOKABLE void setPlanChecked(const QString& id, bool checked);
    void clearAfterMutation(bool clearSelectedPlan = false);
    void clearForAccountChange();

    // The first plan whose id equals the selected one.
    std::optional<Json> selectedPlan(const QList<Json>& plans) const;
    // The day plan's own words, or else the plan words due that day.
    static QList<Json> wordsForPlan(const ReviewPlanState& state, const QString& planId);

Q_SIGNALS:
    void changed();

private:
    std::optional<QString> m_selectedPlanId;
    QStringList m_checkedPlanIds;
    QStringList m_checkedWords;
};

// The calendar tab's month and day.
class ReviewPlanCalendarController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the review plan page")
    Q_PROPERTY(QString monthKey READ monthKey NOTIFY changed)
    Q_PROPERTY(QString selectedDate READ selectedDate NOTIFY changed)
    Q_PROPERTY(int year READ year NOTIFY changed)
    Q_PROPERTY(int month READ month NOTIFY changed)

public:
    ReviewPlanCalendarController(ReviewPlanService* service, Clock clock,
                                 QObject* parent = nullptr);

    QString monthKey() const { return m_months.value(m_selected).key; }
    QString selectedDate() const { return m_selectedDate; }
    int year() const { return monthKey().left(4).toInt(); }
    int month() const { return monthKey().mid(4, 2).toInt(); }
    int selectedIndex() const { return m_selected; }
    const QList<ReviewCalendarMonth>& months() const { return m_months; }

    void resetToCurrentMonth(bool notify = true);
    Q_INVOKABLE void selectMonth(int index);
    Q_INVOKABLE void previousMonth();
    Q_INVOKABLE void nextMonth();
    Q_INVOKABLE void selectDate(const QString& dayKey);

    static QHash<QString, ReviewPlanFeatureDayReviewSummary> buildDaySummaries(
        const ReviewPlanState& state);
    QString effectiveSelectedDate(const ReviewPlanState& state) const;
    QString todayKey() const;
    QDate today() const;

Q_SIGNALS:
    void changed();

private:
    ReviewPlanService* m_service;
    Clock m_clock;
    QList<ReviewCalendarMonth> m_months;
    int m_selected = 0;
    QString m_selectedDate;
};

namespace review_plan_view {

// The day numbers of a month's grid, Monday first: 0 for the empty cells before day 1.
QList<int> monthGridDays(const QString& monthKey);

// The column widths of the chapter review calendar from the measured base widths.
struct CalendarColumnWidths {
    double section = 0;
    double source = 0;
    QList<double> days;
    double time = 0;
};
// `available` is infinite when unbounded; a phone keeps the section column as it is.
CalendarColumnWidths shareSpareWidth(CalendarColumnWidths base, double available, bool phone);

// One displayed row of the chapter review calendar.
struct CalendarCsvRow {
    QString name;
    QString source;  // corpus label "-" chapter name
    // Per day key in order: none when not scheduled, else whether reviewed.
    QList<std::optional<bool>> marks;
    QString recordTime;
};
struct CalendarCsvTexts {
    QString header;      // the three first titles, separated by commas
    QString timeHeader;
    QString reviewed;
    QString unreviewed;
};
QString csvField(const QString& text);
QByteArray calendarCsv(const QStringList& dateKeys, const QList<CalendarCsvRow>& rows,
                       const CalendarCsvTexts& texts);

}  // namespace review_plan_view

// Layout numbers of the review page for QML: ReviewPlanLayoutRules.isWide(width).
class ReviewPlanLayoutRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static ReviewPlanLayoutRules* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE static bool isWide(double width) { return width >= 700; }
    // The tab a review route opens on: the manager 1, the calendar 2, else the guide 0.
    Q_INVOKABLE static int initialTabFor(const QString& path);
    Q_INVOKABLE static double masterPaneWidth(double width);
    Q_INVOKABLE static QVariantList monthGridDays(const QString& monthKey);
    // Monday = 1 … Sunday = 7 of day 1.
    Q_INVOKABLE static int firstWeekday(const QString& monthKey);

private:
    ReviewPlanLayoutRules() = default;
};

}  // namespace corvanta
