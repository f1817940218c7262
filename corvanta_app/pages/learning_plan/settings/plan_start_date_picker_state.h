#pragma once

#include <QtQml/qqmlregistration.h>
#include <QDate>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <optional>
#include "services/utils/time_of_day.h"

class QQuickItem;

namespace corvanta {

// The state of the plan's start date dialog: the selected day, the month shown, the typed date
// and the range rules. Days are calendar dates; weeks start on Sunday.
class PlanStartDatePickerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QDate selectedDate READ selectedDate NOTIFY changed)
    Q_PROPERTY(QDate displayedMonth READ displayedMonth NOTIFY changed)
    Q_PROPERTY(QString inputText READ inputText WRITE setInputText NOTIFY changed)
    Q_PROPERTY(bool inputMode READ inputMode NOTIFY changed)
    Q_PROPERTY(bool monthSelectorMode READ monthSelectorMode NOTIFY changed)
    Q_PROPERTY(QString inputError READ inputError NOTIFY changed)
    Q_PROPERTY(QString selectedDateText READ selectedDateText NOTIFY changed)
    Q_PROPERTY(QString selectedDateMultilineText READ selectedDateMultilineText NOTIFY changed)
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY changed)
    Q_PROPERTY(QString yearTitle READ yearTitle NOTIFY changed)
    Q_PROPERTY(bool canShowPreviousMonth READ canShowPreviousMonth NOTIFY changed)
    Q_PROPERTY(bool canShowNextMonth READ canShowNextMonth NOTIFY changed)
    Q_PROPERTY(bool canShowPreviousYear READ canShowPreviousYear NOTIFY changed)
    Q_PROPERTY(bool canShowNextYear READ canShowNextYear NOTIFY changed)
    Q_PROPERTY(QVariantList dayCells READ dayCells NOTIFY changed)
    Q_PROPERTY(QVariantList months READ months NOTIFY changed)
    Q_PROPERTY(QStringList weekdayHeaders READ weekdayHeaders NOTIFY changed)
    // The window's size when the dialog opened, which picks its layout.
    Q_PROPERTY(QSizeF windowSize MEMBER m_windowSize NOTIFY changed)

public:
    explicit PlanStartDatePickerState(QObject* parent = nullptr);

    // Opens on `initial` (kept inside the range by the caller).
    Q_INVOKABLE void open(QDate initial, QDate first, QDate last);
    void setWindowSize(QSizeF size) { m_windowSize = size; }

    QDate selectedDate() const { return m_selectedDate; }
    QDate displayedMonth() const { return m_displayedMonth; }
    QString inputText() const { return m_inputText; }
    void setInputText(const QString& text);
    bool inputMode() const { return m_inputMode; }
    bool monthSelectorMode() const { return m_monthSelectorMode; }
    QString inputError() const { return m_inputError; }
    QString selectedDateText() const;
    QString selectedDateMultilineText() const;
    QString monthTitle() const;
    QString yearTitle() const;
    bool canShowPreviousMonth() const { return isMonthAllowed(m_displayedMonth.addMonths(-1)); }
    bool canShowNextMonth() const { return isMonthAllowed(m_displayedMonth.addMonths(1)); }
    bool canShowPreviousYear() const { return isYearAllowed(m_displayedMonth.year() - 1); }
    bool canShowNextYear() const { return isYearAllowed(m_displayedMonth.year() + 1); }
    // One entry per grid cell: day (0 for an empty cell), key, tooltip, enabled, selected, today.
    QVariantList dayCells() const;
    // Twelve entries: month, label, key, enabled, current.
    QVariantList months() const;
    QStringList weekdayHeaders() const;

    Q_INVOKABLE void selectDate(QDate date);
    Q_INVOKABLE void shiftMonth(int delta);
    Q_INVOKABLE void shiftYear(int delta);
    Q_INVOKABLE void openMonthSelector();
    Q_INVOKABLE void selectMonth(int month);
    Q_INVOKABLE void toggleInputMode();
    // True when the dialog closes with selectedDate; false keeps it open with an error.
    Q_INVOKABLE bool confirmSelection();

    bool isDateAllowed(const QDate& date) const;
    bool isMonthAllowed(const QDate& month) const;
    bool isYearAllowed(int year) const;

    static QString formatInputDate(const QDate& date);
    // The trimmed text as year-month-day in ASCII digits, a real date inside the range; else none.
    static std::optional<QDate> parseInputDate(const QString& text, const QDate& first,
                                               const QDate& last);
    // The day in each cell of a Sunday-first month grid, 0 for the cells around the month.
    static QList<int> monthGridDays(const QDate& month);
    static QString weekdayName(const QDate& date);

Q_SIGNALS:
    void changed();

private:
    QDate m_firstDate = QDate(2000, 1, 1);
    QDate m_lastDate = QDate(2100, 12, 31);
    QDate m_selectedDate = clockToday();
    QDate m_displayedMonth = QDate(m_selectedDate.year(), m_selectedDate.month(), 1);
    QString m_inputText;
    bool m_inputMode = false;
    bool m_monthSelectorMode = false;
    QString m_inputError;
    QSizeF m_windowSize{800, 700};
};

// Opens the start date dialog over the context's window; the confirmed date, or none.
QCoro::Task<std::optional<QDate>> showPlanStartDatePicker(QQuickItem* context, QDate initial,
                                                          QDate first, QDate last);

}  // namespace corvanta
