#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

#include "services/utils/background_release.h"
#include "services/utils/json.h"
#include "services/utils/shared_json.h"

namespace corvanta {

// A snapshot of the review plan as read from the practice data: the whole map as read (shared
// with the store, never changed here; its review fields stay as read), a copy of its
// "review_data" and the map elements of its "review_corpus", which hold every change. The two
// are shared with the save that stored them (a heavy learner's plan is larger than the data it
// comes from): change them through `edit`. Their last holder frees them on a worker.
struct ReviewPlanState {
    SharedJson corpus;
    BackgroundReleasedJson reviewData = Json::object();
    BackgroundReleasedJson reviewCorpus = Json::array();

    // The day sections of the review chapter.
    QList<Json> planTests() const;
    // Those with words.
    QList<Json> actualPlanTests() const;
    int wrongWordsCount() const;
};

struct ReviewCalendarMonth {
    QString key;  // YYYYMM
    bool operator==(const ReviewCalendarMonth&) const = default;
};

struct ReviewCalendarCell {
    QString dateKey;  // YYYYMMDD
    bool scheduled = false;
    bool practiced = false;
    bool operator==(const ReviewCalendarCell&) const = default;
};

// One practised section in a month's calendar; `index` is its position in "practiced_test".
struct ReviewCalendarRow {
    int index = 0;
    Json record = Json::object();
    QList<ReviewCalendarCell> cells;

    std::optional<ReviewCalendarCell> cellForDate(const QString& dateKey) const;
    // The book's label, "-", the chapter name.
    QString source() const;
};

struct ReviewCalendarData {
    QStringList dateKeys;
    QList<ReviewCalendarRow> rows;

    // The rows in display order for a day: scheduled that day first, then by first practice,
    // then by position; by position alone without a day.
    ReviewCalendarData orderedForDate(const std::optional<QString>& dateKey) const;
};

// A day section made ready for dictation: its position in the review chapter and its size.
struct ReviewPreparedPlan {
    ReviewPlanState state;
    int dayIndex = 0;
    int wordCount = 0;
};

enum class ReviewPlanFeatureReviewDayStatus { none, completed, missed, pending };

struct ReviewPlanFeatureDayReviewSummary {
    QString dateKey;
    int wordCount = 0;
    int sectionCount = 0;
    int practicedCount = 0;

    // `today` is the local date the day is judged against.
    ReviewPlanFeatureReviewDayStatus status(const QDate& today) const;
};

}  // namespace corvanta
