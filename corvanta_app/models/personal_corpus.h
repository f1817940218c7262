#pragma once

#include "services/utils/json.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace corvanta {

// A random number in 1 … 2^30 − 1 that tells a record apart on screen while it lives.
int newPersonalRecordScreenIdentity();

// The object a record was read from, shared by the record's copies: it is only ever replaced,
// never changed in place. A chapter's holds its sections and their words, so copies of their
// own made every snapshot of a large vocabulary copy it three times over.
class PersonalRecordSource {
public:
    const Json& get() const;
    // Anything but an object is kept as null.
    void set(const Json& source);
    void set(Json&& source);

private:
    std::shared_ptr<const Json> m_value;
};

// The learner's own word book: chapters of sections (tests) of words. The records are plain
// mutable values; each keeps the object it was read from so that unknown keys survive a save.

class PersonalWord {
public:
    struct Changes {
        std::optional<QString> word = std::nullopt;
        std::optional<QString> trans = std::nullopt;
        std::optional<QString> phonetic = std::nullopt;
        std::optional<QString> audioSrc = std::nullopt;
        std::optional<QStringList> wordSplit = std::nullopt;
        std::optional<int> index = std::nullopt;
        std::optional<bool> practiced = std::nullopt;
        std::optional<bool> correct = std::nullopt;
    };

    QString word;
    QString trans;
    QString phonetic;
    QString audioSrc;
    QString imageSrc;
    QStringList imageSources;
    QStringList wordSplit;
    std::optional<int> index;
    // Null when the stored flag is missing or unreadable, and written back as null.
    std::optional<bool> practiced = false;
    std::optional<bool> correct = false;
    std::optional<QString> inputBoxId;

    explicit PersonalWord(QString word = {}) : word(std::move(word)) {}

    static PersonalWord fromJson(const Json& object);
    Json toJson() const;
    PersonalWord copyWith(const Changes& changes) const;

    const Json& sourceJson() const { return m_sourceJson.get(); }
    // Drops the voice and language that dictation attaches at run time.
    void setSourceJson(const Json& source);

    static bool isRuntimeMetadata(const std::string& key, const Json& value);

private:
    PersonalRecordSource m_sourceJson;
};

class PersonalTest {
public:
    struct Changes {
        std::optional<QString> name = std::nullopt;
        std::optional<std::vector<PersonalWord>> wordsData = std::nullopt;
        std::optional<int> wordsNumber = std::nullopt;
        std::optional<double> correctRate = std::nullopt;
        std::optional<QString> dictionaryName = std::nullopt;
        std::optional<QString> corpusId = std::nullopt;
        std::optional<QString> id = std::nullopt;
    };

    QString name;
    std::vector<PersonalWord> wordsData;
    std::optional<int> index;
    int wordsNumber = 0;
    double correctRate = 0;
    // The identifier of the section's speech language, e.g. "english".
    std::optional<QString> dictionaryName;
    std::optional<QString> url;
    std::optional<QString> corpusId;
    std::optional<QString> id;

    PersonalTest() = default;
    PersonalTest(QString name, std::vector<PersonalWord> wordsData)
        : name(std::move(name)), wordsData(std::move(wordsData)) {}

    static PersonalTest fromJson(const Json& object);
    Json toJson() const;
    PersonalTest copyWith(const Changes& changes) const;

    const Json& sourceJson() const { return m_sourceJson.get(); }
    void setSourceJson(const Json& source) { m_sourceJson.set(source); }

    // Identifies the record on screen (its tile, its cover) while it lives; copies share it and
    // it is never stored, so records read again get new ones.
    int screenIdentity() const { return m_screenIdentity; }

private:
    PersonalRecordSource m_sourceJson;
    int m_screenIdentity = newPersonalRecordScreenIdentity();
};

class PersonalChapter {
public:
    std::vector<PersonalTest> chapterData;
    QString chapterName;
    std::optional<int> index;
    int chapterWordsNumber = 0;
    double chapterCorrectRate = 0;
    QStringList tags;

    PersonalChapter() = default;
    PersonalChapter(std::vector<PersonalTest> chapterData, QString chapterName)
        : chapterData(std::move(chapterData)), chapterName(std::move(chapterName)) {}

    static PersonalChapter fromJson(const Json& object);
    Json toJson() const;
    // Everything but the sections.
    Json toJsonMetadata() const;

    const Json& sourceJson() const { return m_sourceJson.get(); }
    void setSourceJson(const Json& source) { m_sourceJson.set(source); }

    // As for sections: the chapter's card and the commands that outlive a dialog find it by it.
    int screenIdentity() const { return m_screenIdentity; }

private:
    PersonalRecordSource m_sourceJson;
    int m_screenIdentity = newPersonalRecordScreenIdentity();
};

}  // namespace corvanta
