/*
 * Merges two copies of the practice data, local and cloud, against the baseline both are compared
 * with. The top-level bookkeeping fields are stripped first, then Merger walks the three values
 * together: a side that still equals the baseline gives way to the other, and objects and lists
 * changed on both sides are merged member by member. Objects with an answer history are treated
 * apart, keeping the answers of both sides. At the end the answers before and after are compared,
 * to tell whether the merge brought this computer any new ones.
 */
#include "services/sync/practice_data_merge.h"

#include "models/json_value_utils.h"
#include "models/word_data.h"
#include "services/sync/practice_data_sync_rules.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace corvanta {

namespace {

// Stored data is read with its own nesting limit; this one only keeps the merge's stack small
// should a deeper value come through anyway. Below it a both-changed value follows the later
// side whole.
constexpr int kMaxDepth = 64;
constexpr std::string_view kHistoryKey = "input_history";

const Json* historyOf(const Json& record) {
    const Json* history = record.is_object() ? jsonFind(record, kHistoryKey) : nullptr;
    return history && history->is_array() ? history : nullptr;
}

// The time may be stored as a number or as text. Text that is not a whole number, such as "12.5",
// parses to 0, as does any other type, and such an answer then counts as having no time.
qint64 answerTime(const Json& entry) {
    const Json& t = jsonValueAt(entry, "t");
    qint64 seconds = 0;
    if (t.is_number()) {
        seconds = t.is_number_float() ? static_cast<qint64>(t.get<double>()) : jsonInt(t);
    } else if (t.is_string()) {
        seconds = QString::fromStdString(t.get<std::string>()).trimmed().toLongLong();
    }
    return sync_rules::secondsOf(seconds);
}

// Scans every entry instead of trusting the stored order; 0 means no history or no usable time.
qint64 newestAnswer(const Json& record) {
    qint64 newest = 0;
    if (const Json* history = historyOf(record)) {
        for (const Json& entry : *history) {
            newest = std::max(newest, answerTime(entry));
        }
    }
    return newest;
}

// Every answer of both sides once, newest first as the store keeps them, within the cap.
Json unionOfAnswers(const Json& local, const Json& cloud) {
    std::vector<const Json*> entries;
    std::unordered_set<std::string> seen;
    for (const Json* side : {historyOf(local), historyOf(cloud)}) {
        if (!side) {
            continue;
        }
        for (const Json& entry : *side) {
            // The whole serialized entry is the identity, so two answers with the same time but
            // any other difference are both kept. The pointers refer into local and cloud, which
            // must outlive the list.
            if (seen.insert(jsonDump(entry)).second) {
                entries.push_back(&entry);
            }
        }
    }
    // Sorting comes before the cap so that the oldest answers are the ones cut. Being stable, it
    // leaves local answers ahead of cloud answers of the same time.
    std::stable_sort(entries.begin(), entries.end(), [](const Json* a, const Json* b) {
        return answerTime(*a) > answerTime(*b);
    });
    Json history = Json::array();
    for (const Json* entry : entries) {
        if (history.size() >= static_cast<std::size_t>(WordData::kMaxInputHistory)) {
            break;
        }
        history.push_back(*entry);
    }
    return history;
}

// Which element of another side's list an element is: a record by its id (or word, or name), a
// plain value by itself, anything else by its place. A repeated identity counts its repeats.
std::string identityOf(const Json& element, std::size_t index) {
    if (element.is_object()) {
        for (const char* key : {"id", "test_id", "word", "name"}) {
            const Json* value = jsonFind(element, key);
            // A blank id does not identify anything, so the next key is tried: {"id": "", "word":
            // "cat"} is known by its word. The key is part of the identity, which keeps an id 5
            // apart from a name 5.
            if (value && ((value->is_string() && !jsonString(*value).trimmed().isEmpty()) ||
                          value->is_number())) {
                return std::string(key) + '=' + jsonDump(*value);
            }
        }
    } else if (!element.is_array() && !element.is_null()) {
        return '=' + jsonDump(element);
    }
    return '@' + std::to_string(index);
}

// The order vector keeps the list's sequence and the map gives lookup by identity. Both point into
// the source list, which must stay alive and unchanged meanwhile.
struct KeyedList {
    std::vector<std::pair<std::string, const Json*>> order;
    std::unordered_map<std::string, const Json*> items;

    const Json* find(const std::string& identity) const {
        const auto found = items.find(identity);
        return found == items.end() ? nullptr : found->second;
    }
};

KeyedList keyed(const Json* list) {
    KeyedList result;
    if (!list || !list->is_array()) {
        return result;
    }
    std::unordered_map<std::string, int> repeats;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& element = (*list)[i];
        std::string identity = identityOf(element, i);
        // The first occurrence keeps the plain identity and later ones get #1, #2 and so on. Two
        // equal words in one list thus pair with the first and second occurrence in the other
        // instead of collapsing into one.
        if (const int seen = repeats[identity]++; seen > 0) {
            identity += '#' + std::to_string(seen);
        }
        result.order.emplace_back(identity, &element);
        result.items.emplace(std::move(identity), &element);
    }
    return result;
}

class Merger {
public:
    explicit Merger(bool localIsLater) : m_localIsLater(localIsLater) {}

    // The order of the tests matters: a change on one side only is settled before any deeper
    // merge. With base 3, local 3 and cloud 5 the result is 5; with base 3, local 4 and cloud 5
    // both changed, and the later side decides. A null base means that nothing is known of the
    // earlier state.
    Json value(const Json* base, const Json& local, const Json& cloud, int depth) const {
        if (local == cloud) {
            return local;
        }
        if (base && *base == local) {
            return cloud;
        }
        if (base && *base == cloud) {
            return local;
        }
        if (depth < kMaxDepth) {
            if (local.is_object() && cloud.is_object()) {
                // A history on one side is enough. The baseline is not passed on, so an answer
                // that only one side still has is kept.
                if (historyOf(local) || historyOf(cloud)) {
                    return word(local, cloud);
                }
                return object(base, local, cloud, depth);
            }
            if (local.is_array() && cloud.is_array()) {
                return list(base, local, cloud, depth);
            }
        }
        return m_localIsLater ? local : cloud;
    }

private:
    // A word both sides answered: the fields of the side that answered last.
    Json word(const Json& local, const Json& cloud) const {
        const qint64 localNewest = newestAnswer(local);
        const qint64 cloudNewest = newestAnswer(cloud);
        // With newest answers at 100 locally and 200 in the cloud, the cloud's fields are taken
        // whole, and fields found only in the local record are dropped. The later side decides
        // only on a tie, including when neither has a usable time.
        const bool takeLocal =
            localNewest != cloudNewest ? localNewest > cloudNewest : m_localIsLater;
        Json merged = takeLocal ? local : cloud;
        merged[std::string(kHistoryKey)] = unionOfAnswers(local, cloud);
        return merged;
    }

    // What only one side has stays unless that side left it as it was and the other removed it.
    static bool keepsOneSided(const Json* base, const Json& value) {
        // Without a base value the item is new on this side and stays. Equal to the base, it was
        // removed by the other side and goes. Different from it, it was changed here while removed
        // there, and the change wins.
        return !base || *base != value;
    }

    Json object(const Json* base, const Json& local, const Json& cloud, int depth) const {
        const Json* baseObject = base && base->is_object() ? base : nullptr;
        Json merged = Json::object();
        for (const auto& [key, cloudValue] : cloud.items()) {
            const Json* baseValue = baseObject ? jsonFind(*baseObject, key) : nullptr;
            if (const Json* localValue = jsonFind(local, key)) {
                merged[key] = value(baseValue, *localValue, cloudValue, depth + 1);
            } else if (keepsOneSided(baseValue, cloudValue)) {
                merged[key] = cloudValue;
            }
        }
        // The first loop settled every key the cloud has, so only keys found locally alone remain.
        for (const auto& [key, localValue] : local.items()) {
            if (jsonFind(cloud, key)) {
                continue;
            }
            const Json* baseValue = baseObject ? jsonFind(*baseObject, key) : nullptr;
            if (keepsOneSided(baseValue, localValue)) {
                merged[key] = localValue;
            }
        }
        return merged;
    }

    // In the cloud's order, with what only this computer added after it.
    Json list(const Json* base, const Json& local, const Json& cloud, int depth) const {
        // For example, base [a, b], local [a, b, c] and cloud [b] give [b, c]: a is unchanged
        // locally and gone from the cloud, so it is dropped, while c is new.
        const KeyedList baseItems = keyed(base);
        const KeyedList localItems = keyed(&local);
        const KeyedList cloudItems = keyed(&cloud);
        Json merged = Json::array();
        for (const auto& [identity, cloudValue] : cloudItems.order) {
            const Json* baseValue = baseItems.find(identity);
            if (const Json* localValue = localItems.find(identity)) {
                merged.push_back(value(baseValue, *localValue, *cloudValue, depth + 1));
            } else if (keepsOneSided(baseValue, *cloudValue)) {
                merged.push_back(*cloudValue);
            }
        }
        for (const auto& [identity, localValue] : localItems.order) {
            if (cloudItems.find(identity)) {
                continue;
            }
            if (keepsOneSided(baseItems.find(identity), *localValue)) {
                merged.push_back(*localValue);
            }
        }
        return merged;
    }

    bool m_localIsLater;
};

// Gathers the serialized answers at any level down to the depth limit. The text is made as in
// unionOfAnswers, so an answer carried over unchanged compares equal.
void collectAnswers(const Json& value, std::unordered_set<std::string>& into, int depth) {
    if (depth > kMaxDepth) {
        return;
    }
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            if (key == kHistoryKey && member.is_array()) {
                for (const Json& entry : member) {
                    into.insert(jsonDump(entry));
                }
            } else if (member.is_structured()) {
                collectAnswers(member, into, depth + 1);
            }
        }
    } else if (value.is_array()) {
        for (const Json& element : value) {
            if (element.is_structured()) {
                collectAnswers(element, into, depth + 1);
            }
        }
    }
}

}  // namespace

// Works on a copy and removes the two fields at the top level only, so that a differing time stamp
// or file name does not count as a change of the data. The merged result therefore has neither.
Json practiceRecordsOf(const Json& data) {
    if (!data.is_object()) {
        return Json::object();
    }
    Json records = data;
    records.erase("timestamp");
    records.erase("cloud_file_name");
    return records;
}

PracticeDataMerge mergePracticeData(const Json& baseline, const Json& local, const Json& cloud,
                                    bool localIsLater) {
    const Json base = practiceRecordsOf(baseline);
    const Json mine = practiceRecordsOf(local);
    const Json theirs = practiceRecordsOf(cloud);
    PracticeDataMerge merge;
    // A baseline that is not an object is passed as null, so nothing counts as removed and
    // whatever only one side has is kept.
    merge.data = Merger(localIsLater).value(baseline.is_object() ? &base : nullptr, mine, theirs, 0);
    if (!merge.data.is_object()) {
        merge.data = Json::object();
    }
    std::unordered_set<std::string> before;
    std::unordered_set<std::string> after;
    collectAnswers(mine, before, 0);
    collectAnswers(merge.data, after, 0);
    // Only answers absent from the local data set this flag; fields taken from the cloud or
    // answers cut by the cap do not.
    merge.answersMergedIn = std::any_of(after.begin(), after.end(),
                                        [&](const std::string& entry) {
                                            return !before.contains(entry);
                                        });
    return merge;
}

}  // namespace corvanta
