#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "services/utils/json.h"

namespace corvanta {

// One finished practice of the account's "practiced_tests" list. Strict: a present value of
// the wrong type throws JsonTypeError.
struct PracticeRecord {
    QString id;
    QString corpusName;
    QString corpusLabel;
    QString recordTime;
    qint64 recordSecond = 0;
    QString name;
    QString chapterName;
    qint64 wordsNumber = 0;
    double correctRate = 0.0;
    Json reviewDays = Json::object();  // day key -> object

    static PracticeRecord fromJson(const Json& object);
    Json toJson() const;
};

// The stored list of practice records. An entry that fails the strict reader is kept as its
// raw JSON and written back unchanged, so one bad entry can neither hide nor wipe the others
// when the list is rewritten.
class PracticeRecordList {
public:
    PracticeRecordList() = default;

    // A non-list value gives an empty list.
    static PracticeRecordList fromJson(const Json& list);
    // An empty text gives an empty list; a text that is not a JSON list gives nullopt, so the
    // caller knows the stored list must not be rewritten.
    static std::optional<PracticeRecordList> fromText(const QString& text);

    QList<PracticeRecord> records() const;
    QList<Json> unreadableEntries() const;
    // Without the records of one book; entries that could not be read stay.
    PracticeRecordList withoutCorpus(const QString& corpusName) const;
    // Stored order kept: readable records rewritten, unreadable ones as they were.
    Json toJson() const;

private:
    struct Entry {
        std::optional<PracticeRecord> record;
        Json raw;
    };
    QList<Entry> m_entries;
};

}  // namespace corvanta
