/*
 * Holds the selection state of the manager and calendar tabs and does the calculations behind the
 * calendar's grid, column widths and CSV export. The review state is not kept here: callers pass
 * it in, and plans, words and day summaries are worked out afresh from its JSON on each call. The
 * two controllers change their fields first and emit one signal afterwards, so a listener sees a
 * finished change. The calendar controller relies on its service and its clock from the
 * constructor on. The grid and CSV functions are free functions without state, and the layout
 * rules object passes the grid on to QML.
 */
#include "pages/review_plan/review_plan_page_models.h"

#include <cmath>

#include "config/responsive_breakpoints.h"
#include "models/json_value_utils.h"
#include "services/review_plan/review_plan_readers.h"

namespace corvanta {

namespace {

// A value that is no object, or has no id, gives an empty string, so the searches below can run
// over mixed JSON without throwing.
QString idOf(const Json& map) {
    return map.is_object() && map.contains("id") ? jsonString(map["id"]) : QString();
}

}  // namespace

ReviewPlanManagerController::ReviewPlanManagerController(QObject* parent) : QObject(parent) {}

// Ticked words belong to the plan that was open, so they are dropped, even when the same plan is
// selected again. Ticked plans stay.
void ReviewPlanManagerController::selectPlan(const QString& id) {
    m_selectedPlanId = id;
    m_checkedWords.clear();
    Q_EMIT changed();
}

void ReviewPlanManagerController::setWordChecked(const QString& word, bool checked) {
    // Removing first keeps each word in the list at most once. Ticking a again in [a, b] gives [b,
    // a], so the order is that of the latest ticks.
    m_checkedWords.removeAll(word);
    if (checked) {
        m_checkedWords.append(word);
    }
    Q_EMIT changed();
}

void ReviewPlanManagerController::setPlanChecked(const QString& id, bool checked) {
    m_checkedPlanIds.removeAll(id);
    if (checked) {
        m_checkedPlanIds.append(id);
    }
    Q_EMIT changed();
}

// Ticks may name plans or words that the change has just removed, so both lists are emptied. The
// opened plan stays unless the caller asks otherwise, which lets a word change leave its plan on
// screen.
void ReviewPlanManagerController::clearAfterMutation(bool clearSelectedPlan) {
    m_checkedPlanIds.clear();
    m_checkedWords.clear();
    if (clearSelectedPlan) {
        m_selectedPlanId.reset();
    }
    Q_EMIT changed();
}

void ReviewPlanManagerController::clearForAccountChange() {
    m_selectedPlanId.reset();
    m_checkedPlanIds.clear();
    m_checkedWords.clear();
    Q_EMIT changed();
}

std::optional<Json> ReviewPlanManagerController::selectedPlan(const QList<Json>& plans) const {
    if (!m_selectedPlanId) {
        return std::nullopt;
    }
    for (const Json& plan : plans) {
        if (idOf(plan) == *m_selectedPlanId) {
            return plan;
        }
    }
    // Reached when the selected id is not among the plans, for example after the plan was deleted,
    // or for kReviewRemovedWordsId when no plan bears that id.
    return std::nullopt;
}

QList<Json> ReviewPlanManagerController::wordsForPlan(const ReviewPlanState& state,
                                                      const QString& planId) {
    // Starts as an empty object because value() throws on a null Json; an unknown planId then
    // simply has no words_data.
    Json plan = Json::object();
    for (const Json& test : state.planTests()) {
        if (idOf(test) == planId) {
            plan = test;
            break;
        }
    }
    QList<Json> words;
    for (const Json& word : review_plan::listOfMaps(plan.value("words_data", Json()))) {
        words.append(word);
    }
    if (!words.isEmpty()) {
        return words;
    }
    // From here planId is read as a day key: "20240315" picks the wrong words whose review_days
    // has that key, whatever value is stored under it. reviewData must not be null.
    const std::string day = planId.toStdString();
    for (const Json& word : review_plan::listOfMaps(state.reviewData->value("wrong_words", Json()))) {
        const Json days = review_plan::mapOf(word.value("review_days", Json()));
        if (days.contains(day)) {
            words.append(word);
        }
    }
    return words;
}

ReviewPlanCalendarController::ReviewPlanCalendarController(ReviewPlanService* service, Clock clock,
                                                           QObject* parent)
    : QObject(parent), m_service(service), m_clock(clock ? std::move(clock) : systemClock()) {
    // The months must be filled before the reset, which searches them. The reset stays silent
    // because nobody can be connected during construction.
    m_months = m_service->monthOptions();
    resetToCurrentMonth(false);
}

// Asks the clock on every call, so the date moves on at midnight without a reset.
QDate ReviewPlanCalendarController::today() const { return m_clock().date(); }

QString ReviewPlanCalendarController::todayKey() const {
    return today().toString(QStringLiteral("yyyyMMdd"));
}

void ReviewPlanCalendarController::resetToCurrentMonth(bool notify) {
    const QString current = today().toString(QStringLiteral("yyyyMM"));
    // The middle month is the fallback when the current one is not offered: 13 months give index
    // 6, an empty list gives 0. The selected day is today in either case.
    m_selected = static_cast<int>(m_months.size()) / 2;
    for (int i = 0; i < m_months.size(); ++i) {
        if (m_months[i].key == current) {
            m_selected = i;
            break;
        }
    }
    m_selectedDate = todayKey();
    if (notify) {
        Q_EMIT changed();
    }
}

void ReviewPlanCalendarController::selectMonth(int index) {
    if (index < 0 || index >= m_months.size()) {
        return;
    }
    m_selected = index;
    const QString key = m_months[index].key;
    const QString today = todayKey();
    // With today at 20240315, choosing 202403 selects 20240315 and choosing 202404 selects
    // 20240401, so the day always lies in the chosen month.
    m_selectedDate = today.startsWith(key) ? today : key + QStringLiteral("01");
    Q_EMIT changed();
}

void ReviewPlanCalendarController::previousMonth() {
    if (m_selected > 0) {
        selectMonth(m_selected - 1);
    }
}

void ReviewPlanCalendarController::nextMonth() {
    if (m_selected + 1 < m_months.size()) {
        selectMonth(m_selected + 1);
    }
}

void ReviewPlanCalendarController::selectDate(const QString& dayKey) {
    if (dayKey == m_selectedDate) {
        return;
    }
    m_selectedDate = dayKey;
    Q_EMIT changed();
}

QHash<QString, ReviewPlanFeatureDayReviewSummary> ReviewPlanCalendarController::buildDaySummaries(
    const ReviewPlanState& state) {
    QHash<QString, ReviewPlanFeatureDayReviewSummary> summaries;
    for (const Json& record :
         review_plan::listOfMaps(state.reviewData->value("practiced_test", Json()))) {
        if (!ReviewPlanService::corpusAvailableForTest(state, record)) {
            continue;
        }
        const int words = static_cast<int>(jsonInt(record.value("words_number", Json())));
        const Json days = review_plan::mapOf(record.value("review_days", Json()));
        // A record counts in full on each of its days. Two records of 20 and 30 words due on the
        // same day give that day 50 words and 2 sections.
        for (auto it = days.begin(); it != days.end(); ++it) {
            const QString key = QString::fromStdString(it.key());
            const Json entry = review_plan::mapOf(it.value());
            // This check must precede summaries[key], which would create an empty summary for a
            // rejected key.
            if (key.size() != 8 || entry.empty()) {
                continue;
            }
            ReviewPlanFeatureDayReviewSummary& summary = summaries[key];
            summary.dateKey = key;
            summary.wordCount += words;
            summary.sectionCount += 1;
            const Json practiced = entry.value("practiced", Json());
            // The type is tested first because get<bool>() throws on other JSON types; a number or
            // a string does not count as practiced.
            if (practiced.is_boolean() && practiced.get<bool>()) {
                summary.practicedCount += 1;
            }
        }
    }
    return summaries;
}

QString ReviewPlanCalendarController::effectiveSelectedDate(const ReviewPlanState& state) const {
    QStringList keys;
    // If the calendar cannot be built, the keys stay empty and the user's selected day is returned
    // unchanged.
    try {
        keys = m_service->buildCalendar(state, monthKey()).dateKeys;
    } catch (const std::exception&) {
    }
    if (keys.isEmpty() || keys.contains(m_selectedDate)) {
        return m_selectedDate;
    }
    // With keys 20240302 and 20240310 and 20240315 selected, the result is 20240310 if that is
    // today, else 20240302. The stored selection is not altered.
    const QString today = todayKey();
    return keys.contains(today) ? today : keys.first();
}

namespace review_plan_view {

QList<int> monthGridDays(const QString& monthKey) {
    const QDate first(monthKey.left(4).toInt(), monthKey.mid(4, 2).toInt(), 1);
    if (!first.isValid()) {
        return {};
    }
    const int firstWeekday = first.dayOfWeek();  // Monday 1 … Sunday 7
    // March 2024 starts on a Friday (5) and has 31 days, so there are 5 + 31 - 1 = 35 cells:
    // positions 0 to 3 hold 0, position 4 holds 4 - 5 + 2 = 1 and position 34 holds 31. No cells
    // follow the last day.
    const int count = firstWeekday + first.daysInMonth() - 1;
    QList<int> days;
    days.reserve(count);
    for (int p = 0; p < count; ++p) {
        days.append(p < firstWeekday - 1 ? 0 : p - firstWeekday + 2);
    }
    return days;
}

CalendarColumnWidths shareSpareWidth(CalendarColumnWidths base, double available, bool phone) {
    double sum = base.section + base.source + base.time;
    for (double day : base.days) {
        sum += day;
    }
    const double spare = std::isfinite(available) && available > sum ? available - sum : 0;
    // Seven shares go to the fixed columns (2 + 3 + 2) and one to each day. With 3 days and 100
    // spare, a share is 10: section gains 20, source 30, each day 10 and time 20. On a phone the
    // section's 20 stays unused.
    const double share = spare / (base.days.size() + 7);
    if (!phone) {
        base.section += 2 * share;
    }
    base.source += 3 * share;
    for (double& day : base.days) {
        day += share;
    }
    base.time += 2 * share;
    return base;
}

QString csvField(const QString& text) {
    QString field = text;
    // A spreadsheet would run a field that starts like a formula.
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (!field.isEmpty() && formulaStarts.contains(field.front())) {
        field.prepend(QLatin1Char('\''));
    }
    if (field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) ||
        field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r'))) {
        // Inner quotes are doubled before the outer ones are added, or the outer ones would be
        // doubled too. The apostrophe is already in place and so ends up inside the quotes.
        field.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        return QLatin1Char('"') + field + QLatin1Char('"');
    }
    return field;
}

QByteArray calendarCsv(const QStringList& dateKeys, const QList<CalendarCsvRow>& rows,
                       const CalendarCsvTexts& texts) {
    // The header goes in unescaped because its commas separate the first three columns.
    QString out = texts.header;
    for (const QString& key : dateKeys) {
        out += QLatin1Char(',') + key;
    }
    out += QLatin1Char(',') + texts.timeHeader + QLatin1Char('\n');
    for (int i = 0; i < rows.size(); ++i) {
        const CalendarCsvRow& row = rows[i];
        out += QString::number(i + 1) + QLatin1Char(',') + csvField(row.name) + QLatin1Char(',') +
               csvField(row.source);
        for (const std::optional<bool>& mark : row.marks) {
            // The comma is written even without a mark, so an unscheduled day leaves an empty
            // cell. Each row needs as many marks as there are date keys, or its time shifts to
            // another column.
            out += QLatin1Char(',');
            if (mark) {
                out += *mark ? texts.reviewed : texts.unreviewed;
            }
        }
        out += QLatin1Char(',') + csvField(row.recordTime) + QLatin1Char('\n');
    }
    return out.toUtf8();
}

}  // namespace review_plan_view

ReviewPlanLayoutRules* ReviewPlanLayoutRules::create(QQmlEngine*, QJSEngine*) {
    // The constructor is private, so the QML engine obtains the singleton here and owns it
    // afterwards.
    return new ReviewPlanLayoutRules;
}

int ReviewPlanLayoutRules::initialTabFor(const QString& path) {
    // Matches by prefix, so a longer path or a query after the route still opens the same tab.
    if (path.startsWith(QLatin1String("/home/review-manager"))) {
        return 1;
    }
    return path.startsWith(QLatin1String("/home/review-calendar")) ? 2 : 0;
}

double ReviewPlanLayoutRules::masterPaneWidth(double width) {
    return rightPaneMasterPaneWidthFor(width);
}

QVariantList ReviewPlanLayoutRules::monthGridDays(const QString& monthKey) {
    QVariantList days;
    // The namespace is needed: the bare name would find this member function instead.
    for (int day : review_plan_view::monthGridDays(monthKey)) {
        days.append(day);
    }
    return days;
}

int ReviewPlanLayoutRules::firstWeekday(const QString& monthKey) {
    const QDate first(monthKey.left(4).toInt(), monthKey.mid(4, 2).toInt(), 1);
    // An unreadable month counts as starting on Monday, whereas monthGridDays returns no cells for
    // it.
    return first.isValid() ? first.dayOfWeek() : 1;
}

}  // namespace corvanta
