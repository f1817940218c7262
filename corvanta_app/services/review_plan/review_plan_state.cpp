/*
 * Picks the day sections out of a stored review plan, sorts calendar rows for a chosen day and
 * judges how a day's review stands. The plan's JSON has its type checked before it is walked, so a
 * missing or misshapen part counts as empty. Nothing here changes the plan: the lists and the
 * sorted calendar are copies.
 */
#include "services/review_plan/review_plan_state.h"

#include <algorithm>

#include "services/review_plan/review_plan_readers.h"

namespace corvanta {

QList<Json> ReviewPlanState::planTests() const {
    QList<Json> tests;
    // front() below needs a non-empty array. Sections come from the first element alone.
    if (!reviewCorpus->is_array() || reviewCorpus->empty()) {
        return tests;
    }
    const Json& sections = jsonValueAt(reviewCorpus->front(), "chapter_data");
    if (!sections.is_array()) {
        return tests;
    }
    // Elements that are not objects are skipped, so a position in the result can differ from the
    // one in "chapter_data".
    for (const Json& section : sections) {
        if (section.is_object()) {
            tests.append(section);
        }
    }
    return tests;
}

QList<Json> ReviewPlanState::actualPlanTests() const {
    QList<Json> tests = planTests();
    tests.removeIf([](const Json& section) {
        const Json& words = jsonValueAt(section, "words_data");
        return !words.is_array() || words.empty();
    });
    return tests;
}

int ReviewPlanState::wrongWordsCount() const {
    const Json& words = jsonValueAt(reviewData, "wrong_words");
    return words.is_array() ? static_cast<int>(words.size()) : 0;
}

std::optional<ReviewCalendarCell> ReviewCalendarRow::cellForDate(const QString& dateKey) const {
    for (const ReviewCalendarCell& cell : cells) {
        if (cell.dateKey == dateKey) {
            return cell;
        }
    }
    return std::nullopt;
}

QString ReviewCalendarRow::source() const {
    return jsonString(jsonValueAt(record, "corpus_label")) + QLatin1Char('-') +
           jsonString(jsonValueAt(record, "chapter_name"));
}

ReviewCalendarData ReviewCalendarData::orderedForDate(const std::optional<QString>& dateKey) const {
    if (rows.size() < 2) {
        return *this;
    }
    ReviewCalendarData ordered{dateKeys, rows};
    // An empty key means the same as no day: rows are then ordered by index alone.
    const bool byDay = dateKey && !dateKey->isEmpty();
    std::stable_sort(ordered.rows.begin(), ordered.rows.end(),
                     [&](const ReviewCalendarRow& a, const ReviewCalendarRow& b) {
                         if (byDay) {
                             const auto cellA = a.cellForDate(*dateKey);
                             const auto cellB = b.cellForDate(*dateKey);
                             // A row without a cell for the day counts as not scheduled and sorts
                             // after the scheduled ones.
                             const bool dueA = cellA && cellA->scheduled;
                             const bool dueB = cellB && cellB->scheduled;
                             if (dueA != dueB) {
                                 return dueA;
                             }
                             const int byTime = review_plan::compareReviewRecordTime(
                                 jsonString(jsonValueAt(a.record, "record_time")),
                                 jsonString(jsonValueAt(b.record, "record_time")));
                             if (byTime != 0) {
                                 return byTime < 0;
                             }
                         }
                         return a.index < b.index;
                     });
    return ordered;
}

ReviewPlanFeatureReviewDayStatus ReviewPlanFeatureDayReviewSummary::status(const QDate& today) const {
    if (sectionCount < 1) {
        return ReviewPlanFeatureReviewDayStatus::none;
    }
    // Tested before the date, so a past day with 3 of 3 sections practised is completed, while one
    // with 2 of 3 is missed.
    if (practicedCount == sectionCount) {
        return ReviewPlanFeatureReviewDayStatus::completed;
    }
    // Same digit layout as the YYYYMMDD key, so numbers compare as dates: month 3, day 7 adds 307
    // to the year times 10000. Today itself is not less than today, so it stays pending.
    const qint64 todayKey = today.year() * 10000 + today.month() * 100 + today.day();
    if (review_plan::intOfText(dateKey) < todayKey) {
        return ReviewPlanFeatureReviewDayStatus::missed;
    }
    return ReviewPlanFeatureReviewDayStatus::pending;
}

}  // namespace corvanta
