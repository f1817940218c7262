#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "models/corpus_localized_metadata.h"
#include "models/word_data.h"
#include "services/utils/json.h"

namespace corvanta {

// Replacements for TestData::copyWith; an absent member keeps the current value, so a copy
// cannot clear practicedIndex, practicedNumber or corpusName.
struct TestDataChanges {
    std::optional<QString> chapterName = std::nullopt;
    std::optional<qint64> charNumber = std::nullopt;
    std::optional<QString> corpusName = std::nullopt;
    std::optional<Json> correctRate = std::nullopt;
    std::optional<bool> editing = std::nullopt;
    std::optional<bool> exclusiveFromRemember = std::nullopt;
    std::optional<QString> id = std::nullopt;
    std::optional<QString> oldCloudTime = std::nullopt;
    std::optional<bool> practice = std::nullopt;
    std::optional<qint64> practicedIndex = std::nullopt;
    std::optional<qint64> practicedNumber = std::nullopt;
    std::optional<QString> recordTime = std::nullopt;
    std::optional<bool> selected = std::nullopt;
    std::optional<QStringList> transLanguages = std::nullopt;
    std::optional<QList<WordData>> wordsData = std::nullopt;
    std::optional<qint64> wordsNumber = std::nullopt;
};

// One section (a "test" in the stored data) of a chapter.
struct TestData {
    QString id;
    qint64 index = 0;
    QString filePath;
    QString recordTime;
    bool selected = false;
    QString name;
    QString chapterName;
    QList<WordData> wordsData;
    qint64 wordsNumber = 0;
    qint64 charNumber = 0;
    bool practice = false;
    Json correctRate = 0;  // kept exactly as stored: a number or a text such as "85.00"
    bool editing = false;
    bool exclusiveFromRemember = false;
    QStringList transLanguages{QStringLiteral("zh_cn")};
    QString oldCloudTime;
    std::optional<QString> corpusName = std::nullopt;
    std::optional<qint64> practicedIndex = std::nullopt;
    std::optional<qint64> practicedNumber = std::nullopt;
    CorpusLocalizedMetadata localizedMetadata;
    SourceJson sourceJson = nullptr;

    // Display names resolve for recordDisplayLocale(). Throws only where WordData::fromJson does.
    static TestData fromJson(const Json& object);
    Json toJson() const;

    TestData copyWith(const TestDataChanges& changes) const;
    TestData clearPracticeState() const;

    static double normalizeCorrectRatePercent(const Json& value);
    QList<WordData> getCurrentWordList(bool wrongWordMode) const;
    std::optional<QString> originalAudioSrcForWord(const WordData& word) const;

    QString transLanguage() const;
    int correctCount() const;
    qint64 totalWordCount() const;
    double calculatedCorrectRate() const;
    double displayCorrectRate() const;
    qint64 practicedCount() const;
    std::optional<qint64> reviewCycleStartSecond() const;
    std::optional<QString> reviewCycleMonth() const;

    const Json& source() const;
};

// _jsonWordsData: a list or a JSON text of one; every word takes its stored position.
QList<WordData> jsonWordsData(const Json& value);

}  // namespace corvanta
