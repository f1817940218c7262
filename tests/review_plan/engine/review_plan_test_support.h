/*
 * Shared helpers for the review-plan tests: they fix the time zone, convert local times, build the
 * nested JSON of a book and unpack results. A book is made inside out, answeredWord into sectionOf
 * into bookOf, which is why tests reach a section at [0]["chapter_data"][i].
 */
#pragma once

#include <QDateTime>

#include <ctime>

#include "review_plan_fixture.h"
#include "services/review_plan/review_plan_readers.h"
#include "task_outcome.h"

namespace corvanta::testing {

// Day keys are local dates: a zone with daylight saving, set before Qt reads the zone.
inline const bool kReviewPlanBerlinTime = [] {
    qputenv("TZ", "Europe/Berlin");
    // The C library takes up the changed TZ only after this call.
    tzset();
    return true;
}();

// The noon default keeps steps of 86400 seconds on the intended date when the clock shifts by an
// hour.
inline qint64 localSecond(const QDate& date, const QTime& time = QTime(12, 0)) {
    return QDateTime(date, time, Qt::LocalTime).toSecsSinceEpoch();
}

inline QString localTime(qint64 second) {
    return review_plan::localRecordTime(second);
}

// A word answered once: wrong (with what was typed) or right, at a local time.
inline Json answeredWord(const char* word, bool correct, qint64 at, const char* typed = "",
                         const char* id = "") {
    Json w = Json::object();
    w["word"] = word;
    w["id"] = id;
    w["trans_str"] = "t";
    w["audio_src"] = "a.mp3";
    w["practiced"] = true;
    w["correct"] = correct;
    w["input_value"] = typed;
    w["time"] = localTime(at).toStdString();
    return w;
}

inline Json sectionOf(const Json& words, const char* id = "s1") {
    Json section = Json::object();
    section["id"] = id;
    section["name"] = "Section";
    section["words_data"] = words;
    section["words_number"] = words.size();
    return section;
}

inline Json bookOf(const Json& sections, const char* chapterName = "Chapter") {
    Json chapter = Json::object();
    chapter["chapter_name"] = chapterName;
    chapter["chapter_data"] = sections;
    Json book = Json::array();
    book.push_back(chapter);
    return book;
}

template <typename T>
T awaitValue(QCoro::Task<T> task) {
    auto outcome = test::awaitOutcome(std::move(task));
    // EXPECT rather than ASSERT, which cannot be used in a function returning a value. After an
    // error the caller goes on with an empty T, so T must be default-constructible.
    EXPECT_FALSE(outcome.error);
    return outcome.value ? std::move(*outcome.value) : T{};
}

inline QStringList keysOf(const Json& map) {
    QStringList keys;
    for (auto it = map.begin(); it != map.end(); ++it) {
        keys.append(QString::fromStdString(it.key()));
    }
    return keys;
}

inline QStringList wordsOf(const Json& list) {
    QStringList words;
    for (const Json& entry : list) {
        // An entry without a word yields an empty text, keeping the list's length.
        words.append(QString::fromStdString(entry.value("word", std::string())));
    }
    return words;
}

}  // namespace corvanta::testing
