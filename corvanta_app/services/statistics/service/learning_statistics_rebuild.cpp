#include "learning_statistics_rebuild.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <deque>
#include <map>
#include <string_view>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "models/json_value_utils.h"
#include "services/statistics/learning_statistics_internal.h"
#include "services/statistics/learning_statistics_keys.h"
#include "services/statistics/learning_statistics_storage.h"
#include "services/utils/integer_text.h"
#include "services/utils/json_object_room.h"
#include "services/utils/key_text.h"
#include "services/utils/lenient_date_time.h"
#include "services/utils/text_semantics.h"

namespace corvanta::learning_statistics_rebuild {
namespace {

// Instants beyond ±100,000,000 days from the epoch are not dates anywhere this data comes from.
constexpr qint64 kLatestMilliseconds = 8'640'000'000'000'000LL;
constexpr qint64 kMillisecondsFrom = 100'000'000'000LL;

// The map elements of a list value; nothing for anything else.
std::vector<const Json*> listOfMaps(const Json& value) {
    std::vector<const Json*> maps;
    if (value.is_array()) {
        for (const Json& item : value) {
            if (item.is_object()) {
                maps.push_back(&item);
            }
        }
    }
    return maps;
}

QString text(const Json& object, const char* key) {
    return jsonString(jsonValueAt(object, key));
}

QString dayKeyOf(const QDateTime& time) {
    return LearningStatisticsStorage::dayKey(time);
}

// The lists of a day record the builder adds keys to.
enum class KeyList : std::size_t {
    Learned,
    Reviewed,
    Attempts,
    StartedSections,
    CompletedSections,
};
constexpr const char* kKeyListNames[] = {"learned_word_keys", "reviewed_word_keys",
                                         "attempt_keys", "started_section_keys",
                                         "completed_section_keys"};

// The value's text as jsonString gives it, in UTF-8, without the round trip through QString for
// ASCII texts, integers, booleans and null.
void appendText(std::string& out, const Json& value) {
    if (value.is_null()) {
        return;
    }
    if (value.is_boolean()) {
        out += value.get<bool>() ? "true" : "false";
        return;
    }
    if (value.is_number_integer()) {
        char digits[24];
        const auto written = value.is_number_unsigned()
                                 ? std::to_chars(digits, digits + sizeof digits,
                                                 value.get<std::uint64_t>())
                                 : std::to_chars(digits, digits + sizeof digits,
                                                 value.get<std::int64_t>());
        out.append(digits, written.ptr);
        return;
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (std::all_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            out += text;
            return;
        }
    }
    out += jsonString(value).toStdString();
}

// An ASCII text value trimmed as jsTrim trims it; none for anything else.
std::optional<std::string_view> trimmedAscii(const Json& value) {
    if (!value.is_string()) {
        return std::nullopt;
    }
    std::string_view text = value.get_ref<const std::string&>();
    if (std::any_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        return std::nullopt;
    }
    while (!text.empty() && isJsWhiteSpace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isJsWhiteSpace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// The value's text trimmed as jsTrim(jsonString(value)) gives it, in UTF-8: a view of the value
// itself for ASCII texts, else of `scratch`.
std::string_view trimmedText(const Json& value, std::string& scratch) {
    if (const std::optional<std::string_view> ascii = trimmedAscii(value)) {
        return *ascii;
    }
    scratch.clear();
    if (value.is_null() || value.is_boolean() || value.is_number_integer()) {
        appendText(scratch, value);
    } else {
        scratch = jsTrim(jsonString(value)).toStdString();
    }
    return scratch;
}

// jsToLowerCase of a text in UTF-8, into `folded`.
void foldText(std::string_view text, std::string& folded) {
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        folded.assign(text);
        for (char& c : folded) {
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
        return;
    }
    folded = jsToLowerCase(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())))
                 .toStdString();
}

// The record under construction. The days it touches are worked on apart from the record and
// put back, in the order they were first touched, when it is done: a heavy learner adds a few
// keys and counts for each of hundreds of thousands of answers, and an insertion into the
// record's ordered maps copies every sibling day when the map grows. The keys of each list are
// kept in UTF-8, as the record stores them, with a set beside them, so that adding a key is a
// look-up rather than a scan of the list or a conversion.
//
// One builder serves the rebuild's passes (answers, pending reviews, practice seconds, the
// previous record), so that the merge with the previous record finds the rebuilt keys in their
// sets instead of reading every list again. Each pass finds its days as if the one before had
// put them back. The keys the rebuild makes are trimmed UTF-8, which the record's readers read
// as themselves, so a list read again would hold the same keys.
class RecordBuilder {
    // The list's keys as the record's own values, so that they go back without a copy, and
    // their texts in a set. A text value holds its string apart from itself, so the set's views
    // stay where they are while the list grows.
    struct KeySet {
        bool loaded = false;
        Json::array_t keys;
        QSet<HashedKeyText> seen;
    };

public:
    enum class Count : std::size_t {
        Attempts,
        Correct,
        PendingReviews,
        Seconds,
    };
    static constexpr const char* kCountNames[] = {"practice_attempts", "correct_attempts",
                                                  "pending_review_words",
                                                  "practice_duration_seconds"};

    struct Day {
        std::string corpus;
        std::string day;
        Json record = Json::object();
        std::array<KeySet, std::size(kKeyListNames)> lists;
        // Each count's place in the record plus one, once it is there (a day never loses a field
        // while it is built).
        std::array<std::size_t, std::size(kCountNames)> counts{};
    };

    explicit RecordBuilder(Json& statistics) : m_statistics(statistics) {}
    RecordBuilder(const RecordBuilder&) = delete;
    RecordBuilder& operator=(const RecordBuilder&) = delete;
    ~RecordBuilder() { finish(); }

    Day& day(const QString& corpus, const QString& dayKey) {
        return day(corpus.toStdString(), dayKey.toStdString());
    }
    Day& day(std::string_view corpus, std::string_view dayKey) {
        if (m_last && corpus == m_last->corpus && dayKey == m_last->day) {
            return *m_last;
        }
        m_lookup.assign(corpus);
        m_lookup += '\x1f';
        m_lookup += dayKey;
        auto [found, added] = m_passDays.try_emplace(m_lookup, nullptr);
        if (added) {
            found->second = &heldDay(corpus, dayKey);
        }
        m_last = found->second;
        return *m_last;
    }
    // The start of another pass over the record: its days are looked up afresh.
    void nextPass() {
        m_passDays.clear();
        m_last = nullptr;
    }
    void addKey(Day& day, KeyList list, std::string_view key) {
        KeySet& keys = keysOf(day, list);
        const HashedKeyText probe(key);
        if (!keys.seen.contains(probe)) {
            keys.seen.insert(
                HashedKeyText(textOf(keys.keys.emplace_back(std::string(key))), probe.hash));
        }
    }
    // Whether the list holds `key` at `position`.
    bool holdsAt(Day& day, KeyList list, std::size_t position, std::string_view key) {
        const KeySet& keys = keysOf(day, list);
        return position < keys.keys.size() && textOf(keys.keys[position]) == key;
    }
    // Adds to attempt_keys and drops the earliest added beyond the bound; whether it dropped any.
    bool addBoundedKey(Day& day, std::string_view key) {
        addKey(day, KeyList::Attempts, key);
        KeySet& keys = keysOf(day, KeyList::Attempts);
        const auto bound =
            static_cast<std::size_t>(LearningStatisticsStorage::kMaxAttemptKeysPerDay);
        if (keys.keys.size() > bound) {
            const auto excess = static_cast<std::ptrdiff_t>(keys.keys.size() - bound);
            for (auto key = keys.keys.begin(); key != keys.keys.begin() + excess; ++key) {
                keys.seen.remove(HashedKeyText(textOf(*key)));
            }
            keys.keys.erase(keys.keys.begin(), keys.keys.begin() + excess);
            return true;
        }
        return false;
    }
    static void addCount(Day& day, Count count, qint64 by) {
        const auto index = static_cast<std::size_t>(count);
        Json::object_t& fields = day.record.get_ref<Json::object_t&>();
        std::size_t& at = day.counts[index];
        if (at == 0) {
            day.record[kCountNames[index]];
            at = static_cast<std::size_t>(fields.find(kCountNames[index]) - fields.begin()) + 1;
        }
        Json& value = (fields.begin() + static_cast<std::ptrdiff_t>(at - 1))->second;
        value = readInt(value) + by;
    }

private:
    static constexpr std::size_t kDayFields = 9;

    Json* storedDay(const std::string& corpus, const std::string& day) {
        auto member = [](Json* map, const std::string& key) -> Json* {
            if (!map || !map->is_object()) {
                return nullptr;
            }
            const auto found = map->find(key);
            return found == map->end() ? nullptr : &*found;
        };
        return member(member(member(&m_statistics, "corpora"), corpus), day);
    }
    // The day as an earlier pass left it, or as the record holds it.
    Day& heldDay(std::string_view corpus, std::string_view dayKey) {
        // The corpus's length first: names and days may hold any character.
        m_heldLookup = std::to_string(corpus.size());
        m_heldLookup += ':';
        m_heldLookup += corpus;
        m_heldLookup += dayKey;
        auto [found, added] = m_heldDays.try_emplace(m_heldLookup, nullptr);
        if (!added) {
            return *found->second;
        }
        Day& day = m_order.emplace_back();
        found->second = &day;
        day.corpus = corpus;
        day.day = dayKey;
        // A day already in the record is taken out; its place is kept for its return.
        if (Json* stored = storedDay(day.corpus, day.day); stored && stored->is_object()) {
            day.record = std::move(*stored);
        }
        reserveJsonObject(day.record.get_ref<Json::object_t&>(), day.record.size() + kDayFields);
        return day;
    }
    static KeySet& keysOf(Day& day, KeyList list) {
        KeySet& keys = day.lists[static_cast<std::size_t>(list)];
        if (keys.loaded) {
            return keys;
        }
        // First use: the list as stored, without blanks and repeats. Its field keeps its place
        // in the day and gets the keys back when the day returns to the record.
        keys.loaded = true;
        Json& stored = day.record[kKeyListNames[static_cast<std::size_t>(list)]];
        if (!stored.is_array()) {
            stored = nullptr;
            return keys;
        }
        std::string text;
        for (Json& item : stored.get_ref<Json::array_t&>()) {
            Json key;
            if (statistics_store::plainListItem(item)) {
                key = std::move(item);
            } else if (statistics_store::listItemText(item, text)) {
                key = std::move(text);
            } else {
                continue;
            }
            const HashedKeyText probe(textOf(key));
            if (!keys.seen.contains(probe)) {
                // The value moves; its text stays where it is.
                keys.keys.emplace_back(std::move(key));
                keys.seen.insert(probe);
            }
        }
        stored = nullptr;
        return keys;
    }
    static std::string_view textOf(const Json& key) { return key.get_ref<const std::string&>(); }
    static void returnKeys(Day& day) {
        for (std::size_t i = 0; i < day.lists.size(); ++i) {
            KeySet& keys = day.lists[i];
            if (keys.loaded) {
                keys.seen.clear();
                day.record[kKeyListNames[i]] = Json(std::move(keys.keys));
            }
        }
    }
    void finish() {
        if (m_order.empty()) {
            return;
        }
        // Room first, books in the order first touched: an ordered map copies all it holds
        // each time it grows.
        Json& corpora = statistics_store::corporaForUpdate(m_statistics);
        std::unordered_map<std::string_view, std::size_t> added;
        std::size_t newCorpora = 0;
        for (const Day& day : m_order) {
            const auto corpus = corpora.find(day.corpus);
            const bool known = corpus != corpora.end() && corpus->is_object() &&
                               corpus->contains(day.day);
            const auto [count, first] = added.try_emplace(day.corpus, 0);
            count->second += known ? 0 : 1;
            newCorpora += first && corpus == corpora.end() ? 1 : 0;
        }
        reserveJsonObject(corpora.get_ref<Json::object_t&>(), corpora.size() + newCorpora);
        for (const Day& day : m_order) {
            const auto count = added.find(day.corpus);
            if (count == added.end()) {
                continue;
            }
            Json& days = corpora[day.corpus];
            if (!days.is_object()) {
                days = Json::object();
            }
            reserveJsonObject(days.get_ref<Json::object_t&>(), days.size() + count->second);
            added.erase(count);
        }
        for (Day& day : m_order) {
            returnKeys(day);
            statistics_store::dayForUpdate(m_statistics, day.corpus, day.day) =
                std::move(day.record);
        }
        m_order.clear();
        m_passDays.clear();
        m_heldDays.clear();
        m_last = nullptr;
    }

    Json& m_statistics;
    // The days in the order first touched; a deque, so that each stays where it is.
    std::deque<Day> m_order;
    // This pass's look-up, and every day held by its exact book and day.
    std::unordered_map<std::string, Day*> m_passDays;
    std::unordered_map<std::string, Day*> m_heldDays;
    Day* m_last = nullptr;
    std::string m_lookup;
    std::string m_heldLookup;
};

// An answer time's milliseconds since the epoch before the date check: seconds below
// 100000000000, milliseconds from there; none for anything else.
std::optional<qint64> historyMilliseconds(const Json& value) {
    const qint64 number = readInt(value);
    if (number <= 0) {
        return std::nullopt;
    }
    if (number >= kMillisecondsFrom && number > kLatestMilliseconds) {
        return std::nullopt;
    }
    return number < kMillisecondsFrom ? number * 1000 : number;
}

// Local day keys of answer times. Each local day's span of instants is kept, so that most
// answers find their day without a time zone look-up, which was much of a rebuild.
class DayKeys {
public:
    // historyTime's instant, in milliseconds since the epoch.
    std::optional<qint64> historyMs(const Json& value) {
        const std::optional<qint64> read = historyMilliseconds(value);
        if (!read) {
            return std::nullopt;
        }
        const qint64 ms = *read;
        if (known(ms)) {
            return ms;
        }
        const QDateTime time = QDateTime::fromMSecsSinceEpoch(ms);
        if (!time.isValid()) {
            return std::nullopt;
        }
        remember(ms, time);
        return ms;
    }
    // The key of the local date of an instant historyMs gave.
    std::string keyOf(qint64 ms) {
        if (const Span* span = known(ms)) {
            return span->key;
        }
        const QDateTime time = QDateTime::fromMSecsSinceEpoch(ms);
        remember(ms, time);
        return dayKeyOf(time).toStdString();
    }

private:
    struct Span {
        qint64 to = 0;
        std::string key;
    };

    const Span* known(qint64 ms) const {
        auto after = m_spans.upper_bound(ms);
        if (after == m_spans.begin()) {
            return nullptr;
        }
        --after;
        return ms < after->second.to ? &after->second : nullptr;
    }
    void remember(qint64 ms, const QDateTime& time) {
        const QDate date = time.date();
        const QDateTime start = date.startOfDay();
        const QDateTime end = date.addDays(1).startOfDay();
        if (!start.isValid() || !end.isValid()) {
            return;
        }
        const qint64 from = start.toMSecsSinceEpoch();
        const qint64 to = end.toMSecsSinceEpoch();
        // Only a plain day is kept: one with a change of offset (a clock set back over midnight
        // repeats the day before) is looked up answer by answer.
        constexpr qint64 kDayMs = 86'400'000;
        if (from <= ms && ms < to && to - from == kDayMs &&
            start.offsetFromUtc() == QDateTime::fromMSecsSinceEpoch(to - 1).offsetFromUtc()) {
            m_spans[from] = Span{to, dayKeyOf(time).toStdString()};
        }
    }

    std::map<qint64, Span> m_spans;
};

// The values of the named members of a map, found in one walk over it (null for a member it
// lacks): a word or an answer is read for several members, and each look-up walked the map.
template <std::size_t N>
std::array<const Json*, N> membersOf(const Json& map, const std::array<std::string_view, N>& names) {
    std::array<const Json*, N> values{};
    if (map.is_object()) {
        std::size_t left = N;
        for (const auto& [key, value] : map.get_ref<const Json::object_t&>()) {
            for (std::size_t i = 0; i < N; ++i) {
                if (!values[i] && key == names[i]) {
                    values[i] = &value;
                    --left;
                    break;
                }
            }
            if (left == 0) {
                break;
            }
        }
    }
    for (const Json*& value : values) {
        value = value ? value : &jsonNull();
    }
    return values;
}

// The members of an answer the rebuild reads.
struct Answer {
    const Json* time;
    const Json* typed;
    const Json* result;
    const Json* mode;

    explicit Answer(const Json& entry) {
        static constexpr std::array<std::string_view, 4> kNames = {"t", "v", "r", "p"};
        const std::array<const Json*, 4> members = membersOf(entry, kNames);
        time = members[0];
        typed = members[1];
        result = members[2];
        mode = members[3];
    }
};

// The attempt key of the answer at `position`, in UTF-8: the word's key, the answer's time,
// text and result and its position. Written into `key`, whose room the next answer reuses.
void attemptKeyText(std::string& key, std::string_view wordKey, const Answer& entry,
                    qint64 position) {
    key.assign(wordKey);
    key += '/';
    appendText(key, *entry.time);
    key += '/';
    appendText(key, *entry.typed);
    key += '/';
    appendText(key, *entry.result);
    key += '/';
    char digits[24];
    key.append(digits, std::to_chars(digits, digits + sizeof digits, position).ptr);
}

// Whether a typed answer is the word: trimmed and lower-cased, as the clients compare them.
bool typedAsWord(const Json& typedValue, const std::string& wordText) {
    if (const std::optional<std::string_view> typed = trimmedAscii(typedValue)) {
        return std::equal(typed->begin(), typed->end(), wordText.begin(), wordText.end(),
                          [](char a, char b) {
                              return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a')
                                                           : a) == b;
                          });
    }
    return jsToLowerCase(jsTrim(jsonString(typedValue))) == QString::fromStdString(wordText);
}

bool isListenOnly(const Json& mode) {
    if (mode.is_null()) {
        return false;
    }
    if (const std::optional<std::string_view> text = trimmedAscii(mode)) {
        return *text == "listen_only";
    }
    return jsTrim(jsonString(mode)) == QLatin1String("listen_only");
}

void addSection(RecordBuilder& record, DayKeys& days, const std::string& corpusText,
                bool isReview, int chapter, int position,
                const Json& section, const WordTextsByCorpus& wordTexts) {
    QString sectionId = jsTrim(text(section, "id"));
    if (sectionId.isEmpty()) {
        sectionId = QString::number(chapter) + u'-' + QString::number(position);
    }
    const std::string sectionIdText = sectionId.toStdString();
    const std::vector<const Json*> words = listOfMaps(jsonValueAt(section, "words_data"));
    // Instants compare as their milliseconds.
    std::optional<qint64> latestAnswer;
    bool answered = false;
    std::vector<Answer> history;
    std::vector<std::optional<qint64>> times;
    std::string attemptKey;
    std::string wordKey;
    std::string typedText;
    std::string wordScratch;
    std::string idScratch;
    for (std::size_t k = 0; k < words.size(); ++k) {
        const Json& word = *words[k];
        static constexpr std::array<std::string_view, 3> kWordMembers = {"input_history", "word",
                                                                         "id"};
        const auto [entries, wordValue, idValue] = membersOf(word, kWordMembers);
        history.clear();
        if (entries->is_array()) {
            for (const Json& entry : *entries) {
                if (entry.is_object()) {
                    history.emplace_back(entry);
                }
            }
        }
        answered = answered || !history.empty();
        times.clear();
        std::optional<qint64> first;
        for (const Answer& entry : history) {
            times.push_back(days.historyMs(*entry.time));
            if (times.back()) {
                first = !first || *times.back() < *first ? *times.back() : *first;
                latestAnswer =
                    !latestAnswer || *latestAnswer < *times.back() ? *times.back() : *latestAnswer;
            }
        }
        const std::string_view wordText = trimmedText(*wordValue, wordScratch);
        if (wordText.empty()) {
            continue;
        }
        const std::string reviewCorpus =
            isReview ? reviewStatisticsCorpus(word, wordTexts).toStdString() : std::string();
        const std::string& statisticsCorpus = isReview ? reviewCorpus : corpusText;
        foldText(wordText, typedText);
        writeLearningStatisticsWordKey(wordKey, corpusText, sectionIdText,
                                       trimmedText(*idValue, idScratch),
                                       static_cast<qint64>(k), typedText);
        if (history.empty() && readBool(jsonValueAt(word, "practiced"))) {
            const Json& time = jsonValueAt(word, "time");
            std::optional<QDateTime> practicedAt = isoDateTime(time);
            if (!practicedAt) {
                practicedAt = historyTime(time);
            }
            if (practicedAt) {
                record.addKey(record.day(statisticsCorpus, dayKeyOf(*practicedAt).toStdString()),
                              KeyList::Learned, wordKey);
            }
        }
        const std::string firstDay = first ? days.keyOf(*first) : std::string();
        for (std::size_t l = 0; l < history.size(); ++l) {
            if (!times[l]) {
                continue;
            }
            const Answer& entry = history[l];
            const std::string dayKey = days.keyOf(*times[l]);
            const bool asReview = isReview || dayKey != firstDay;
            RecordBuilder::Day& day = record.day(statisticsCorpus, dayKey);
            record.addKey(day, asReview ? KeyList::Reviewed : KeyList::Learned, wordKey);
            if (isListenOnly(*entry.mode)) {
                continue;
            }
            attemptKeyText(attemptKey, wordKey, entry, static_cast<qint64>(l));
            record.addBoundedKey(day, attemptKey);
            RecordBuilder::addCount(day, RecordBuilder::Count::Attempts, 1);
            const bool correct = entry.result->is_null() ? typedAsWord(*entry.typed, typedText)
                                                         : readBool(*entry.result);
            if (correct) {
                RecordBuilder::addCount(day, RecordBuilder::Count::Correct, 1);
            }
        }
    }
    // A record time with a zone counts on its own date, an answer on its local one.
    std::string dayKey;
    if (const std::optional<QDateTime> recorded = isoDateTime(jsonValueAt(section, "record_time"))) {
        dayKey = dayKeyOf(*recorded).toStdString();
    } else if (latestAnswer) {
        dayKey = days.keyOf(*latestAnswer);
    } else {
        return;
    }
    const std::string sectionCorpus = isReview ? std::string(kReviewCorpus) : corpusText;
    const std::string sectionKey = std::to_string(chapter) + ':' + std::to_string(position);
    if (answered) {
        record.addKey(record.day(sectionCorpus, dayKey), KeyList::StartedSections, sectionKey);
    }
    if (readBool(jsonValueAt(section, "practice"))) {
        record.addKey(record.day(sectionCorpus, dayKey), KeyList::CompletedSections, sectionKey);
    }
}

void addPracticeSeconds(RecordBuilder& record, const Json& secondsByCorpus,
                        const Json& dailySeconds) {
    const bool perCorpus =
        secondsByCorpus.is_object() &&
        std::any_of(secondsByCorpus.begin(), secondsByCorpus.end(),
                    [](const Json& days) { return days.is_object() && !days.empty(); });
    if (perCorpus) {
        for (auto corpus = secondsByCorpus.begin(); corpus != secondsByCorpus.end(); ++corpus) {
            if (!corpus->is_object()) {
                continue;
            }
            for (auto day = corpus->begin(); day != corpus->end(); ++day) {
                RecordBuilder::addCount(record.day(QString::fromStdString(corpus.key()),
                                                   QString::fromStdString(day.key())),
                                        RecordBuilder::Count::Seconds, readInt(*day));
            }
        }
        return;
    }
    if (!dailySeconds.is_object()) {
        return;
    }
    for (auto day = dailySeconds.begin(); day != dailySeconds.end(); ++day) {
        RecordBuilder::addCount(
            record.day(QString::fromLatin1(LearningStatisticsStorage::kNoBookCorpusId),
                       QString::fromStdString(day.key())),
            RecordBuilder::Count::Seconds, readInt(*day));
    }
}

}  // namespace

qint64 readInt(const Json& value) {
    if (value.is_string()) {
        return parseIntegerText(jsonString(value), IntegerTextForm::DecimalOrHex).value_or(0);
    }
    return jsonInt(value);
}

bool readBool(const Json& value) {
    return jsonBool(value);
}

std::optional<QDateTime> isoDateTime(const Json& value) {
    if (value.is_null()) {
        return std::nullopt;
    }
    return parseLenientDateTime(jsonString(value));
}

std::optional<QDateTime> historyTime(const Json& value) {
    const std::optional<qint64> ms = historyMilliseconds(value);
    if (!ms) {
        return std::nullopt;
    }
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(*ms);
    return time.isValid() ? std::optional<QDateTime>(time) : std::nullopt;
}

WordTextsByCorpus wordTextsByCorpus(const Json& corpusData) {
    WordTextsByCorpus texts;
    if (!corpusData.is_object()) {
        return texts;
    }
    for (auto entry = corpusData.begin(); entry != corpusData.end(); ++entry) {
        if (!entry->is_array() || entry.key() == kReviewCorpus) {
            continue;
        }
        QSet<QString>& set = texts[QString::fromStdString(entry.key())];
        for (const Json* chapter : listOfMaps(*entry)) {
            for (const Json* section : listOfMaps(jsonValueAt(*chapter, "chapter_data"))) {
                for (const Json* word : listOfMaps(jsonValueAt(*section, "words_data"))) {
                    const QString wordText = jsToLowerCase(jsTrim(text(*word, "word")));
                    if (!wordText.isEmpty()) {
                        set.insert(wordText);
                    }
                }
            }
        }
    }
    return texts;
}

QString reviewStatisticsCorpus(const Json& word, const WordTextsByCorpus& wordTexts) {
    for (const char* key : {"corpus_name", "source_corpus_name", "sourceCorpusName"}) {
        const QString name = jsTrim(text(word, key));
        if (!name.isEmpty() && wordTexts.contains(name)) {
            return name;
        }
    }
    const QString wordText = jsToLowerCase(jsTrim(text(word, "word")));
    QString holder;
    int holders = 0;
    for (auto it = wordTexts.constBegin(); it != wordTexts.constEnd() && holders < 2; ++it) {
        if (it->contains(wordText)) {
            holder = it.key();
            ++holders;
        }
    }
    return holders == 1 ? holder : QString::fromLatin1(kReviewCorpus);
}

namespace {

void collectPendingReviews(RecordBuilder& record, const Json& corpusData,
                           const WordTextsByCorpus& wordTexts) {
    static const QRegularExpression kDayKey(QStringLiteral("^[0-9]{8}$"));
    static const QString kNoTimeDay = QStringLiteral("19000101");
    for (const Json* chapter : listOfMaps(jsonValueAt(corpusData, kReviewCorpus))) {
        for (const Json* section : listOfMaps(jsonValueAt(*chapter, "chapter_data"))) {
            const QString day = text(*section, "id");
            if (!kDayKey.match(day).hasMatch()) {
                continue;
            }
            const std::vector<const Json*> words = listOfMaps(jsonValueAt(*section, "words_data"));
            const qint64 declared = readInt(jsonValueAt(*section, "words_number"));
            const qint64 expected = declared > 0 ? declared : static_cast<qint64>(words.size());
            for (const Json* word : words) {
                const std::vector<const Json*> history =
                    listOfMaps(jsonValueAt(*word, "input_history"));
                const bool answeredThatDay =
                    std::any_of(history.begin(), history.end(), [&](const Json* entry) {
                        const std::optional<QDateTime> time = historyTime(jsonValueAt(*entry, "t"));
                        return (time ? dayKeyOf(*time) : kNoTimeDay) == day;
                    });
                if (!answeredThatDay) {
                    RecordBuilder::addCount(
                        record.day(reviewStatisticsCorpus(*word, wordTexts), day),
                        RecordBuilder::Count::PendingReviews, 1);
                }
            }
            const auto held = static_cast<qint64>(words.size());
            if (held < expected) {
                RecordBuilder::addCount(record.day(QString::fromLatin1(kReviewCorpus), day),
                                        RecordBuilder::Count::PendingReviews, expected - held);
            }
        }
    }
}

// Each text of a stored list as the statistics store reads it, in UTF-8, repeats included: a
// view of the item itself where it already is its text, else of `scratch`.
template <typename Take>
void forEachListKey(const Json& list, std::string& scratch, Take take) {
    if (!list.is_array()) {
        return;
    }
    for (const Json& item : list) {
        if (const std::optional<std::string_view> plain = statistics_store::plainListItem(item)) {
            take(*plain);
        } else if (statistics_store::listItemText(item, scratch)) {
            take(std::string_view(scratch));
        }
    }
}

void mergePrevious(RecordBuilder& record, const Json& previousStatistics) {
    const Json& corpora = jsonValueAt(previousStatistics, "corpora");
    if (!corpora.is_object()) {
        return;
    }
    std::string scratch;
    for (auto corpus = corpora.begin(); corpus != corpora.end(); ++corpus) {
        const QString name = QString::fromStdString(corpus.key());
        if (!corpus->is_object() || jsTrim(name).isEmpty()) {
            continue;
        }
        const std::string nameText = name.toStdString();
        for (auto day = corpus->begin(); day != corpus->end(); ++day) {
            const QString dayKey = QString::fromStdString(day.key());
            if (!day->is_object() || jsTrim(dayKey).isEmpty()) {
                continue;
            }
            const std::string dayText = dayKey.toStdString();
            const Json& previous = *day;
            RecordBuilder::Day& kept = record.day(nameText, dayText);
            // A previous record usually holds the rebuilt keys in their order: while it does, its
            // keys are compared in step with the day's, which spares each a look-up (a key the
            // day holds is one the look-up would find).
            std::size_t read = 0;
            bool inStep = true;
            auto heldInStep = [&](KeyList list, std::string_view key) {
                inStep = inStep && record.holdsAt(kept, list, read - 1, key);
                return inStep;
            };
            // Repeats need no list of their own: the record's sets skip them.
            for (const KeyList list : {KeyList::Learned, KeyList::Reviewed}) {
                read = 0;
                inStep = true;
                forEachListKey(jsonValueAt(previous, kKeyListNames[static_cast<std::size_t>(list)]),
                               scratch, [&](std::string_view key) {
                                   ++read;
                                   if (!heldInStep(list, key)) {
                                       record.addKey(kept, list, key);
                                   }
                               });
            }
            // Attempt keys are bounded: a repeat of one dropped by the bound would come back. Until
            // the bound drops a key every repeat is in the day's set already; from then on the
            // keys read are kept apart, and repeats skipped.
            const Json& attempts = jsonValueAt(previous, "attempt_keys");
            std::optional<std::unordered_set<std::string>> earlier;
            read = 0;
            inStep = true;
            forEachListKey(attempts, scratch, [&](std::string_view key) {
                ++read;
                if (heldInStep(KeyList::Attempts, key)) {
                    return;
                }
                if (earlier) {
                    if (earlier->insert(std::string(key)).second) {
                        record.addBoundedKey(kept, key);
                    }
                    return;
                }
                if (record.addBoundedKey(kept, key)) {
                    earlier.emplace();
                    std::string text;
                    std::size_t taken = 0;
                    forEachListKey(attempts, text, [&](std::string_view first) {
                        if (taken++ < read) {
                            earlier->insert(std::string(first));
                        }
                    });
                }
            });
            Json& merged = kept.record;
            for (const char* field :
                 {"practice_attempts", "correct_attempts", "practice_duration_seconds"}) {
                const qint64 most = std::max(readInt(jsonValueAt(merged, field)),
                                             readInt(jsonValueAt(previous, field)));
                if (most > 0 || jsonHasKey(merged, field)) {
                    merged[field] = most;
                }
            }
        }
    }
}

}  // namespace

void collectInitialPendingReviews(Json& statistics, const Json& corpusData,
                                  const WordTextsByCorpus& wordTexts) {
    RecordBuilder record(statistics);
    collectPendingReviews(record, corpusData, wordTexts);
}

void mergePreservedHistoricalEffort(Json& statistics, const Json& previousStatistics) {
    RecordBuilder record(statistics);
    mergePrevious(record, previousStatistics);
}

Json buildInitialStatistics(const Json& corpusData, const Json& secondsByCorpus,
                            const Json* previousStatistics, const Json& dailySeconds) {
    Json statistics = {
        {"version", kStatisticsVersion}, {"initialized", true}, {"corpora", Json::object()}};
    // Room for the worker's two stamps: growing the map would copy the whole record.
    statistics.get_ref<Json::object_t&>().reserve(5);
    // The books' word texts only place review words: most learners have none to place.
    bool hasReviews = false;
    if (corpusData.is_object()) {
        for (auto entry = corpusData.begin(); entry != corpusData.end() && !hasReviews; ++entry) {
            hasReviews = entry->is_array() && !entry->empty() &&
                         jsTrim(QString::fromStdString(entry.key())) == QLatin1String(kReviewCorpus);
        }
    }
    const WordTextsByCorpus wordTexts =
        hasReviews ? wordTextsByCorpus(corpusData) : WordTextsByCorpus();
    {
        RecordBuilder record(statistics);
        DayKeys days;
        if (corpusData.is_object()) {
            for (auto entry = corpusData.begin(); entry != corpusData.end(); ++entry) {
                const QString corpus = jsTrim(QString::fromStdString(entry.key()));
                if (!entry->is_array() || corpus.isEmpty()) {
                    continue;
                }
                const bool isReview = corpus == QLatin1String(kReviewCorpus);
                const std::string corpusText = corpus.toStdString();
                const std::vector<const Json*> chapters = listOfMaps(*entry);
                for (std::size_t i = 0; i < chapters.size(); ++i) {
                    const std::vector<const Json*> sections =
                        listOfMaps(jsonValueAt(*chapters[i], "chapter_data"));
                    for (std::size_t j = 0; j < sections.size(); ++j) {
                        addSection(record, days, corpusText, isReview,
                                   static_cast<int>(i), static_cast<int>(j), *sections[j],
                                   wordTexts);
                    }
                }
            }
        }
        record.nextPass();
        collectPendingReviews(record, corpusData, wordTexts);
        record.nextPass();
        addPracticeSeconds(record, secondsByCorpus, dailySeconds);
        if (previousStatistics) {
            record.nextPass();
            mergePrevious(record, *previousStatistics);
        }
    }
    return statistics;
}

Json buildInitialStatisticsInBackground(InitialStatisticsBuildRequest request) {
    Json statistics = buildInitialStatistics(*request.corpusData, request.secondsByCorpus,
                                             request.previousStatistics.get(),
                                             request.dailySeconds);
    if (request.corpusTimestamp.isEmpty()) {
        statistics.erase("corpus_data_timestamp");
    } else {
        statistics["corpus_data_timestamp"] = request.corpusTimestamp.toStdString();
    }
    statistics["corpus_data_replacement_revision"] = request.replacementRevision;
    return statistics;
}

}  // namespace corvanta::learning_statistics_rebuild
