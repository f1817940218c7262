// Section review cycles: their start, the practised-section records of the scan, the month
// choices, a month's calendar and marking a review day by hand.

#include <QDate>

#include <stdexcept>

#include "services/review_plan/review_plan_exclusive.h"
#include "services/review_plan/review_plan_readers.h"
#include "services/review_plan/review_plan_service.h"
#include "services/utils/lenient_date_time.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

using namespace review_plan;

// Writes the start of this month's review cycle and returns whether it changed the section. A
// section practised again in the same local month keeps its first start, so its review days stay
// put. A missing, zero or negative start counts as none and is written anew, and so is a start
// that belongs to another month.
bool ReviewPlanService::recordPracticeCycleStart(Json& section) const {
    const QDateTime now = m_clock();
    const QString month = localMonthKey(now.date());
    if (jsonString(jsonValueAt(section, "review_cycle_month")) == month &&
        jsonInt(jsonValueAt(section, "review_cycle_start_second")) > 0) {
        return false;
    }
    // Keys can be written into a map but not into a list or a text, so a section of another kind
    // is replaced and what it held is dropped.
    if (!section.is_object()) {
        section = Json::object();
    }
    section["review_cycle_month"] = month.toStdString();
    section["review_cycle_start_second"] = now.toSecsSinceEpoch();
    return true;
}

// The key that ties a stored record to its section. With an id it is book and id; without one,
// book "A", chapter 2 and test 5 give "A:2:5". recordPracticedTest makes the substitute id "2:5"
// for a section without an id, which leads to the same key, so both forms meet.
QString ReviewPlanService::practiceCycleKey(const Json& record) {
    const QString corpusName = jsonString(jsonValueAt(record, "corpus_name"));
    const QString id = jsonString(jsonValueAt(record, "id"));
    if (!id.isEmpty()) {
        return corpusName + QLatin1Char(':') + id;
    }
    return corpusName + QLatin1Char(':') + QString::number(jsonInt(jsonValueAt(record, "chapter_index"))) +
           QLatin1Char(':') + QString::number(jsonInt(jsonValueAt(record, "test_index")));
}

// Appends at most one new cycle record to `out`. It adds nothing for a section without a practice
// time or cycle start, for a cycle older than the plan window, and for one that `records` already
// holds for the same month.
void ReviewPlanService::recordPracticedTest(const Json& section, int chapterIndex,
                                            const QString& chapterName, const QString& label,
                                            const QString& corpusName, bool isArticle,
                                            const QHash<QString, Json>& records, Json& out,
                                            int testIndex) const {
    const QString recordTime = jsonString(jsonValueAt(section, "record_time"));
    const QString notPracticed = notPracticedLabel();
    // A record time that cannot be read comes back as 1 January 2020, a positive second. Without a
    // cycle start such a section passes the first check but falls to the window check once 31
    // January 2020 has passed.
    const qint64 practiceSecond = (!recordTime.isEmpty() && recordTime != notPracticed)
                                      ? parseRecordSecond(recordTime, notPracticed)
                                      : 0;
    const qint64 cycleSecond = jsonInt(jsonValueAt(section, "review_cycle_start_second"));
    if (practiceSecond <= 0 && cycleSecond <= 0) {
        return;
    }
    // The recorded cycle start wins over the record time, so a later record time does not shift
    // the review days of a running cycle.
    const qint64 start = cycleSecond > 0 ? cycleSecond : practiceSecond;
    // The window is 30 days, as long as the last review offset. A start exactly 2592000 seconds
    // ago still counts; one second more and the section is left out.
    if (start + kPlanSeconds < nowSecond()) {
        return;
    }
    QString month = jsonString(jsonValueAt(section, "review_cycle_month"));
    if (month.isEmpty()) {
        month = localMonthKey(QDateTime::fromSecsSinceEpoch(start).date());
    }
    QString id = jsonString(jsonValueAt(section, "id"));
    if (id.isEmpty()) {
        id = QString::number(chapterIndex) + QLatin1Char(':') + QString::number(testIndex);
    }
    // Built in the form of practiceCycleKey, by which refreshReviewData keys `records`; the two
    // must stay alike or known cycles would be recorded again.
    const auto known = records.constFind(corpusName + QLatin1Char(':') + id);
    if (known != records.constEnd()) {
        QString knownMonth = jsonString(jsonValueAt(*known, "review_cycle_month"));
        // A known record without a cycle month is placed by its record second, so it can still be
        // compared.
        if (knownMonth.isEmpty()) {
            knownMonth = localMonthKey(
                QDateTime::fromSecsSinceEpoch(jsonInt(jsonValueAt(*known, "record_second"))).date());
        }
        // In the same month the known record stands, with the review days already ticked on it. In
        // another month a new record goes out under the same key, and refreshReviewData puts it in
        // place of the old one with its days unticked.
        if (knownMonth == month) {
            return;
        }
    }
    Json days = Json::object();
    const Json reviewDays = createReviewDays(start);
    // createReviewDays gives day key to second. Here each day becomes a map with its own tick,
    // which setPracticedExclusive changes later.
    for (auto it = reviewDays.begin(); it != reviewDays.end(); ++it) {
        Json entry = Json::object();
        entry["practiced"] = false;
        entry["second"] = it.value();
        entry["date"] = it.key();
        days[it.key()] = std::move(entry);
    }
    Json record = Json::object();
    record["id"] = id.toStdString();
    record["corpus_name"] = corpusName.toStdString();
    record["corpus_label"] = label.toStdString();
    record["chapter_index"] = chapterIndex;
    record["test_index"] = testIndex;
    record["is_article"] = isArticle;
    record["record_time"] = localRecordTime(start).toStdString();
    record["record_second"] = start;
    record["review_cycle_month"] = month.toStdString();
    record["review_cycle_start_second"] = start;
    record["name"] = jsonString(jsonValueAt(section, "name")).toStdString();
    record["chapter_name"] = chapterName.toStdString();
    record["words_number"] = jsonInt(jsonValueAt(section, "words_number"));
    record["review_days"] = std::move(days);
    out.push_back(std::move(record));
}

// Gives 23 month keys, oldest first, from 14 months back to 8 months ahead. In March 2024 they run
// from January 2023 to November 2024.
QList<ReviewCalendarMonth> ReviewPlanService::monthOptions() const {
    const QDate today = m_clock().date();
    const QDate first(today.year(), today.month(), 1);
    QList<ReviewCalendarMonth> months;
    for (int offset = -14; offset <= 8; ++offset) {
        months.append({localMonthKey(first.addMonths(offset))});
    }
    return months;
}

namespace {

// Year and month of a key that starts with six digits.
std::pair<int, int> monthOfKey(const QString& monthKey) {
    bool digits = monthKey.size() >= 6;
    for (int i = 0; digits && i < 6; ++i) {
        // isDigit also accepts digits of other scripts, so the code point is held to ASCII as
        // well.
        digits = monthKey.at(i).isDigit() && monthKey.at(i).unicode() < 128;
    }
    if (!digits) {
        throw std::invalid_argument("month key without year and month: " + monthKey.toStdString());
    }
    return {monthKey.left(4).toInt(), monthKey.mid(4, 2).toInt()};
}

}  // namespace

// Lists the day keys of a month in order: "202402" gives "20240201" to "20240229". The given key
// stays the prefix even when its month rolls over for the day count. The list is empty when no
// first day can be made, and a key without six leading digits throws.
QStringList ReviewPlanService::datesOfMonth(const QString& monthKey) {
    const auto [year, month] = monthOfKey(monthKey);
    // Month 0 or 13 roll over like the other readers of these keys.
    const std::optional<qint64> first = localMidnightRolledOver(year, month, 1);
    const int days = first ? QDateTime::fromSecsSinceEpoch(*first).date().daysInMonth() : 0;
    QStringList dates;
    for (int day = 1; day <= days; ++day) {
        dates.append(monthKey + QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')));
    }
    return dates;
}

// Works in two passes. The first picks the records that pass the filter and collects their review
// days; the second makes a row for each picked record with one cell per collected day of this
// month. A row carries the record's position in the list, which setCalendarPracticed takes back as
// its index.
ReviewCalendarData ReviewPlanService::buildCalendar(const ReviewPlanState& state,
                                                    const QString& monthKey,
                                                    const QString& corpusId) const {
    const QStringList monthDates = datesOfMonth(monthKey);
    const Json records = listOfMaps(jsonValueAt(state.reviewData, "practiced_test"));
    const QString filter = jsTrim(corpusId);
    QList<bool> shown;
    QSet<QString> collected;
    for (const Json& record : records) {
        const QString name = jsTrim(jsonString(jsonValueAt(record, "corpus_name")));
        // A record without a book name shows only when no filter is set, and then without a look
        // for its source. A named one must not belong to "review_corpus" and must have a source
        // according to sourceTestForPracticedTest.
        const bool passes = (filter.isEmpty() || name == filter) &&
                            (name.isEmpty() || (name != QLatin1String("review_corpus") &&
                                                sourceTestForPracticedTest(state, record)));
        // One flag per record, passing or not, so that position k means the same record in both
        // passes.
        shown.append(passes);
        if (!passes) {
            continue;
        }
        const Json& days = jsonValueAt(record, "review_days");
        if (days.is_object()) {
            for (auto it = days.begin(); it != days.end(); ++it) {
                collected.insert(QString::fromStdString(it.key()));
            }
        }
    }
    ReviewCalendarData data;
    // Walking the month's dates instead of the set puts the columns in calendar order and drops
    // days of other months.
    for (const QString& date : monthDates) {
        if (collected.contains(date)) {
            data.dateKeys.append(date);
        }
    }
    for (int k = 0; k < static_cast<int>(records.size()); ++k) {
        if (!shown.at(k)) {
            continue;
        }
        const Json& record = records[k];
        const Json days = mapOf(jsonValueAt(record, "review_days"));
        ReviewCalendarRow row{k, record, {}};
        bool scheduledAny = false;
        for (const QString& date : data.dateKeys) {
            // A day the record does not hold gives an empty map and so an unscheduled cell; rows
            // therefore line up with the date columns.
            const Json entry = mapOf(jsonValueAt(days, date.toStdString()));
            const Json& practiced = jsonValueAt(entry, "practiced");
            ReviewCalendarCell cell{date, !entry.empty(),
                                    practiced.is_boolean() && practiced.get<bool>()};
            scheduledAny = scheduledAny || cell.scheduled;
            row.cells.append(cell);
        }
        // A cycle can span months: a start on 25 January has review days on 26, 27 and 29 January
        // and 1, 9 and 24 February, so it gets a row in both. In a month without any of its days
        // it gets none.
        if (scheduledAny) {
            data.rows.append(std::move(row));
        }
    }
    return data;
}

QCoro::Task<ReviewPlanState> ReviewPlanService::setCalendarPracticed(
    std::optional<ReviewPlanState> state, QString dayKey, bool practiced, int index) {
    // The caller's row is named by its cycle key: the stored list may have moved since it read.
    std::optional<Json> addressed;
    if (state) {
        // Filtered the same way as in buildCalendar, so the row's index names the same record
        // here.
        const Json records = listOfMaps(jsonValueAt(state->reviewData, "practiced_test"));
        // An index outside the caller's list gives the caller's state back without a read or a
        // turn in the queue.
        if (index < 0 || index >= static_cast<int>(records.size())) {
            co_return *state;
        }
        addressed = records[index];
    }
    QCoro::Task<ReviewPlanState> running =
        exclusively(&ReviewPlanService::setPracticedExclusive, std::move(addressed),
                    std::move(dayKey), practiced, index);
    co_return co_await std::move(running);
}

// Runs within the exclusive turn on a fresh read. With an addressed record the position is
// searched by cycle key and `index` is ignored; without one `index` is taken as a position in the
// stored list.
QCoro::Task<ReviewPlanState> ReviewPlanService::setPracticedExclusive(std::optional<Json> addressed,
                                                                      QString dayKey,
                                                                      bool practiced,
                                                                      int index) const {
    QCoro::Task<ReviewPlanState> reading = readState();
    ReviewPlanState state = co_await std::move(reading);
    Json records = listOfMaps(jsonValueAt(state.reviewData, "practiced_test"));
    int position = -1;
    if (addressed) {
        const QString key = practiceCycleKey(*addressed);
        for (int i = 0; i < static_cast<int>(records.size()); ++i) {
            if (practiceCycleKey(records[i]) == key) {
                position = i;
                break;
            }
        }
    } else if (index >= 0 && index < static_cast<int>(records.size())) {
        position = index;
    }
    // The record may be gone since the caller read it; then the fresh state comes back and nothing
    // is saved.
    if (position < 0) {
        co_return state;
    }
    Json& record = records[position];
    Json days = mapOf(jsonValueAt(record, "review_days"));
    Json entry = mapOf(jsonValueAt(days, dayKey.toStdString()));
    // A day that is not scheduled is not created by ticking it, and a tick that already has the
    // wanted value causes no save.
    if (entry.empty() || isCorrectValue(jsonValueAt(entry, "practiced")) == practiced) {
        co_return state;
    }
    entry["practiced"] = practiced;
    // `days` and `entry` are copies, so each goes back into its parent. `record` refers into
    // `records`, which therefore moves last.
    days[dayKey.toStdString()] = std::move(entry);
    record["review_days"] = std::move(days);
    state.reviewData.edit()["practiced_test"] = std::move(records);
    QCoro::Task<> saving = saveState(state, true);
    co_await std::move(saving);
    co_return state;
}

}  // namespace corvanta
