#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "services/utils/json.h"

namespace corvanta {

// The object a record was read from. Shared between copies and never written to.
using SourceJson = std::shared_ptr<const Json>;
// A deep copy of object as a record source, or null when it is no object.
SourceJson makeSourceJson(const Json& object);

// One typed answer, or one listen-only pass.
struct InputHistory {
    qint64 timeSeconds = 0;
    QString value;
    QString mode;
    bool result = false;
    SourceJson sourceJson = nullptr;

    static InputHistory fromJson(const Json& object);
    Json toJson() const;
    QString toString() const;

    // Built in code, or read with a non-null "r".
    bool hasExplicitResult() const;
    bool isCorrectFor(const QString& word) const;
    bool isWrongFor(const QString& word) const { return !isCorrectFor(word); }
};

// A translation of the word into one language; keeps no source object.
struct WordTranslation {
    QString languageCode = QStringLiteral("zh_cn");
    QString text;
    QString audioSrc;

    static WordTranslation fromJson(const Json& object);
    Json toJson() const;
};

struct ExampleSentence {
    QString sentence;
    QString translation;
    QString source;
    SourceJson sourceJson = nullptr;

    static ExampleSentence fromJson(const Json& object);
    Json toJson() const;
};

// Replacements for WordData::copyWith; an absent member keeps the current value.
struct WordDataChanges {
    std::optional<QString> audioSrc = std::nullopt;
    std::optional<bool> correct = std::nullopt;
    std::optional<QString> imageId = std::nullopt;
    std::optional<QString> imagePath = std::nullopt;
    std::optional<QStringList> imageSources = std::nullopt;
    std::optional<QString> imageSrc = std::nullopt;
    std::optional<QList<InputHistory>> inputHistory = std::nullopt;
    std::optional<QString> inputValue = std::nullopt;
    std::optional<qint64> originalIndex = std::nullopt;
    std::optional<bool> pass = std::nullopt;
    std::optional<bool> practiced = std::nullopt;
    std::optional<QList<Json>> showWords = std::nullopt;
    std::optional<QString> time = std::nullopt;
    std::optional<QStringList> tokenImageSources = std::nullopt;
    std::optional<QStringList> indexImageSources = std::nullopt;
    std::optional<QList<WordTranslation>> translateList = std::nullopt;
    std::optional<QString> translationAudioLanguage = std::nullopt;
    std::optional<QString> translationAudioSrc = std::nullopt;
    std::optional<QStringList> wordSplit = std::nullopt;
};

// One word, phrase, sentence or paragraph of a section, with the learner's answer state.
struct WordData {
    static constexpr int kMaxInputHistory = 30;
    static constexpr int kMaxImageSources = 9;

    qint64 originalIndex = 0;
    QString word;
    QString phonetic;
    QString transStr;
    QStringList transLanguages{QStringLiteral("zh_cn")};
    QString id;
    QString audioSrc;
    QString imageSrc;
    QString inputValue;
    bool practiced = false;
    bool correct = false;
    bool pass = false;
    QString time;
    QList<InputHistory> inputHistory;  // newest first
    QList<Json> showWords;
    QList<ExampleSentence> sentences;
    QList<WordTranslation> translateList;
    QString syllables;
    QString translationAudioSrc;
    QString translationAudioLanguage;
    QStringList wordSplit;
    QString imageId;
    QString imagePath;
    QStringList imageSources;
    bool newParagraph = false;
    QStringList tokenImageSources;  // filled at run time by the word-image lookup, never stored
    // The whole-word images the word-image lookup set (imageSrc first), so that a later lookup
    // clears only those; never stored.
    QStringList indexImageSources;
    SourceJson sourceJson = nullptr;

    // Throws JsonTypeError when "input_history" is present, not null and not a list.
    static WordData fromJson(const Json& object,
                             std::optional<qint64> originalIndex = std::nullopt);
    // The same, keeping `source` itself rather than a copy: it must be an object no holder
    // changes, such as a map inside a shared revision of the practice data.
    static WordData fromSharedJson(SourceJson source,
                                   std::optional<qint64> originalIndex = std::nullopt);
    Json toJson() const;

    WordData copyWith(const WordDataChanges& changes) const;
    WordData clearPracticeState() const;

    QString transLanguage() const;
    bool hasSyllablesField() const;
    bool hasTranslateListField() const;
    bool hasDictionaryMetadata() const;
    QString originalAudioSrc() const;
    QStringList allImageSources() const;
    std::optional<QString> sourceCorpusName() const;
    QList<WordTranslation> translationsForSpeech() const;
    bool shouldMarkCorrectWrongMode(int requiredCount) const;

    const Json& source() const;
};

// Image references of a word object: list keys first, then single-image keys, at most 9.
QStringList jsonImageSources(const Json& object);
// A JSON list text, or a text split on line feeds, else semicolons, else commas.
QStringList parseDelimitedImageSources(const QString& text);

QString composePhoneticDisplay(const QString& phonetic, bool showPhonetic, bool showSyllables,
                               const QString& syllables);

}  // namespace corvanta
