/*
 * Freezes one word change into a self-contained snapshot and derives from it the values that
 * learning statistics need. fromModels copies identifiers out of the models and stores word and
 * section state as JSON, next to the history from before the change. The practice_statistics
 * functions work on that data alone: newHistoryEntries compares the two histories, historyDate
 * reads an entry's time, and the key functions build text that identifies words and attempts.
 */
#include "practice_persistence_snapshot.h"

#include "services/statistics/learning_statistics_keys.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>

#include "models/json_value_utils.h"
#include "models/test_data.h"
#include "models/word_data.h"
#include "services/practice_data/practice_data_sanitizer.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

QString practiceRateText(int correct, int total) {
    return total == 0 ? QStringLiteral("0.00")
                      : twoDecimalText(double(correct) / double(total) * 100.0);
}

// History entries are serialised with the same toJson as historyJsonOf uses for the previous
// history; newHistoryEntries relies on both sides having the same form.
Json PracticePersistenceSnapshot::wordStateOf(const WordData& word) {
    Json history = Json::array();
    for (const InputHistory& entry : word.inputHistory) {
        history.push_back(entry.toJson());
    }
    Json showWords = Json::array();
    for (const Json& token : word.showWords()) {
        showWords.push_back(token);
    }
    Json state = Json::object();
    state["input_value"] = word.inputValue.toStdString();
    state["practiced"] = word.practiced;
    state["correct"] = word.correct;
    state["pass"] = word.pass;
    state["input_history"] = std::move(history);
    state["show_words"] = sanitizePracticeShowWords(showWords);
    state["time"] = word.time.toStdString();
    return state;
}

// An absent practised index or number is stored as an explicit null, so both keys are present in
// the result.
Json PracticePersistenceSnapshot::testStateOf(const TestData& test) {
    Json state = Json::object();
    state["record_time"] = test.recordTime.toStdString();
    state["practice"] = test.practice;
    state["correct_rate"] = test.correctRate;
    state["practiced_index"] = test.practicedIndex ? Json(*test.practicedIndex) : Json(nullptr);
    state["practiced_number"] = test.practicedNumber ? Json(*test.practicedNumber) : Json(nullptr);
    return state;
}

PracticePersistenceSnapshot PracticePersistenceSnapshot::fromModels(
    const Json& chapterCorrectRate, int chapterIndex, bool completed, const QString& corpusName,
    const QList<Json>& previousHistory, const TestData& test, int testIndex,
    const WordData& word) {
    PracticePersistenceSnapshot snapshot;
    snapshot.corpusName = corpusName;
    snapshot.chapterIndex = chapterIndex;
    snapshot.testIndex = testIndex;
    snapshot.testId = test.id;
    snapshot.originalIndex = word.originalIndex;
    snapshot.wordId = word.id;
    snapshot.wordText = word.word;
    snapshot.sourceCorpusName = word.sourceCorpusName();
    snapshot.reviewCycleMonth = test.reviewCycleMonth();
    snapshot.reviewCycleStartSecond = test.reviewCycleStartSecond();
    snapshot.wordState = wordStateOf(word);
    snapshot.testState = testStateOf(test);
    snapshot.previousHistoryJson = previousHistory;
    snapshot.chapterCorrectRate = chapterCorrectRate;
    snapshot.completed = completed;
    return snapshot;
}

namespace practice_statistics {

// A missing field and a null one both read as "null", so entries differing only in that way
// produce the same key.
QString keyPart(const Json& entry, const char* key) {
    const Json* value = jsonFind(entry, key);
    return !value || value->is_null() ? QStringLiteral("null") : jsonString(*value);
}

namespace {
QString signature(const Json& entry) {
    return keyPart(entry, "t") + u'|' + keyPart(entry, "v") + u'|' + keyPart(entry, "p") + u'|' +
           keyPart(entry, "r");
}
}  // namespace

// Compares by count, not by mere presence: with A before and A, A now, the first A uses up the old
// one and the second is returned as new. Results keep the order of the word's history, and a
// missing or non-array history gives an empty list.
QList<Json> newHistoryEntries(const Json& wordState, const QList<Json>& previousHistory) {
    QHash<QString, int> seen;
    for (const Json& entry : previousHistory) {
        ++seen[signature(entry)];
    }
    QList<Json> added;
    const Json* history = jsonFind(wordState, "input_history");
    if (!history || !history->is_array()) {
        return added;
    }
    for (const Json& entry : *history) {
        if (!entry.is_object()) {
            continue;
        }
        // A signature not seen before starts at 0 here and therefore counts as new.
        int& count = seen[signature(entry)];
        if (count > 0) {
            --count;
        } else {
            added.append(entry);
        }
    }
    return added;
}

// Accepts integers, floats and numeric text. Anything unreadable, zero or negative gives nullopt;
// 0.4, for example, rounds to 0 and is refused.
std::optional<QDateTime> historyDate(const Json& value) {
    std::optional<qint64> number;
    if (value.is_number_integer()) {
        number = value.get<qint64>();
    } else if (value.is_number_float()) {
        const double rounded = std::round(value.get<double>());
        // The bound keeps the cast within the range of qint64, and the finite check rejects NaN
        // and infinity.
        if (std::isfinite(rounded) && std::abs(rounded) < 9e18) {
            number = qint64(rounded);
        }
    } else {
        number = parseIntegerText(value.is_null() ? QString() : jsonString(value));
    }
    if (!number || *number <= 0) {
        return std::nullopt;
    }
    // Smaller numbers are taken as seconds, larger ones as milliseconds: 1700000000 becomes
    // 1700000000000, while 1700000000000 stays unchanged.
    const qint64 ms = *number < 100000000000LL ? *number * 1000 : *number;
    return QDateTime::fromMSecsSinceEpoch(ms);
}

QString wordKey(const PracticePersistenceSnapshot& snapshot) {
    // The section id as the statistics rebuild reads it, so that both sides' keys of a word meet
    // in one set: trimmed, and the chapter and section positions for a section without one.
    QString sectionId = jsTrim(snapshot.testId);
    // Chapter 2 and section 3 give "2-3". The dash keeps pairs such as 1, 23 and 12, 3 apart.
    if (sectionId.isEmpty()) {
        sectionId = QString::number(snapshot.chapterIndex) + u'-' +
                    QString::number(snapshot.testIndex);
    }
    return learningStatisticsWordKey(snapshot.corpusName, sectionId,
                                     snapshot.wordId.value_or(QString()), snapshot.originalIndex,
                                     snapshot.wordText.value_or(QString()));
}

// The position separates entries that agree in the other fields, so a caller must number the same
// attempt the same way each time to get the same key.
QString attemptKey(const QString& wordKey, const Json& entry, int position) {
    return wordKey + u'/' + keyPart(entry, "t") + u'/' + keyPart(entry, "v") + u'/' +
           keyPart(entry, "r") + u'/' + QString::number(position);
}

// Words practised in the review corpus are credited to the corpus they came from; the review name
// remains only when the source is absent or blank.
QString corpusId(const PracticePersistenceSnapshot& snapshot) {
    if (snapshot.corpusName != QLatin1String(kReviewCorpus)) {
        return snapshot.corpusName;
    }
    const QString source = jsTrim(snapshot.sourceCorpusName.value_or(QString()));
    return source.isEmpty() ? QString::fromLatin1(kReviewCorpus) : source;
}

// Applies only to the review corpus, where a section id of eight digits such as "20260305" is
// returned as it stands. The pattern checks the digits, not whether they form a calendar date.
std::optional<QString> reviewDay(const PracticePersistenceSnapshot& snapshot) {
    static const QRegularExpression kDay(QStringLiteral("^[0-9]{8}$"));
    if (snapshot.corpusName == QLatin1String(kReviewCorpus) &&
        kDay.match(snapshot.testId).hasMatch()) {
        return snapshot.testId;
    }
    return std::nullopt;
}

}  // namespace practice_statistics

}  // namespace corvanta
