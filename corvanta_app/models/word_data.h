#pragma once

#include <QList>
#include <QSharedData>
#include <QSharedDataPointer>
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
    QString inputValue;
    bool practiced = false;
    bool correct = false;
    bool pass = false;
    bool newParagraph = false;
    QString time;
    QList<InputHistory> inputHistory;  // newest first
    SourceJson sourceJson = nullptr;

    // Most words set none of these; they live in one part shared between copies and made on
    // the first non-empty set, so that a long list of words keeps one pointer each for them.
    const QString& imageSrc() const { return rare().imageSrc; }
    const QList<Json>& showWords() const { return rare().showWords; }
    const QList<ExampleSentence>& sentences() const { return rare().sentences; }
    const QList<WordTranslation>& translateList() const { return rare().translateList; }
    const QString& syllables() const { return rare().syllables; }
    const QString& translationAudioSrc() const { return rare().translationAudioSrc; }
    const QString& translationAudioLanguage() const { return rare().translationAudioLanguage; }
    const QStringList& wordSplit() const { return rare().wordSplit; }
    const QString& imageId() const { return rare().imageId; }
    const QString& imagePath() const { return rare().imagePath; }
    const QStringList& imageSources() const { return rare().imageSources; }
    // Filled at run time by the word-image lookup, never stored.
    const QStringList& tokenImageSources() const { return rare().tokenImageSources; }
    // The whole-word images the word-image lookup set (imageSrc first), so that a later lookup
    // clears only those; never stored.
    const QStringList& indexImageSources() const { return rare().indexImageSources; }

    void setImageSrc(QString value) { setRare(&Rare::imageSrc, std::move(value)); }
    void setShowWords(QList<Json> value) { setRare(&Rare::showWords, std::move(value)); }
    void setSentences(QList<ExampleSentence> value) { setRare(&Rare::sentences, std::move(value)); }
    void setTranslateList(QList<WordTranslation> value) {
        setRare(&Rare::translateList, std::move(value));
    }
    void setSyllables(QString value) { setRare(&Rare::syllables, std::move(value)); }
    void setTranslationAudioSrc(QString value) {
        setRare(&Rare::translationAudioSrc, std::move(value));
    }
    void setTranslationAudioLanguage(QString value) {
        setRare(&Rare::translationAudioLanguage, std::move(value));
    }
    void setWordSplit(QStringList value) { setRare(&Rare::wordSplit, std::move(value)); }
    void setImageId(QString value) { setRare(&Rare::imageId, std::move(value)); }
    void setImagePath(QString value) { setRare(&Rare::imagePath, std::move(value)); }
    void setImageSources(QStringList value) { setRare(&Rare::imageSources, std::move(value)); }
    void setTokenImageSources(QStringList value) {
        setRare(&Rare::tokenImageSources, std::move(value));
    }
    void setIndexImageSources(QStringList value) {
        setRare(&Rare::indexImageSources, std::move(value));
    }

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

private:
    struct Rare : QSharedData {
        QString imageSrc;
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
        QStringList tokenImageSources;
        QStringList indexImageSources;
    };

    const Rare& rare() const;
    // An unset value is what a word without the part reads, so it makes no part.
    template <typename T>
    void setRare(T Rare::*member, T value) {
        if (m_rare.constData() == nullptr) {
            if (isUnset(value)) {
                return;
            }
            m_rare = new Rare;
        }
        m_rare.data()->*member = std::move(value);
    }
    static bool isUnset(const QString& value) { return value.isNull(); }
    template <typename T>
    static bool isUnset(const QList<T>& value) {
        return value.isEmpty();
    }

    QSharedDataPointer<Rare> m_rare;
};

// Image references of a word object: list keys first, then single-image keys, at most 9.
QStringList jsonImageSources(const Json& object);
// A JSON list text, or a text split on line feeds, else semicolons, else commas.
QStringList parseDelimitedImageSources(const QString& text);

QString composePhoneticDisplay(const QString& phonetic, bool showPhonetic, bool showSyllables,
                               const QString& syllables);

}  // namespace corvanta
