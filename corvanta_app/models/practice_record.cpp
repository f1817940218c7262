/*
 * Converts the stored practice list between JSON and typed records without losing the entries it
 * cannot read. Reading a list tries the strict record reader on each entry, and a JsonTypeError
 * turns that entry into a raw one at the same position, which the list writer later puts back.
 * Text passes through fromText first, which tells "nothing stored" apart from "stored, but not a
 * list". Filtering by book builds a new list and leaves the source as it was.
 */
#include "models/practice_record.h"

#include "models/json_value_utils.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

// Folds a missing key and a JSON null into one nullptr, so the strict readers give both the
// default and throw only for a present value of the wrong type.
const Json* presentValue(const Json& object, std::string_view key) {
    const Json* value = jsonFind(object, key);
    return value != nullptr && !value->is_null() ? value : nullptr;
}

QString strictText(const Json& object, std::string_view key) {
    const Json* value = presentValue(object, key);
    if (value == nullptr) {
        return QString();
    }
    if (!value->is_string()) {
        throw JsonTypeError(std::string(key) + " is not a text");
    }
    return jsonString(*value);
}

qint64 strictInt(const Json& object, std::string_view key) {
    const Json* value = presentValue(object, key);
    if (value == nullptr) {
        return 0;
    }
    // No conversion takes place: the text "12" throws, and so does 12.0, which JSON parsing holds
    // as a floating-point number.
    if (!value->is_number_integer()) {
        throw JsonTypeError(std::string(key) + " is not an integer");
    }
    return jsonInt(*value);
}

}  // namespace

PracticeRecord PracticeRecord::fromJson(const Json& object) {
    if (!object.is_object()) {
        throw JsonTypeError("practice record is not an object");
    }
    PracticeRecord record;
    record.id = strictText(object, "id");
    record.corpusName = strictText(object, "corpus_name");
    record.corpusLabel = strictText(object, "corpus_label");
    record.recordTime = strictText(object, "record_time");
    record.recordSecond = strictInt(object, "record_second");
    record.name = strictText(object, "name");
    record.chapterName = strictText(object, "chapter_name");
    record.wordsNumber = strictInt(object, "words_number");
    // Whole numbers and fractions both pass, but a rate stored as a text such as "85.00" throws
    // and makes the list keep the entire entry raw.
    if (const Json* rate = presentValue(object, "correct_rate")) {
        if (!rate->is_number()) {
            throw JsonTypeError("correct_rate is not a number");
        }
        record.correctRate = rate->get<double>();
    }
    // A review_days of another type is skipped and leaves the empty object, while a day inside it
    // that is not an object rejects the record.
    const Json* days = presentValue(object, "review_days");
    if (days != nullptr && days->is_object()) {
        for (auto it = days->begin(); it != days->end(); ++it) {
            if (!it.value().is_object()) {
                throw JsonTypeError("review_days entry is not an object");
            }
            record.reviewDays[it.key()] = it.value();
        }
    }
    return record;
}

Json PracticeRecord::toJson() const {
    Json out = Json::object();
    out["id"] = id.toStdString();
    out["corpus_name"] = corpusName.toStdString();
    out["corpus_label"] = corpusLabel.toStdString();
    out["record_time"] = recordTime.toStdString();
    out["record_second"] = recordSecond;
    out["name"] = name.toStdString();
    out["chapter_name"] = chapterName.toStdString();
    out["words_number"] = wordsNumber;
    out["correct_rate"] = correctRate;
    out["review_days"] = reviewDays.is_object() ? reviewDays : Json::object();
    return out;
}

PracticeRecordList PracticeRecordList::fromJson(const Json& list) {
    PracticeRecordList result;
    if (!list.is_array()) {
        return result;
    }
    for (const Json& entry : list) {
        Entry item;
        try {
            // The assignment happens only after fromJson returns, so a throw halfway leaves
            // item.record empty. That emptiness is what marks an entry as raw in the methods
            // below.
            item.record = PracticeRecord::fromJson(entry);
        } catch (const JsonTypeError&) {
            item.raw = entry;
        }
        result.m_entries.append(std::move(item));
    }
    return result;
}

std::optional<PracticeRecordList> PracticeRecordList::fromText(const QString& text) {
    if (jsIsBlank(text)) {
        return PracticeRecordList();
    }
    const auto decoded = jsonDecode(text);
    if (!decoded || !decoded->is_array()) {
        return std::nullopt;
    }
    return fromJson(*decoded);
}

QList<PracticeRecord> PracticeRecordList::records() const {
    QList<PracticeRecord> result;
    for (const Entry& entry : m_entries) {
        if (entry.record) {
            result.append(*entry.record);
        }
    }
    return result;
}

QList<Json> PracticeRecordList::unreadableEntries() const {
    QList<Json> result;
    for (const Entry& entry : m_entries) {
        if (!entry.record) {
            result.append(entry.raw);
        }
    }
    return result;
}

PracticeRecordList PracticeRecordList::withoutCorpus(const QString& corpusName) const {
    PracticeRecordList result;
    for (const Entry& entry : m_entries) {
        // The match is exact and case-sensitive. A raw entry is kept even when its JSON names this
        // book.
        if (entry.record && entry.record->corpusName == corpusName) {
            continue;
        }
        result.m_entries.append(entry);
    }
    return result;
}

Json PracticeRecordList::toJson() const {
    Json list = Json::array();
    for (const Entry& entry : m_entries) {
        list.push_back(entry.record ? entry.record->toJson() : entry.raw);
    }
    return list;
}

}  // namespace corvanta
