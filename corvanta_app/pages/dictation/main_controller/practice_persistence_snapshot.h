#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

#include "services/utils/json.h"

namespace corvanta {

struct TestData;
struct WordData;

// What one persistence commit carries: where the learner is, one word's answer state and the
// section and chapter figures at that moment. A plain value.
struct PracticePersistenceSnapshot {
    QString corpusName;
    int chapterIndex = 0;
    int testIndex = 0;
    QString testId;
    qint64 originalIndex = 0;
    std::optional<QString> wordId;
    std::optional<QString> wordText;
    std::optional<QString> sourceCorpusName;
    std::optional<QString> reviewCycleMonth;
    std::optional<qint64> reviewCycleStartSecond;
    Json wordState = Json::object();
    Json testState = Json::object();
    QList<Json> previousHistoryJson;
    Json chapterCorrectRate = nullptr;
    bool completed = false;
    bool markCurrentWordPracticed = false;

    // The record of one answer, built after the answer was applied, with the word's history
    // from before it.
    static PracticePersistenceSnapshot fromModels(const Json& chapterCorrectRate, int chapterIndex,
                                                  bool completed, const QString& corpusName,
                                                  const QList<Json>& previousHistory,
                                                  const TestData& test, int testIndex,
                                                  const WordData& word);
    static Json wordStateOf(const WordData& word);
    static Json testStateOf(const TestData& test);
};

// How a snapshot's answers become learning statistics.
namespace practice_statistics {

inline constexpr const char* kReviewCorpus = "review_corpus";

// The entries of the word state's history that the previous history did not hold, counted as a
// multiset of their "t|v|p|r" signatures, in the current history's order.
QList<Json> newHistoryEntries(const Json& wordState, const QList<Json>& previousHistory);
// Seconds below 100000000000, milliseconds from there; none for missing, zero or negative.
std::optional<QDateTime> historyDate(const Json& value);
// An opaque token built byte for byte: the separators inside its parts are never escaped.
QString wordKey(const PracticePersistenceSnapshot& snapshot);
QString attemptKey(const QString& wordKey, const Json& entry, int position);
QString corpusId(const PracticePersistenceSnapshot& snapshot);
std::optional<QString> reviewDay(const PracticePersistenceSnapshot& snapshot);
// A value as text the way the keys spell it: a missing or null value is "null".
QString keyPart(const Json& entry, const char* key);

}  // namespace practice_statistics

// correct ÷ total × 100 with two decimals; "0.00" for no words.
QString practiceRateText(int correct, int total);

}  // namespace corvanta
