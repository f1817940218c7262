#pragma once

#include <QAtomicInt>
#include <QList>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>
#include <new>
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

// A word's answers, newest first, read like a QList. The word keeps one pointer; the entries sit
// in one block shared between copies and sized to them, since most words hold one answer or
// none and a long list of words holds hundreds of thousands. Adding an entry copies the block:
// answers are added one at a time, and a word keeps at most a few dozen.
class InputHistoryList {
public:
    using value_type = InputHistory;
    using size_type = qsizetype;
    using const_iterator = const InputHistory*;
    using iterator = const_iterator;

    InputHistoryList() = default;
    InputHistoryList(std::initializer_list<InputHistory> entries);
    InputHistoryList(const QList<InputHistory>& entries);  // NOLINT(google-explicit-constructor)
    InputHistoryList(const InputHistoryList& other) noexcept;
    InputHistoryList(InputHistoryList&& other) noexcept : m_block(other.m_block) {
        other.m_block = nullptr;
    }
    InputHistoryList& operator=(const InputHistoryList& other) noexcept;
    InputHistoryList& operator=(InputHistoryList&& other) noexcept;
    ~InputHistoryList();

    // `count` entries, the i-th made by make(i), in one block.
    template <typename Make>
    static InputHistoryList generate(qsizetype count, Make make);

    qsizetype size() const { return m_block != nullptr ? m_block->size : 0; }
    bool isEmpty() const { return size() == 0; }
    bool empty() const { return isEmpty(); }
    const InputHistory* begin() const { return m_block != nullptr ? m_block->entries() : nullptr; }
    const InputHistory* end() const { return begin() + size(); }
    const InputHistory* cbegin() const { return begin(); }
    const InputHistory* cend() const { return end(); }
    const InputHistory* constBegin() const { return begin(); }
    const InputHistory* constEnd() const { return end(); }
    const InputHistory& at(qsizetype i) const {
        Q_ASSERT(i >= 0 && i < size());
        return begin()[i];
    }
    const InputHistory& operator[](qsizetype i) const { return at(i); }
    const InputHistory& first() const { return at(0); }
    const InputHistory& front() const { return first(); }
    const InputHistory& constFirst() const { return first(); }
    const InputHistory& last() const { return at(size() - 1); }
    const InputHistory& back() const { return last(); }
    const InputHistory& constLast() const { return last(); }

    void append(const InputHistory& entry);
    void clear() { *this = InputHistoryList(); }
    QList<InputHistory> toList() const { return QList<InputHistory>(begin(), end()); }

private:
    struct Block {
        QAtomicInt ref;
        int size = 0;
        InputHistory* entries() { return reinterpret_cast<InputHistory*>(this + 1); }
        const InputHistory* entries() const {
            return reinterpret_cast<const InputHistory*>(this + 1);
        }
    };
    static_assert(sizeof(Block) % alignof(InputHistory) == 0);

    // A block with room for `count` entries and none made yet.
    static Block* allocate(qsizetype count);
    // Destroys the first `made` entries and frees the block.
    static void destroy(Block* block, qsizetype made);
    void release();

    Block* m_block = nullptr;
};

template <typename Make>
InputHistoryList InputHistoryList::generate(qsizetype count, Make make) {
    InputHistoryList list;
    if (count <= 0) {
        return list;
    }
    Block* block = allocate(count);
    qsizetype made = 0;
    try {
        for (; made < count; ++made) {
            new (block->entries() + made) InputHistory(make(made));
        }
    } catch (...) {
        destroy(block, made);
        throw;
    }
    block->size = static_cast<int>(count);
    list.m_block = block;
    return list;
}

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
    std::optional<InputHistoryList> inputHistory = std::nullopt;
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
    QString id;
    QString audioSrc;
    QString inputValue;
    QString time;
    InputHistoryList inputHistory;  // newest first
    SourceJson sourceJson = nullptr;
    // Together after the pointers, so that they share one padded slot.
    bool practiced = false;
    bool correct = false;
    bool pass = false;
    bool newParagraph = false;

    // Nearly every word names only the default language ("zh_cn"): such a word keeps no list.
    const QStringList& transLanguages() const;
    void setTransLanguages(QStringList value);

    // Most words set none of these, nor languages other than the default; they live in one part
    // shared between copies and made on the first non-empty set, so that a long list of words
    // keeps one pointer each for them.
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
        // Unset for the default language alone; set, it may hold any list, an empty one too.
        std::optional<QStringList> transLanguages;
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
