/*
 * Keeps the selected day, the month on show and the typed date of one dialog in step, and runs
 * that dialog to a result. The open call sets the range and resets the modes; after that, clicks
 * and typed text change the state, and the changed signal makes QML read the derived texts, day
 * cells and months again. Browsing moves the displayed month and leaves the selection alone. Typed
 * text becomes the selection when confirmSelection accepts it. The coroutine at the end owns the
 * state while the dialog is up and reads the chosen day from it afterwards.
 */
#include "plan_start_date_picker_state.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QVariantMap>

#include <array>

#include "l10n/uii18n.h"
#include "widgets/app_dialogs.h"
#include "widgets/qml_object_creation.h"
#include "services/utils/text_semantics.h"
#include "services/utils/time_of_day.h"

namespace corvanta {
namespace {

QDate firstOfMonth(const QDate& date) {
    return QDate(date.year(), date.month(), 1);
}

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

}  // namespace

PlanStartDatePickerState::PlanStartDatePickerState(QObject* parent) : QObject(parent) {
    m_inputText = formatInputDate(m_selectedDate);
}

void PlanStartDatePickerState::open(QDate initial, QDate first, QDate last) {
    m_firstDate = first;
    m_lastDate = last;
    m_selectedDate = initial;
    m_displayedMonth = firstOfMonth(initial);
    m_inputText = formatInputDate(initial);
    m_inputMode = false;
    m_monthSelectorMode = false;
    m_inputError.clear();
    Q_EMIT changed();
}

void PlanStartDatePickerState::setInputText(const QString& text) {
    // After a failed confirm the same text can be set again: the error is not empty then, so the
    // call goes on and clears it.
    if (m_inputText == text && m_inputError.isEmpty()) {
        return;
    }
    m_inputText = text;
    m_inputError.clear();
    Q_EMIT changed();
}

QString PlanStartDatePickerState::weekdayName(const QDate& date) {
    static const std::array<const char*, 7> kKeys = {
        "common.monday", "common.tuesday", "common.wednesday", "common.thursday",
        "common.friday", "common.saturday", "common.sunday"};
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so the keys start on Monday. The date
    // must be valid, since an invalid one has day 0 and would give index -1.
    return UiI18n::tr(QString::fromLatin1(kKeys[date.dayOfWeek() - 1]));
}

QString PlanStartDatePickerState::selectedDateText() const {
    return UiI18n::tr(QStringLiteral("month.day.weekday.format"),
                      {m_selectedDate.month(), m_selectedDate.day(), weekdayName(m_selectedDate)});
}

QString PlanStartDatePickerState::selectedDateMultilineText() const {
    return UiI18n::tr(QStringLiteral("month.day.weekday.multilineFormat"),
                      {m_selectedDate.month(), m_selectedDate.day(), weekdayName(m_selectedDate)});
}

QString PlanStartDatePickerState::monthTitle() const {
    return UiI18n::tr(QStringLiteral("common.value.year.valueMonth"),
                      {m_displayedMonth.year(), m_displayedMonth.month()});
}

QString PlanStartDatePickerState::yearTitle() const {
    return UiI18n::tr(QStringLiteral("common.year.number"), {m_displayedMonth.year()});
}

QStringList PlanStartDatePickerState::weekdayHeaders() const {
    QStringList headers;
    // Sunday comes first here, to match the columns of monthGridDays, unlike the Monday-first keys
    // of weekdayName.
    for (const char* key : {"weekday.short.sun", "weekday.short.mon", "weekday.short.tue",
                            "weekday.short.wed", "weekday.short.thu", "weekday.short.fri",
                            "weekday.short.sat"}) {
        headers << UiI18n::tr(QString::fromLatin1(key));
    }
    return headers;
}

bool PlanStartDatePickerState::isDateAllowed(const QDate& date) const {
    return date.isValid() && date >= m_firstDate && date <= m_lastDate;
}

bool PlanStartDatePickerState::isMonthAllowed(const QDate& month) const {
    const QDate first = firstOfMonth(month);
    // Months are compared by their first days, so a month that is partly in range counts: a range
    // from 2025-03-15 still allows March 2025.
    return month.isValid() && first >= firstOfMonth(m_firstDate) &&
           first <= firstOfMonth(m_lastDate);
}

bool PlanStartDatePickerState::isYearAllowed(int year) const {
    return year >= m_firstDate.year() && year <= m_lastDate.year();
}

QString PlanStartDatePickerState::formatInputDate(const QDate& date) {
    // Month and day are padded and the year is not, as in 2025-03-07. For four-digit years
    // parseInputDate reads this text back as the same date.
    return QString::number(date.year()) + QLatin1Char('-') + twoDigits(date.month()) +
           QLatin1Char('-') + twoDigits(date.day());
}

std::optional<QDate> PlanStartDatePickerState::parseInputDate(const QString& text,
                                                              const QDate& first,
                                                              const QDate& last) {
    // One-digit months and days are accepted, so 2025-3-7 works too. The groups hold at most four
    // digits, so the toInt calls below cannot fail.
    static const QRegularExpression kPattern(QStringLiteral("^([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})$"));
    const QRegularExpressionMatch match = kPattern.match(jsTrim(text));
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    // QDate refuses a day the month lacks, such as 2025-02-30.
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    if (!date.isValid() || date < first || date > last) {
        return std::nullopt;
    }
    return date;
}

QList<int> PlanStartDatePickerState::monthGridDays(const QDate& month) {
    const QDate first = firstOfMonth(month);
    const int leading = first.dayOfWeek() % 7;  // Sunday = 0
    const int days = first.daysInMonth();
    // Rounds up to whole weeks. March 2025 starts on a Saturday: 6 leading cells and 31 days make
    // 37, (37 + 6) / 7 is 6, so the grid has 42 cells. Day 1 sits in cell 6, day 31 in cell 36,
    // and cells 37 to 41 hold 0.
    const int cells = (leading + days + 6) / 7 * 7;
    QList<int> grid;
    for (int i = 0; i < cells; ++i) {
        const int day = i + 1 - leading;
        grid << (day >= 1 && day <= days ? day : 0);
    }
    return grid;
}

QVariantList PlanStartDatePickerState::dayCells() const {
    QVariantList cells;
    // Read once before the loop, so that one grid cannot mark two days as today when midnight
    // passes.
    const QDate today = clockToday();
    for (const int day : monthGridDays(m_displayedMonth)) {
        if (day == 0) {
            // An empty cell carries no other key, so a delegate has to test day before it reads
            // the rest.
            cells.append(QVariantMap{{QStringLiteral("day"), 0}});
            continue;
        }
        const QDate date(m_displayedMonth.year(), m_displayedMonth.month(), day);
        cells.append(QVariantMap{
            {QStringLiteral("day"), day},
            {QStringLiteral("date"), date},
            {QStringLiteral("key"), QStringLiteral("plan-start-date-day-%1-%2-%3")
                                        .arg(date.year())
                                        .arg(date.month())
                                        .arg(date.day())},
            {QStringLiteral("tooltip"), formatInputDate(date)},
            {QStringLiteral("enabled"), isDateAllowed(date)},
            {QStringLiteral("selected"), date == m_selectedDate},
            {QStringLiteral("today"), date == today},
        });
    }
    return cells;
}

QVariantList PlanStartDatePickerState::months() const {
    QVariantList months;
    for (int month = 1; month <= 12; ++month) {
        months.append(QVariantMap{
            {QStringLiteral("month"), month},
            {QStringLiteral("label"), UiI18n::tr(QStringLiteral("common.value.month.text"), {month})},
            {QStringLiteral("key"), QStringLiteral("plan-start-date-select-month-%1").arg(month)},
            {QStringLiteral("enabled"), isMonthAllowed(QDate(m_displayedMonth.year(), month, 1))},
            {QStringLiteral("current"), month == m_displayedMonth.month()},
        });
    }
    return months;
}

// A day outside the range is ignored without a signal. An accepted one also ends input mode, but
// the displayed month stays where it is.
void PlanStartDatePickerState::selectDate(QDate date) {
    if (!isDateAllowed(date)) {
        return;
    }
    m_selectedDate = date;
    m_inputText = formatInputDate(date);
    m_inputMode = false;
    m_inputError.clear();
    Q_EMIT changed();
}

void PlanStartDatePickerState::shiftMonth(int delta) {
    const QDate target = firstOfMonth(m_displayedMonth).addMonths(delta);
    if (!isMonthAllowed(target)) {
        return;
    }
    m_displayedMonth = target;
    Q_EMIT changed();
}

void PlanStartDatePickerState::shiftYear(int delta) {
    const int year = m_displayedMonth.year() + delta;
    if (!isYearAllowed(year)) {
        return;
    }
    QDate target(year, m_displayedMonth.month(), 1);
    // The year can be in range while the month is not. With a range ending 2026-03-20, going from
    // November 2025 to the next year gives 2026-11-01, which is pulled back to 2026-03-01. The
    // first date must not lie in a later month than the last, as std::clamp needs ordered bounds.
    target = std::clamp(target, firstOfMonth(m_firstDate), firstOfMonth(m_lastDate));
    m_displayedMonth = target;
    Q_EMIT changed();
}

void PlanStartDatePickerState::openMonthSelector() {
    m_monthSelectorMode = true;
    Q_EMIT changed();
}

void PlanStartDatePickerState::selectMonth(int month) {
    // A month outside 1 to 12 makes an invalid date, which isMonthAllowed refuses; the selector
    // then stays open.
    const QDate target(m_displayedMonth.year(), month, 1);
    if (!isMonthAllowed(target)) {
        return;
    }
    m_displayedMonth = target;
    m_monthSelectorMode = false;
    Q_EMIT changed();
}

void PlanStartDatePickerState::toggleInputMode() {
    m_inputMode = !m_inputMode;
    m_inputError.clear();
    if (m_inputMode) {
        // Entering input mode starts again from the selected day, so an earlier draft is dropped.
        // Leaving it does not apply the typed text.
        m_inputText = formatInputDate(m_selectedDate);
    }
    Q_EMIT changed();
}

// Outside input mode there is nothing to check: the selection came from open or passed
// isDateAllowed in selectDate.
bool PlanStartDatePickerState::confirmSelection() {
    if (m_inputMode) {
        const std::optional<QDate> parsed = parseInputDate(m_inputText, m_firstDate, m_lastDate);
        if (!parsed) {
            m_inputError = UiI18n::tr(QStringLiteral("common.enter.valid.dateInRange"));
            Q_EMIT changed();
            return false;
        }
        m_selectedDate = *parsed;
        Q_EMIT changed();
    }
    return true;
}

QCoro::Task<std::optional<QDate>> showPlanStartDatePicker(QQuickItem* context, QDate initial,
                                                          QDate first, QDate last) {
    auto state = std::make_unique<PlanStartDatePickerState>();
    state->open(initial, first, last);
    if (context && context->window()) {
        // This setter emits nothing, so the size has to be in place before the launcher is created
        // and its bindings read it. Without a window the default size stays.
        state->setWindowSize(context->window()->size());
    }
    QVariantMap properties;
    // QML gets a bare pointer, and the coroutine frame keeps the ownership. The state is declared
    // before the launcher, so it is destroyed after it.
    properties.insert(QStringLiteral("pickerState"), QVariant::fromValue(state.get()));
    const std::unique_ptr<QObject> launcher = createQmlObjectFor(
        context, QUrl(QStringLiteral("qrc:/Corvanta/LearningPlan/PlanStartDatePickerLauncher.qml")),
        properties);
    auto* builder = launcher ? launcher->property("builder").value<QQmlComponent*>() : nullptr;
    // A launcher that fails to load, or has no builder, gives the same empty result as a cancelled
    // dialog.
    if (!builder) {
        co_return std::nullopt;
    }
    QCoro::Task<QVariant> showing = showAppCustomDialog(builder, context);
    const QVariant confirmed = co_await std::move(showing);
    if (!confirmed.toBool()) {
        co_return std::nullopt;
    }
    co_return state->selectedDate();
}

}  // namespace corvanta
