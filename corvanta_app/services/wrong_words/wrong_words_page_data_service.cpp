/*
 * Collects wrong words from the practice data JSON into a page of words, removed entries and
 * personal keys, and filters and sorts such word lists. A collection applies removals first, then
 * reads the review index if there is one, then the books, so that the first occurrence of a word
 * decides which map is kept. Kept words point into the shared JSON instead of copying it, which
 * ties the life of a JSON revision to the words read from it. Two process caches sit on top: the
 * last page, checked against revision numbers and the data's timestamp, and the filter index of
 * the last list, recognised by its storage. When the storage copies a revision, the cached page is
 * collected anew from the successor in the background, with the original collection time.
 */
#include "wrong_words_page_data_service.h"

#include "models/json_value_utils.h"
#include "services/practice_data/practice_data_account_scope.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/utils/background_release.h"
#include "services/utils/background_task.h"
#include "services/utils/detached_task.h"
#include "services/utils/key_text.h"
#include "services/utils/shared_task.h"
#include "services/utils/lenient_date_time.h"
#include "services/utils/text_semantics.h"
#include "services/utils/time_of_day.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <mutex>
#include <numeric>

namespace corvanta {

namespace {

constexpr qint64 kThirtyDaysSeconds = 2592000;
// Read as seconds, 1e11 lies beyond the year 5000; read as milliseconds it falls in 1973. The two
// units therefore do not meet for realistic answer times.
constexpr double kMillisecondsFrom = 1e11;

// Null stands both for an absent review_data and for one that is not an object, so callers need a
// single check.
const Json* reviewData(const Json& data) {
    const Json* review = jsonFind(data, "review_data");
    return review && review->is_object() ? review : nullptr;
}

// A lenient list: the list itself, else the one its text decodes to. With `keep`, a decoded list
// is kept there, so that what a visit remembers of it outlives the walk.
const Json* lenientList(const Json& value, std::optional<Json>& decoded, std::deque<Json>* keep) {
    // When the value was text, the list points into `decoded`, so it lives no longer than the
    // caller's optional unless it is moved to `keep`.
    const Json* list = jsonListRefIfAny(value, decoded);
    if (decoded && keep) {
        keep->push_back(std::move(*decoded));
        // The address is taken from the deque because the decoded value has just been moved there;
        // `list` would still point at the emptied optional. A deque's push_back leaves references
        // to earlier elements valid, so pointers handed out before stay good.
        return &keep->back();
    }
    return list;
}

// Elements of a lenient list that are maps, each with its position in the list.
template <typename Visit>
void forEachMap(const Json& value, Visit visit, std::deque<Json>* keep = nullptr) {
    // Without `keep`, a list decoded from text dies with this call, and a visitor must not hold on
    // to its elements.
    std::optional<Json> decoded;
    const Json* list = lenientList(value, decoded, keep);
    if (!list) {
        return;
    }
    // Counts elements that are not maps too. In [5, {..}] the map is visited with position 1, not
    // 0.
    qint64 position = 0;
    for (const Json& element : *list) {
        if (element.is_object()) {
            visit(element, position);
        }
        ++position;
    }
}

// personal_corpus is not among the reserved keys, yet its words are the learner's own book and not
// a source of wrong words, so the scan of the books skips it as well.
bool isReservedOrPersonal(const std::string& key) {
    if (key == "personal_corpus") {
        return true;
    }
    const QString name = QString::fromStdString(key);
    return wrongWordReservedPracticeDataKeys().contains(name);
}

// Walks book, chapters, chapter_data, sections and words_data, where any of the lists may be
// stored as text. `sawWords` is set as soon as one words list is not empty, even if none of its
// elements is a map; it is left untouched otherwise, so one flag can serve several books.
template <typename Visit>
void forEachBookWord(const Json& book, Visit visit, bool* sawWords,
                     std::deque<Json>* keep = nullptr) {
    forEachMap(
        book,
        [&](const Json& chapter, qint64) {
            forEachMap(
                jsonValueAt(chapter, "chapter_data"),
                [&](const Json& section, qint64) {
                    std::optional<Json> decoded;
                    const Json* words =
                        lenientList(jsonValueAt(section, "words_data"), decoded, keep);
                    // Leaving here keeps an empty words list from counting as loaded words.
                    if (!words || words->empty()) {
                        return;
                    }
                    if (sawWords) {
                        *sawWords = true;
                    }
                    qint64 position = 0;
                    for (const Json& word : *words) {
                        if (word.is_object()) {
                            visit(word, position);
                        }
                        ++position;
                    }
                },
                keep);
        },
        keep);
}

// A word whose answer list is of the wrong kind is bad data: it is left out.
template <typename Read>
std::optional<WordData> readOrSkip(Read read) {
    // The exception is swallowed per word, so one malformed entry costs that entry and not the
    // whole collection.
    try {
        return read();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<WordData> readWord(const Json& map, std::optional<qint64> position) {
    return readOrSkip([&] { return WordData::fromJson(map, position); });
}

// The shared twin of readWord: it hands over a source pointer where the other hands over a plain
// map reference.
std::optional<WordData> readSharedWord(SourceJson map, qint64 position) {
    return readOrSkip([&] { return WordData::fromSharedJson(std::move(map), position); });
}

// The object entries of an answer history and how many of them are wrong for the word whose
// key is `key`: the rule of InputHistory::isWrongFor, read off the raw entries.
struct HistoryCount {
    int entries = 0;
    int wrong = 0;
};

// For the key "cat", the entries {v: "Cat "}, {v: "cot", r: true} and {v: "cot"} give 3 entries
// and 1 wrong: the first matches once normalized, the second is accepted by its result, the third
// has neither. `key` must already be normalized, since only the entry's side is normalized here.
HistoryCount countHistory(const Json& history, const QString& key) {
    HistoryCount count;
    if (!history.is_array()) {
        return count;
    }
    for (const Json& entry : history) {
        if (!entry.is_object()) {
            continue;
        }
        ++count.entries;
        if (normalizeWrongWordKey(jsonString(jsonValueAt(entry, "v"))) == key) {
            continue;
        }
        const Json* result = jsonFind(entry, "r");
        // A missing or null result counts as wrong, just like a false one, once the text itself
        // did not match.
        if (result == nullptr || result->is_null() || !jsonBool(*result)) {
            ++count.wrong;
        }
    }
    return count;
}

// Holds the state of one walk. Removed words must be collected before any word is added, because
// addWrongWord looks them up, and finish() comes last, since it moves the results out. Until then
// the kept words are bare pointers, so the data walked has to stay alive and unchanged.
class Collector {
public:
    // With `shared`, the data the walk reads: the kept words then point into it (and into the
    // lists decoded from text) instead of each holding a copy of its map.
    Collector(qint64 now, std::shared_ptr<const Json> shared) : m_now(now) {
        // Stays null for a walk over borrowed data, which is how finish() tells the two ways of
        // reading apart.
        m_store->data = std::move(shared);
    }

    // Running this twice over the same data changes nothing: the second pass finds each key in the
    // index and puts the same entry back in its place. The collection with a review index relies
    // on that, as scanBooks calls it again.
    void collectRemovedWords(const Json& data) {
        const Json* review = reviewData(data);
        if (!review) {
            return;
        }
        forEachMap(jsonValueAt(*review, "filter_wrong_words"), [&](const Json& entry, qint64) {
            const std::optional<qint64> until =
                parseIntegerText(jsTrim(jsonString(jsonValueAt(entry, "suppressed_until"))));
            // An absent or unreadable time becomes 0, which means a removal without an end. With
            // now at 1000, an entry until 999 has lapsed and is ignored, while one until 1000
            // still holds.
            const qint64 suppressedUntil = until.value_or(0);
            if (suppressedUntil > 0 && suppressedUntil < m_now) {
                return;
            }
            const QStringKey key{normalizeWrongWordKey(jsonString(jsonValueAt(entry, "word")))};
            if (key.text.isEmpty()) {
                return;
            }
            // Of two entries for one word the later one wins, but it takes the earlier one's
            // place, so the order of the list is that of first appearance.
            if (const auto it = m_removedIndex.constFind(key); it != m_removedIndex.constEnd()) {
                m_removed[*it] = entry;
            } else {
                m_removedIndex.insert(key, m_removed.size());
                m_removed.append(entry);
            }
        });
    }

    // Only normalized keys are taken, so lists decoded from text need not be kept. The word lists
    // seen here do not count as loaded payload, and the vocabulary is ready even when it turns out
    // empty.
    void collectPersonalWords(const Json& data) {
        forEachBookWord(
            jsonValueAt(data, "personal_corpus"),
            [&](const Json& word, qint64) {
                const QString key = normalizeWrongWordKey(jsonString(jsonValueAt(word, "word")));
                if (!key.isEmpty()) {
                    m_personal.insert(key);
                }
            },
            nullptr);
        m_page.personalVocabularyReady = true;
    }

    // Most words of a book are never wrong ones, so the raw map decides first; the kept words
    // are read whole at the end, into a list of their final size.
    void addWrongWord(const Json& map, qint64 position, bool assumeWrong = false) {
        // Must come before the key is looked up or inserted: an unreadable occurrence would
        // otherwise hold the word's place and shut out a readable one further on.
        if (!hasReadableHistory(map)) {
            return;
        }
        const QStringKey key{normalizeWrongWordKey(jsonString(jsonValueAt(map, "word")))};
        if (key.text.isEmpty()) {
            return;
        }
        // A removal beats everything, the review index included.
        if (m_removedIndex.contains(key)) {
            dropHeld(key);
            return;
        }
        const auto held = m_wordIndex.constFind(key);
        if (held == m_wordIndex.constEnd()) {
            // An occurrence that is not wrong leaves no trace, so a later occurrence of the same
            // word is still judged on its own.
            if (shouldInclude(map, key.text, assumeWrong)) {
                // The size before the push is the place the word is about to get; swapping this
                // line with the next would make the index off by one.
                m_wordIndex.insert(key, static_cast<qsizetype>(m_kept.size()));
                m_kept.push_back({&map, position, std::nullopt});
            }
            return;
        }
        // The first occurrence stays; a later one may only lend it a real audio source.
        KeptWord& kept = m_kept[static_cast<std::size_t>(*held)];
        // A source lent earlier goes before the map's own, so the first real one found is final
        // and later occurrences cannot replace it.
        const QString mine = jsTrim(
            kept.audioSrc ? *kept.audioSrc : jsonString(jsonValueAt(*kept.map, "audio_src")));
        // A section marker clip counts as no source at all, since it does not speak the word. It
        // may be replaced here and is not accepted as a loan below.
        if (!mine.isEmpty() && !isWrongWordSectionMarkerAudioSource(mine)) {
            return;
        }
        const QString theirs = jsTrim(jsonString(jsonValueAt(map, "audio_src")));
        if (!theirs.isEmpty() && !isWrongWordSectionMarkerAudioSource(theirs)) {
            kept.audioSrc = theirs;
        }
    }

    // Every entry of the index counts as wrong.
    void collectReviewIndex(const Json& review) {
        forEachMap(
            jsonValueAt(review, "wrong_words"),
            [&](const Json& word, qint64 position) { addWrongWord(word, position, true); },
            &m_store->decodedLists);
    }

    // Tells a page whose word lists were found from one that had none to read, even when no word
    // ended up kept.
    void markPayload() { m_page.hasLoadedWordPayload = true; }

    // `collectPersonal` is false when the caller has already gathered the personal words, which
    // spares a second walk over that book.
    void scanBooks(const Json& data, bool collectPersonal) {
        collectRemovedWords(data);
        if (collectPersonal) {
            collectPersonalWords(data);
        }
        if (!data.is_object()) {
            return;
        }
        // A size hint, not a limit: words of the review index and lists stored as text are not in
        // the count, and both containers may still grow.
        const std::size_t most = countBookWords(data);
        m_kept.reserve(most);
        m_wordIndex.reserve(static_cast<qsizetype>(most));
        bool sawWords = false;
        for (const auto& [key, value] : data.items()) {
            if (isReservedOrPersonal(key)) {
                continue;
            }
            forEachBookWord(
                value, [&](const Json& word, qint64 position) { addWrongWord(word, position); },
                &sawWords, &m_store->decodedLists);
        }
        if (sawWords) {
            markPayload();
        }
    }

    // Callable on an expiring collector only, as it empties the members. Words are read in the
    // order they were kept, and one that cannot be read is dropped, so the list may be shorter
    // than m_kept.
    WrongWordsPageData finish() && {
        QList<WordData> words;
        words.reserve(static_cast<qsizetype>(m_kept.size()));
        const bool shared = m_store->data != nullptr;
        for (const KeptWord& kept : m_kept) {
            // The shared form passes the whole store along with the map pointer, which keeps both
            // the JSON and the decoded lists alive after the collector is gone. The other form has
            // no owner to pass and reads from the borrowed map.
            std::optional<WordData> word =
                shared ? readSharedWord(SourceJson(m_store, kept.map), kept.position)
                       : readWord(*kept.map, kept.position);
            if (!word) {
                continue;
            }
            // The lent audio is applied to the word after reading, since the JSON map is const and
            // may be shared.
            if (kept.audioSrc) {
                word = word->copyWith(WordDataChanges{.audioSrc = *kept.audioSrc});
            }
            words.append(std::move(*word));
        }
        m_page.words = std::move(words);
        m_page.removedWords = std::move(m_removed);
        m_page.personalWordKeys = std::move(m_personal);
        // The explicit move matters: returning a member would otherwise copy the page.
        return std::move(m_page);
    }

private:
    // The words of the books' lists stored as lists: the most the walk keeps, so that its list
    // and key index are sized once instead of growing and rehashing through the walk.
    static std::size_t countBookWords(const Json& data) {
        // Lists stored as text are passed over rather than decoded, as decoding them twice would
        // cost more than the reserve saves. A book of one chapter with sections of 20 and 30 words
        // gives 50.
        std::size_t total = 0;
        for (const auto& [key, book] : data.items()) {
            if (!book.is_array() || isReservedOrPersonal(key)) {
                continue;
            }
            for (const Json& chapter : book) {
                const Json& sections = jsonValueAt(chapter, "chapter_data");
                if (!sections.is_array()) {
                    continue;
                }
                for (const Json& section : sections) {
                    const Json& words = jsonValueAt(section, "words_data");
                    if (words.is_array()) {
                        total += words.size();
                    }
                }
            }
        }
        return total;
    }

    // What reading the word would decide, on the raw map: an answer history makes it a wrong
    // word when one of its entries is; without one, it must not be marked correct and, outside
    // the review index, must show it was answered.
    static bool shouldInclude(const Json& map, const QString& key, bool assumeWrong) {
        // Two right answers in the history leave the word out even in the review index, and one
        // wrong answer keeps it even if it is marked correct. Without entries, an unmarked word
        // passes at once in the index, while in a book it needs a sign of practice.
        const HistoryCount history = countHistory(jsonValueAt(map, "input_history"), key);
        if (history.entries > 0) {
            return history.wrong > 0;
        }
        if (jsonBool(jsonValueAt(map, "correct"))) {
            return false;
        }
        return assumeWrong || isPracticedWrongWordMap(map);
    }

    // A word whose answer list is of the wrong kind is bad data: reading it fails.
    static bool hasReadableHistory(const Json& map) {
        // Null passes as a word without answers; an object, a number or a text does not.
        const Json& history = jsonValueAt(map, "input_history");
        return history.is_null() || history.is_array();
    }

    // Starts with the personal vocabulary not ready, so that the flag is raised by
    // collectPersonalWords alone.
    static WrongWordsPageData notReadYet() {
        WrongWordsPageData page;
        page.personalVocabularyReady = false;
        return page;
    }

    // Erasing from the middle shifts the later words down by one, so their index entries must
    // follow. With a, b and c at 0, 1 and 2, dropping b leaves c at 1. Each call walks the whole
    // index.
    void dropHeld(const QStringKey& key) {
        const auto it = m_wordIndex.find(key);
        if (it == m_wordIndex.end()) {
            return;
        }
        const qsizetype index = *it;
        m_kept.erase(m_kept.begin() + index);
        m_wordIndex.erase(it);
        for (qsizetype& position : m_wordIndex) {
            if (position > index) {
                --position;
            }
        }
    }

    // In seconds, the unit in which suppressed_until is compared.
    qint64 m_now;
    WrongWordsPageData m_page = notReadYet();
    // A word to keep: its map, its place in its list and the audio a later occurrence lent it.
    struct KeptWord {
        // Not owned: it points into the store's data or decoded lists, or into the caller's JSON
        // when the walk is not shared.
        const Json* map;
        qint64 position;
        std::optional<QString> audioSrc;
    };

    // What the kept maps live in: the shared data, and lists stored as text, decoded. The words
    // of a shared walk hold it; otherwise it lasts until the end of the walk.
    struct Store {
        std::shared_ptr<const Json> data;
        // Must stay a deque or another container with stable addresses; a growing vector would
        // move the lists and leave the kept pointers dangling.
        std::deque<Json> decodedLists;
    };

    std::vector<KeptWord> m_kept;
    std::shared_ptr<Store> m_store = std::make_shared<Store>();
    // From a word's key to its place in m_kept. The two change together, in addWrongWord and
    // dropHeld.
    QHash<QStringKey, qsizetype> m_wordIndex;
    QList<Json> m_removed;
    // From a key to its place in m_removed; it also answers whether a word is removed at all.
    QHash<QStringKey, qsizetype> m_removedIndex;
    QSet<QString> m_personal;
};

// Decides whether the collection starts from the review index. A list with entries is enough; an
// empty or undecodable one counts only when words_number or timestamp shows that an index was
// written, and then the page counts as loaded even if the books hold no words.
bool hasReviewWordIndex(const Json& data) {
    const Json* review = reviewData(data);
    if (!review) {
        return false;
    }
    const Json& words = jsonValueAt(*review, "wrong_words");
    if (words.is_array() || words.is_string()) {
        std::optional<Json> decoded;
        const Json* list = jsonListRefIfAny(words, decoded);
        if (list && !list->empty()) {
            return true;
        }
        return jsonHasKey(*review, "words_number") || jsonHasKey(*review, "timestamp");
    }
    return false;
}

// What the filter and the sort read of each word of one list. The filter reruns on every search
// keystroke over the same list, so this is worked out once per list; the languages and the
// alphabetic order only when a run first needs them.
class WrongWordFilterIndex {
public:
    struct Facts {
        qint64 latest = 0;
        // At least 1, also for a word without a wrong answer in its history.
        int mistakes = 1;
        // 0 when the key, translation and answer are the word's own texts as they are (most
        // words are stored trimmed and in lower case), else one more than their place in
        // m_loweredTexts: a long list then keeps no three texts for every word.
        quint32 loweredTexts : 31 = 0;
        // Shares one 32-bit unit with the 31-bit field above, so the flag adds nothing to the size
        // of each record.
        quint32 evidence : 1 = 0;
    };

    // Works out everything that needs no sorting and no language detection. The facts stay
    // parallel to the list: entry i describes word i.
    explicit WrongWordFilterIndex(const QList<WordData>& words) : m_words(words) {
        m_facts.reserve(static_cast<std::size_t>(words.size()));
        for (const WordData& word : words) {
            Facts facts;
            LoweredTexts texts{normalizeWrongWordKey(word.word),
                               jsToLowerCase(jsTrim(word.transStr)),
                               jsToLowerCase(jsTrim(word.inputValue))};
            // One differing text is enough to store all three, because a single number has to lead
            // to the key, the translation and the answer.
            if (!isSame(texts.key, word.word) || !isSame(texts.translation, word.transStr) ||
                !isSame(texts.answer, word.inputValue)) {
                m_loweredTexts.push_back(std::move(texts));
                // Taken after the push, so the first stored set gets number 1 and is read back at
                // 1 - 1 = 0, which leaves 0 free to mean the word's own texts.
                facts.loweredTexts = static_cast<quint32>(m_loweredTexts.size());
            }
            facts.latest = wrongWordLatestTimestamp(word);
            const auto wrong = std::count_if(
                word.inputHistory.begin(), word.inputHistory.end(),
                [&word](const InputHistory& entry) { return entry.isWrongFor(word.word); });
            facts.mistakes = wrong == 0 ? 1 : static_cast<int>(wrong);
            // Needs the raw count, not the mistakes above, which read 1 even when nothing was
            // wrong. The rule is that of hasWrongWordEvidence and has to change along with it.
            facts.evidence = word.inputHistory.isEmpty() ? !word.correct : wrong > 0;
            m_facts.push_back(facts);
        }
    }

    // Built for this very list: the index holds it, so its storage is never reused meanwhile.
    bool describes(const QList<WordData>& words) const {
        // Compares storage, not content. The index's own copy shares the list's storage, so a
        // write through any other copy detaches to new storage and no longer matches. An equal
        // list built separately does not match either and merely costs a new index.
        return words.size() == m_words.size() && words.constData() == m_words.constData();
    }

    const Facts& facts(qsizetype i) const { return m_facts[static_cast<std::size_t>(i)]; }
    // The word's text trimmed and lower-cased, and its translation and answer likewise.
    const QString& key(qsizetype i) const {
        const quint32 texts = facts(i).loweredTexts;
        return texts == 0 ? m_words[i].word : m_loweredTexts[texts - 1].key;
    }
    const QString& translation(qsizetype i) const {
        const quint32 texts = facts(i).loweredTexts;
        return texts == 0 ? m_words[i].transStr : m_loweredTexts[texts - 1].translation;
    }
    const QString& answer(qsizetype i) const {
        const quint32 texts = facts(i).loweredTexts;
        return texts == 0 ? m_words[i].inputValue : m_loweredTexts[texts - 1].answer;
    }

    // The index is shared as const between worker threads, so the lazy parts are mutable and
    // filled under a once flag: one thread computes, others asking meanwhile wait, and later reads
    // take no lock.
    const QString& language(qsizetype i) const {
        std::call_once(m_languagesOnce, [this] {
            m_languages.reserve(m_facts.size());
            for (const WordData& word : m_words) {
                m_languages.push_back(detectWrongWordLanguageCode(word.audioSrc));
            }
        });
        return m_languages[static_cast<std::size_t>(i)];
    }

    // The key's place in the order of all keys; equal keys share one.
    int keyRank(qsizetype i) const {
        // For the keys "pear", "apple", "pear" the ranks are 1, 0, 1. The views point at texts in
        // m_words or m_loweredTexts, neither of which changes after construction. The sort need
        // not be stable, since equal keys get the same rank whichever comes first.
        std::call_once(m_ranksOnce, [this] {
            // The keys sorted beside their places, so that the sort reads no word.
            std::vector<std::pair<QStringView, int>> order;
            order.reserve(m_facts.size());
            for (std::size_t n = 0; n < m_facts.size(); ++n) {
                order.emplace_back(key(static_cast<qsizetype>(n)), static_cast<int>(n));
            }
            std::sort(order.begin(), order.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            m_ranks.assign(m_facts.size(), 0);
            int rank = 0;
            for (std::size_t n = 0; n < order.size(); ++n) {
                if (n > 0 && order[n - 1].first != order[n].first) {
                    ++rank;
                }
                m_ranks[order[n].second] = rank;
            }
        });
        return m_ranks[static_cast<std::size_t>(i)];
    }

    enum class SortKey { Latest, Mistakes, Key };

    // What a sort by `by` compares.
    qint64 sortValue(SortKey by, qsizetype i) const {
        // Turns each sort into a comparison of plain integers, so that order() needs a single
        // implementation.
        switch (by) {
        case SortKey::Mistakes:
            return facts(i).mistakes;
        case SortKey::Key:
            return keyRank(i);
        case SortKey::Latest:
            break;
        }
        return facts(i).latest;
    }

    // An entry of an order: a place, with the top bit set where a run of equal values starts.
    static constexpr quint32 kRunStart = 0x80000000U;

    // Every place in the ascending order of `by`, equal values in the order of the words'
    // original index when `byOriginalIndex`, else (and then) by place: the order a stable sort
    // gives. A run walks it and keeps what it keeps rather than sorting on every keystroke.
    const std::vector<quint32>& order(SortKey by, bool byOriginalIndex) const {
        // Two slots per sort key: Latest uses 0 and 1, Mistakes 2 and 3, Key 4 and 5. A new sort
        // key needs two more slots in m_orders.
        Order& o = m_orders[static_cast<std::size_t>(by) * 2 + (byOriginalIndex ? 1 : 0)];
        std::call_once(o.once, [&] {
            // Read once up front, so the comparisons do not go back to the facts. For the Key sort
            // this fills the ranks from within this call, which works because they have a once
            // flag of their own.
            std::vector<qint64> values(m_facts.size());
            for (std::size_t n = 0; n < values.size(); ++n) {
                values[n] = sortValue(by, static_cast<qsizetype>(n));
            }
            std::vector<quint32> places(m_facts.size());
            std::iota(places.begin(), places.end(), quint32(0));
            // Values 3 for word 1 and 5 for words 0 and 2 give the places 1, 0, 2. Stability
            // settles what the comparison leaves equal, by place.
            std::stable_sort(places.begin(), places.end(), [&](quint32 a, quint32 b) {
                if (values[a] != values[b]) {
                    return values[a] < values[b];
                }
                return byOriginalIndex && m_words[a].originalIndex < m_words[b].originalIndex;
            });
            // From the end, so that each entry's neighbour is still a bare place.
            for (std::size_t n = places.size(); n-- > 0;) {
                // A run is bounded by the value alone; the original index orders words within a
                // run but does not split it. In the places 1, 0, 2 with values 3, 5, 5 the first
                // two entries get the bit. Places have to stay below 2^31 for the bit to be free.
                if (n == 0 || values[places[n - 1]] != values[places[n]]) {
                    places[n] |= kRunStart;
                }
            }
            o.places = std::move(places);
        });
        return o.places;
    }

private:
    // Trimming and lower-casing hand back the text itself when they change nothing.
    static bool isSame(const QString& lowered, const QString& text) {
        // The pointer test settles the common case without reading a character; the text
        // comparison catches equal texts in separate storage.
        return (lowered.constData() == text.constData() && lowered.size() == text.size()) ||
               lowered == text;
    }

    struct LoweredTexts {
        QString key;
        QString translation;
        QString answer;
    };

    // Holds a reference to the list's storage, which both the borrowed texts and describes()
    // depend on.
    QList<WordData> m_words;
    std::vector<Facts> m_facts;
    std::vector<LoweredTexts> m_loweredTexts;
    mutable std::once_flag m_languagesOnce;
    mutable std::vector<QString> m_languages;
    mutable std::once_flag m_ranksOnce;
    mutable std::vector<int> m_ranks;
    struct Order {
        // A once flag can be neither copied nor moved, so the index can't be either; it is passed
        // around behind a shared pointer.
        std::once_flag once;
        std::vector<quint32> places;
    };
    // By sort key, then without and with the original index.
    mutable std::array<Order, 6> m_orders;
};

// The index of the list filtered last; filter runs come from worker threads.
struct FilterIndexCache {
    // Guards the pointer alone. The index behind it is read without this lock, being const apart
    // from its once-guarded parts.
    std::mutex mutex;
    std::shared_ptr<const WrongWordFilterIndex> index;
};

FilterIndexCache& filterIndexCache() {
    static FilterIndexCache instance;
    return instance;
}

// The index is built outside the lock, so runs over other lists need not wait for it. Two threads
// may then build one for the same list; each uses its own and the later one stays cached. The
// returned pointer keeps an index alive even if the cache moves on during the run.
std::shared_ptr<const WrongWordFilterIndex> filterIndexFor(const QList<WordData>& words) {
    FilterIndexCache& cache = filterIndexCache();
    {
        const std::lock_guard lock(cache.mutex);
        if (cache.index && cache.index->describes(words)) {
            return cache.index;
        }
    }
    auto index = std::make_shared<const WrongWordFilterIndex>(words);
    const std::lock_guard lock(cache.mutex);
    cache.index = index;
    return index;
}

// --- the process cache ---

struct PageDataCache {
    // No lock guards this cache, unlike that of the filter index. The worker functions below get
    // what they need in their arguments and do not touch it.
    std::optional<WrongWordsPageData> data;
    // Weak, so that this field does not hold a revision by itself; the words in `data` may still
    // do so through their store.
    std::weak_ptr<const Json> map;
    QString timestamp;
    int replacementRevision = 0;
    int scopeRevision = 0;
};

PageDataCache& cache() {
    static PageDataCache instance;
    return instance;
}

QString timestampOf(const std::shared_ptr<const Json>& data) {
    return data ? jsTrim(jsonString(jsonValueAt(*data, "timestamp"))) : QString();
}

// A change of either revision number voids the cache whatever the data says. The pointer returned
// leads into the cache, so a caller has to copy the page before it suspends or changes the cache.
const WrongWordsPageData* cachedFor(const std::shared_ptr<const Json>& data) {
    const PageDataCache& c = cache();
    if (!c.data ||
        c.replacementRevision != PracticeDataRevisions::instance().replacementRevision() ||
        c.scopeRevision != PracticeDataAccountScope::revision()) {
        return nullptr;
    }
    const QString timestamp = timestampOf(data);
    // Data with a timestamp matches by its text, even if it is another object in memory. Without
    // one, only the very same object counts.
    const bool same = timestamp.isEmpty() ? c.map.lock() == data : timestamp == c.timestamp;
    return same ? &*c.data : nullptr;
}

qint64 nowSeconds() {
    return clockSecsSinceEpoch();
}

WrongWordsPageData collectInBackground(std::shared_ptr<const Json> data) {
    return collectAllWrongWordsSynchronously(std::move(data), nowSeconds());
}

struct FilterMessage {
    // Copying a QList shares its storage, so the worker still sees the storage the filter index
    // knows. Anything that detached the list on the way would force a new index on each run.
    QList<WordData> words;
    QSet<QString> personalKeys;
    bool personalReady;
    WrongWordFilter filter;
};

QList<WordData> filterInBackground(FilterMessage message) {
    return filterWrongWords(message.words, message.personalKeys, message.personalReady,
                            message.filter, nowSeconds());
}

QList<qsizetype> filterPositionsInBackground(FilterMessage message) {
    return filterWrongWordPositions(message.words, message.personalKeys, message.personalReady,
                                    message.filter, nowSeconds());
}

QList<WordData> legacyInBackground(Json raw) {
    return legacyWrongWords(raw);
}

struct RecollectMessage {
    std::shared_ptr<const Json> data;
    // The time of the earlier collection, not the current one: removals are then judged at the
    // same moment, and no suppression lapses between the two pages.
    qint64 collectedAt;
};

WrongWordsPageData recollectInBackground(RecollectMessage message) {
    return collectAllWrongWordsSynchronously(std::move(message.data), message.collectedAt);
}

// The collection moving one page data to the successor, shared by the cache and the pages.
struct SuccessorCollection {
    // Together with `to` and `collectedAt` this identifies the running work, so a second request
    // for the same step joins it instead of collecting again. Both revisions are held weakly here.
    std::weak_ptr<const Json> from;
    std::weak_ptr<const Json> to;
    qint64 collectedAt = 0;
    SharedTask<WrongWordsPageData> task;
};

SuccessorCollection& successorCollection() {
    static SuccessorCollection instance;
    return instance;
}

// A value the walk could find lists of words in; any other holds none.
bool mayHoldWords(const Json& value) {
    return value.is_array() || value.is_string();
}

void followRevisionCopies();
QCoro::Task<> moveCachedPageDataToSuccessor();

}  // namespace

const QStringList& wrongWordReservedPracticeDataKeys() {
    static const QStringList keys{QStringLiteral("corpus_info"),
                                  QStringLiteral("article_corpus_info"),
                                  QStringLiteral("online_corpus_info"),
                                  QStringLiteral("learning_plans"),
                                  QStringLiteral("review_data"),
                                  QStringLiteral("review_corpus"),
                                  QStringLiteral("timestamp"),
                                  QStringLiteral("cloud_file_name"),
                                  QStringLiteral("version"),
                                  QStringLiteral("config")};
    return keys;
}

// The one identity of a word throughout: removals, personal words, kept words and answers are all
// compared in this form. " Cat " and "cat" are the same word.
QString normalizeWrongWordKey(const QString& word) {
    return jsToLowerCase(jsTrim(word));
}

// With a history, the correct flag is not consulted; it decides only for a word without answers.
bool hasWrongWordEvidence(const WordData& word) {
    if (!word.inputHistory.isEmpty()) {
        return std::any_of(
            word.inputHistory.begin(), word.inputHistory.end(),
            [&word](const InputHistory& entry) { return entry.isWrongFor(word.word); });
    }
    return !word.correct;
}

// The correct mark outweighs all signs of practice. Any single sign suffices after that: the
// practiced flag, a typed answer, a history with elements, or a time that is not blank.
bool isPracticedWrongWordMap(const Json& map) {
    if (jsonBool(jsonValueAt(map, "correct"))) {
        return false;
    }
    if (jsonBool(jsonValueAt(map, "practiced"))) {
        return true;
    }
    if (jsonHasKey(map, "input_value") &&
        !jsTrim(jsonString(jsonValueAt(map, "input_value"))).isEmpty()) {
        return true;
    }
    const Json& history = jsonValueAt(map, "input_history");
    if (history.is_array() && !history.empty()) {
        return true;
    }
    return jsonHasKey(map, "time") && !jsTrim(jsonString(jsonValueAt(map, "time"))).isEmpty();
}

// In seconds, or 0 when no time can be read. The history goes before the word's own time, and its
// largest entry is taken, as nothing here relies on the entries being in order.
qint64 wrongWordLatestTimestamp(const WordData& word) {
    if (!word.inputHistory.isEmpty()) {
        qint64 latest = word.inputHistory.front().timeSeconds;
        for (const InputHistory& entry : word.inputHistory) {
            latest = std::max(latest, entry.timeSeconds);
        }
        return latest;
    }
    const QString time = jsTrim(word.time);
    if (time.isEmpty()) {
        return 0;
    }
    // The editor stores integer stamps too; those of 1e11 or more are milliseconds.
    if (const std::optional<qint64> number = parseIntegerText(time)) {
        // "1700000000000" becomes 1700000000, while "1700000000" stays as it is. The absolute
        // value lets negative stamps follow the same rule.
        return static_cast<double>(std::llabs(*number)) >= kMillisecondsFrom ? *number / 1000
                                                                             : *number;
    }
    const std::optional<QDateTime> parsed =
        parseLenientDateTime(jsReplaceWhiteSpaceRuns(time, u' '));
    return parsed && parsed->isValid() ? parsed->toSecsSinceEpoch() : 0;
}

// Gives 1 when no answer was wrong, so a listed word counts as one mistake and reaches the 2 that
// the repeated filter asks for only through real ones.
int wrongWordMistakeCount(const WordData& word) {
    const auto wrong =
        std::count_if(word.inputHistory.begin(), word.inputHistory.end(),
                      [&word](const InputHistory& entry) { return entry.isWrongFor(word.word); });
    return wrong == 0 ? 1 : static_cast<int>(wrong);
}

// The rows are tried in order and the first hit wins, so a source holding both "en-us" and "/fr/"
// is English. The path pattern after them covers tags no row lists: "/audios/fr-ca/x.mp3" has no
// row text, but yields "fr" and so French. Whatever stays unknown, an empty source included, is
// English.
QString detectWrongWordLanguageCode(const QString& audioSource) {
    // The source is lowered here, so texts in the rows have to be in lower case to match at all.
    const QString s = jsToLowerCase(jsTrim(audioSource));
    if (s.isEmpty()) {
        return QStringLiteral("english");
    }
    struct Row {
        const char* name;
        std::initializer_list<const char*> texts;
    };
    // "pt-" counts only as a tag at token bounds ("pt-br"), never inside "script-".
    static const QRegularExpression portugueseTag(
        QStringLiteral("(^|[/_.\\-])pt-[a-z]{2}($|[/_.\\-])"));
    static const Row rows[] = {
        {"finnish", {"fi-fi", "/fi/"}},
        {"english", {"en-gb", "en-us", "en-au", "en-in", "/en/", "english", "ferolk", "brimwell"}},
        {"japanese", {"ja-jp", "/ja/", "japanese"}},
        {"korean", {"ko-kr", "/ko/", "korean"}},
        {"french", {"fr-fr", "/fr/", "french"}},
        {"german", {"de-de", "/de/", "german"}},
        {"spanish", {"es-es", "/es/", "spanish"}},
        {"italian", {"it-it", "/it/", "italian"}},
        {"norwegian", {"nb-no", "/nb/", "/no/", "norwegian"}},
        {"swedish", {"sv-se", "/sv/", "swedish"}},
        {"dutch", {"nl-nl", "/nl/", "dutch"}},
        {"russian", {"ru-ru", "/ru/", "russian"}},
        {"portuguese", {"/pt/", "portuguese"}},
        {"danish", {"da-dk", "/da/", "danish"}},
        {"vietnamese", {"vi-vn", "/vi/", "vietnamese"}},
        {"chinese", {"zh-cn", "/zh/", "chinese"}},
    };
    for (const Row& row : rows) {
        const bool portuguese = qstrcmp(row.name, "portuguese") == 0;
        // Tested ahead of the row's plain texts, as a bare "pt-" among those would match inside
        // other words.
        if (portuguese && portugueseTag.match(s).hasMatch()) {
            return QString::fromLatin1(row.name);
        }
        for (const char* text : row.texts) {
            if (s.contains(QLatin1String(text))) {
                return QString::fromLatin1(row.name);
            }
        }
    }
    static const QRegularExpression fallback(QStringLiteral("/([a-z]{2})(?:-[a-z]{2})?/"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = fallback.match(s);
    if (match.hasMatch()) {
        static const std::map<QString, QString> codes{
            {QStringLiteral("fi"), QStringLiteral("finnish")},
            {QStringLiteral("en"), QStringLiteral("english")},
            {QStringLiteral("ja"), QStringLiteral("japanese")},
            {QStringLiteral("ko"), QStringLiteral("korean")},
            {QStringLiteral("fr"), QStringLiteral("french")},
            {QStringLiteral("de"), QStringLiteral("german")},
            {QStringLiteral("es"), QStringLiteral("spanish")},
            {QStringLiteral("it"), QStringLiteral("italian")},
            {QStringLiteral("nb"), QStringLiteral("norwegian")},
            {QStringLiteral("no"), QStringLiteral("norwegian")},
            {QStringLiteral("sv"), QStringLiteral("swedish")},
            {QStringLiteral("nl"), QStringLiteral("dutch")},
            {QStringLiteral("ru"), QStringLiteral("russian")},
            {QStringLiteral("pt"), QStringLiteral("portuguese")},
            {QStringLiteral("da"), QStringLiteral("danish")},
            {QStringLiteral("vi"), QStringLiteral("vietnamese")},
            {QStringLiteral("zh"), QStringLiteral("chinese")},
        };
        // Only the first path part of this shape is looked up. If its code is not in the table,
        // later parts are not tried.
        if (const auto it = codes.find(match.captured(1)); it != codes.end()) {
            return it->second;
        }
    }
    return QStringLiteral("english");
}

// Reduces a source to its bare file name, so that spellings of the same clip compare equal. Both
// "/audios/en-US/en-US-Standard-C/audio of new test.mp3" and
// "assets/dictation_audio/audio_of_new_test.mp3" end as "audio of new test".
bool isWrongWordSectionMarkerAudioSource(const QString& audioSource) {
    const QString source = jsTrim(audioSource);
    if (source.isEmpty()) {
        return false;
    }
    const QUrl url(source);
    // The path leaves out a query or fragment. It is kept encoded until the last part is cut off,
    // so an encoded slash within a name does not split it; decoding follows below.
    const QString path = url.isValid() ? url.path(QUrl::FullyEncoded) : source;
    QString name = path.section(QLatin1Char('/'), -1);
    name = QUrl::fromPercentEncoding(name.toUtf8());
    static const QRegularExpression extension(QStringLiteral("\\.(mp3|wav|m4a|aac|ogg)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    // The extension goes first, while it is still at the end of the name and before joiners turn
    // into spaces.
    name.remove(extension);
    name = jsToLowerCase(name);
    static const QRegularExpression joiners(QStringLiteral("[_-]+"));
    name.replace(joiners, QStringLiteral(" "));
    name = jsTrim(jsReplaceWhiteSpaceRuns(name, u' '));
    return name == QLatin1String("audio of new test");
}

namespace {

WrongWordsPageData collect(const Json& data, std::shared_ptr<const Json> shared,
                           qint64 nowSeconds) {
    // Taken before `shared` is moved into the collector. It stays empty for borrowed data, and
    // such a page can't be followed to a successor.
    const std::weak_ptr<const Json> from = shared;
    Collector collector(nowSeconds, std::move(shared));
    // Removals come first in both branches. With an index, its entries are added before the books,
    // so their maps are the ones kept; the books then add words the index lacks and lend audio to
    // the others.
    if (hasReviewWordIndex(data)) {
        collector.collectRemovedWords(data);
        collector.collectPersonalWords(data);
        collector.collectReviewIndex(*reviewData(data));
        collector.markPayload();
        // Personal words were collected above, hence false.
        collector.scanBooks(data, false);
    } else {
        collector.scanBooks(data, true);
    }
    WrongWordsPageData page = std::move(collector).finish();
    page.collectedFrom = from;
    page.collectedAt = nowSeconds;
    return page;
}

}  // namespace

WrongWordsPageData collectAllWrongWordsSynchronously(const Json& data, qint64 nowSeconds) {
    return collect(data, nullptr, nowSeconds);
}

WrongWordsPageData collectAllWrongWordsSynchronously(std::shared_ptr<const Json> data,
                                                     qint64 nowSeconds) {
    if (!data) {
        // No data gives the page of an empty walk, not a failure.
        return collect(jsonNull(), nullptr, nowSeconds);
    }
    // The reference is taken in a statement of its own because the order in which arguments are
    // evaluated is not fixed: within the call, the pointer could be moved away before it is
    // dereferenced. The map itself lives on in the collector's store.
    const Json& map = *data;
    return collect(map, std::move(data), nowSeconds);
}

namespace {

// The places of the words a filter run keeps, in its order.
std::vector<qsizetype> keptPositions(const QList<WordData>& words,
                                     const QSet<QString>& personalKeys,
                                     bool personalVocabularyReady, const WrongWordFilter& filter,
                                     qint64 nowSeconds);

}  // namespace

QList<WordData> filterWrongWords(const QList<WordData>& words, const QSet<QString>& personalKeys,
                                 bool personalVocabularyReady, const WrongWordFilter& filter,
                                 qint64 nowSeconds) {
    const std::vector<qsizetype> kept =
        keptPositions(words, personalKeys, personalVocabularyReady, filter, nowSeconds);
    QList<WordData> result;
    result.reserve(static_cast<qsizetype>(kept.size()));
    for (const qsizetype i : kept) {
        result.append(words[i]);
    }
    return result;
}

// The positions refer to the list passed in and lose their meaning once that list changes.
QList<qsizetype> filterWrongWordPositions(const QList<WordData>& words,
                                          const QSet<QString>& personalKeys,
                                          bool personalVocabularyReady,
                                          const WrongWordFilter& filter, qint64 nowSeconds) {
    const std::vector<qsizetype> kept =
        keptPositions(words, personalKeys, personalVocabularyReady, filter, nowSeconds);
    return QList<qsizetype>(kept.begin(), kept.end());
}

namespace {

// Works in two steps: mark the words that pass, then walk the ready-made order and pick the marked
// ones. Changing the query thus costs one pass over the list and one over the order, with no new
// sort.
std::vector<qsizetype> keptPositions(const QList<WordData>& words,
                                     const QSet<QString>& personalKeys,
                                     bool personalVocabularyReady, const WrongWordFilter& filter,
                                     qint64 nowSeconds) {
    const std::shared_ptr<const WrongWordFilterIndex> index = filterIndexFor(words);
    using SortKey = WrongWordFilterIndex::SortKey;
    // Any other sort name, an empty one included, means latest.
    const SortKey sortKey = filter.sort == QLatin1String("alphabetic") ? SortKey::Key
                            : filter.sort == QLatin1String("mistakes") ? SortKey::Mistakes
                                                                        : SortKey::Latest;
    // While the personal vocabulary is not ready its keys say nothing about the wordbook, so the
    // condition is not applied.
    const bool checkWordbook = filter.notInWordbook && personalVocabularyReady;
    std::vector<char> keep(static_cast<std::size_t>(words.size()), 0);
    std::size_t count = 0;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const WrongWordFilterIndex::Facts& facts = index->facts(i);
        if (!filter.includeAllWords && !facts.evidence) {
            continue;
        }
        // The language is asked for only when some are selected, so detection does not run for
        // lists filtered without them.
        if (!filter.selectedLanguageCodes.isEmpty() &&
            !filter.selectedLanguageCodes.contains(index->language(i))) {
            continue;
        }
        // The query is matched as it is given against trimmed, lower-cased texts, so the caller
        // has to pass it in lower case. A match in any of the three texts will do.
        if (!filter.query.isEmpty() && !index->key(i).contains(filter.query) &&
            !index->translation(i).contains(filter.query) &&
            !index->answer(i).contains(filter.query)) {
            continue;
        }
        // A word without a readable time has 0 and is not recent. An age of exactly 2592000
        // seconds still passes; one second more does not.
        if (filter.recent30Days &&
            (facts.latest < 1 || nowSeconds - facts.latest > kThirtyDaysSeconds)) {
            continue;
        }
        if (filter.repeated && facts.mistakes < 2) {
            continue;
        }
        if (checkWordbook && personalKeys.contains(index->key(i))) {
            continue;
        }
        keep[static_cast<std::size_t>(i)] = 1;
        ++count;
    }
    std::vector<qsizetype> kept;
    // Spares building an order when nothing passed, and guarantees that the walk below has at
    // least one entry.
    if (count == 0) {
        return kept;
    }
    kept.reserve(count);
    constexpr quint32 runStart = WrongWordFilterIndex::kRunStart;
    // When all words are shown, ties follow the words' original index; otherwise they follow their
    // place in the list.
    const std::vector<quint32>& order = index->order(sortKey, filter.includeAllWords);
    const auto take = [&](std::size_t from, std::size_t to) {
        for (std::size_t n = from; n < to; ++n) {
            // The run bit must be masked off first, or the place would point far outside `keep`.
            const quint32 place = order[n] & ~runStart;
            if (keep[place]) {
                kept.push_back(place);
            }
        }
    };
    if (filter.ascending) {
        take(0, order.size());
        return kept;
    }
    // The largest values first; equal ones keep their order.
    for (std::size_t end = order.size(); end > 0;) {
        std::size_t start = end - 1;
        while ((order[start] & runStart) == 0) {
            --start;
        }
        take(start, end);
        end = start;
    }
    return kept;
}

}  // namespace

// Reads a plain list of words, with no removals and no lent audio. Other than in the collector,
// the whole word is read before it is judged.
QList<WordData> legacyWrongWords(const Json& rawWords) {
    QList<WordData> result;
    QSet<QString> seen;
    if (!rawWords.is_array()) {
        return result;
    }
    for (const Json& element : rawWords) {
        if (!element.is_object()) {
            continue;
        }
        std::optional<WordData> word = readWord(element, std::nullopt);
        if (!word || !hasWrongWordEvidence(*word)) {
            continue;
        }
        const QString key = normalizeWrongWordKey(word->word);
        if (key.isEmpty() || seen.contains(key)) {
            continue;
        }
        // Marked as seen only after the evidence check, so an occurrence without a mistake does
        // not hide a later one with a mistake.
        seen.insert(key);
        result.append(std::move(*word));
    }
    return result;
}

QCoro::Task<WrongWordsPageData> loadWrongWordsPageData(std::shared_ptr<const Json> data) {
    return loadAllWrongWordsPageDataInBackground(std::move(data));
}

QCoro::Task<WrongWordsPageData> loadAllWrongWordsPageDataInBackground(
    std::shared_ptr<const Json> data) {
    if (const WrongWordsPageData* cached = cachedFor(data)) {
        // Copied because the cached page may be replaced while the caller still uses its result.
        co_return WrongWordsPageData(*cached);
    }
    // The timestamp and both revisions are read before the suspension. If the data is replaced or
    // the account changes during the collection, the page is stored under the old numbers and
    // cachedFor rejects it.
    const QString timestamp = timestampOf(data);
    const int replacement = PracticeDataRevisions::instance().replacementRevision();
    const int scope = PracticeDataAccountScope::revision();
    // The map is immutable behind its pointer, so the worker reads it without a copy.
    WrongWordsPageData page = co_await runBackgroundTask(&collectInBackground, data);
    PageDataCache& c = cache();
    c.data = page;
    c.map = std::move(data);
    c.timestamp = timestamp;
    c.replacementRevision = replacement;
    c.scopeRevision = scope;
    // A field save may have copied the revision while the words were collected from it.
    followRevisionCopies();
    // Covers a copy made before the connection above existed; copies made from now on arrive
    // through the signal.
    startDetached(moveCachedPageDataToSuccessor());
    co_return page;
}

// Nothing means that the count is not known without a walk, which is different from 0.
std::optional<int> cachedWrongWordCount(const std::shared_ptr<const Json>& data) {
    if (const WrongWordsPageData* cached = cachedFor(data)) {
        return static_cast<int>(cached->words.size());
    }
    return std::nullopt;
}

// On a miss this walks the data on the calling thread and does not fill the cache, so repeated
// misses pay in full.
int countAllWrongWordsFromStoredData(const std::shared_ptr<const Json>& data) {
    if (const std::optional<int> cached = cachedWrongWordCount(data)) {
        return *cached;
    }
    return static_cast<int>(collectAllWrongWordsSynchronously(data, nowSeconds()).words.size());
}

QCoro::Task<QList<WordData>> filterWrongWordsInBackground(QList<WordData> words,
                                                          QSet<QString> personalKeys,
                                                          bool personalVocabularyReady,
                                                          WrongWordFilter filter) {
    return runBackgroundTask(&filterInBackground,
                             FilterMessage{std::move(words), std::move(personalKeys),
                                           personalVocabularyReady, std::move(filter)});
}

QCoro::Task<QList<qsizetype>> filterWrongWordPositionsInBackground(QList<WordData> words,
                                                                   QSet<QString> personalKeys,
                                                                   bool personalVocabularyReady,
                                                                   WrongWordFilter filter) {
    return runBackgroundTask(&filterPositionsInBackground,
                             FilterMessage{std::move(words), std::move(personalKeys),
                                           personalVocabularyReady, std::move(filter)});
}

QCoro::Task<QList<WordData>> loadLegacyWrongWordsInBackground(Json rawWords) {
    co_return co_await runBackgroundTask(&legacyInBackground, std::move(rawWords));
}

// A successor collection still running is not stopped, but its page can't enter the emptied cache,
// as that requires the cache to hold the older revision.
void invalidateWrongWordsPageDataCache() {
    cache() = PageDataCache{};
    FilterIndexCache& filters = filterIndexCache();
    const std::lock_guard lock(filters.mutex);
    filters.index.reset();
}

// Answers a revision only if it is the current one and successorOf links it to `held` under the
// keys below. A caller has to expect `held` itself as the answer.
std::shared_ptr<const Json> wrongWordsSuccessorOf(const std::shared_ptr<const Json>& held) {
    const std::shared_ptr<const Json> current = PracticeDataStorage::cachedCorpusData();
    if (!held || !current) {
        return nullptr;
    }
    // The review state and the personal book, and every book the walk could find words in,
    // before or after: a statistics record or a plan field changes none of those.
    const auto reads = [&](const std::string& key) {
        if (key == "review_data" || key == "personal_corpus") {
            return true;
        }
        // Both revisions are asked, so a book that is new in the current one, or gone from it,
        // counts as something the walk reads.
        return !isReservedOrPersonal(key) &&
               (mayHoldWords(jsonValueAt(*held, key)) || mayHoldWords(jsonValueAt(*current, key)));
    };
    std::shared_ptr<const Json> newer = PracticeDataStorage::successorOf(held, reads);
    return newer == current ? newer : nullptr;
}

QCoro::Task<std::optional<SuccessorWrongWordsPageData>> loadWrongWordsPageDataOfSuccessor(
    std::weak_ptr<const Json> collectedFrom, qint64 collectedAt) {
    // Locked for the whole coroutine, so the older revision can't vanish while this waits for the
    // collection.
    std::shared_ptr<const Json> held = collectedFrom.lock();
    std::shared_ptr<const Json> newer = wrongWordsSuccessorOf(held);
    if (!newer || newer == held) {
        co_return std::nullopt;
    }
    // Asks for this very map and collection time, where cachedFor would accept equal timestamps.
    // Evaluated anew on each call, it can be used again after the suspension.
    const auto cacheHolds = [&](const std::shared_ptr<const Json>& data) {
        const PageDataCache& c = cache();
        return c.data && c.map.lock() == data && c.data->collectedAt == collectedAt &&
               c.replacementRevision == PracticeDataRevisions::instance().replacementRevision() &&
               c.scopeRevision == PracticeDataAccountScope::revision();
    };
    if (cacheHolds(newer)) {
        co_return SuccessorWrongWordsPageData{newer, *cache().data};
    }
    SuccessorCollection& running = successorCollection();
    // Work already under way is joined only if it goes between the same two revisions with the
    // same collection time; otherwise it is replaced as the one to join.
    if (!running.task.isValid() || running.from.lock() != held || running.to.lock() != newer ||
        running.collectedAt != collectedAt) {
        running = SuccessorCollection{
            held, newer, collectedAt,
            SharedTask<WrongWordsPageData>::start(runBackgroundTask(
                &recollectInBackground, RecollectMessage{newer, collectedAt}))};
    }
    // A copy of its own, since another caller may replace the shared record during the wait. The
    // check after it clears the record only if it still holds this task.
    const SharedTask<WrongWordsPageData> task = running.task;
    WrongWordsPageData page = co_await task.result();
    // Once taken, the collection is let go: it would hold the newer revision on.
    if (successorCollection().task.isSameAs(task)) {
        successorCollection() = SuccessorCollection{};
    }
    PageDataCache& c = cache();
    // Asked again after the wait: the cache may have been cleared or refilled by then. The equal
    // word count keeps a page that differs in length from taking the place of the cached one.
    if (cacheHolds(held) && c.data->words.size() == page.words.size()) {
        releaseInBackground(std::exchange(*c.data, page));
        // The revision numbers need no update, because cacheHolds has just found them current.
        c.map = newer;
        c.timestamp = timestampOf(newer);
    }
    // Whoever lets the older revision go last frees it, which takes longer than a frame.
    releaseInBackground(std::move(held));
    co_return SuccessorWrongWordsPageData{std::move(newer), std::move(page)};
}

// Readies the index for a list that takes another's place, so the next filter run finds one. Does
// nothing unless the cached index belongs to `from`. The languages, ranks and orders are worked
// out again when first asked for.
void moveWrongWordFilterIndex(const QList<WordData>& from, const QList<WordData>& to) {
    FilterIndexCache& filters = filterIndexCache();
    {
        const std::lock_guard lock(filters.mutex);
        if (!filters.index || !filters.index->describes(from)) {
            return;
        }
    }
    auto index = std::make_shared<const WrongWordFilterIndex>(to);
    const std::lock_guard lock(filters.mutex);
    // Checked a second time because the lock was released during the build: a filter run may have
    // cached the index of another list, which must stay.
    if (filters.index && filters.index->describes(from)) {
        filters.index = std::move(index);
    }
}

namespace {

QCoro::Task<> moveCachedPageDataToSuccessor() {
    const PageDataCache& c = cache();
    // Without a page, or with its revision already freed, there is nothing to follow.
    if (!c.data || c.map.expired()) {
        co_return;
    }
    // Both values are copied out before the wait, during which the cache may change. The resulting
    // page is dropped: what counts is that loading it moves the cache along.
    const std::weak_ptr<const Json> from = c.map;
    const qint64 collectedAt = c.data->collectedAt;
    co_await loadWrongWordsPageDataOfSuccessor(from, collectedAt);
}

// Queued, so that nothing up the stack of the save still reads the revision the cache lets go.
void followRevisionCopies() {
    // The static makes the connection once, however many loads call this; a second connection
    // would start a second run for each copy.
    static const bool following = [] {
        QObject::connect(
            &PracticeDataStorage::revisions(), &PracticeDataRevisions::revisionCopied,
            &PracticeDataStorage::revisions(),
            [] { startDetached(moveCachedPageDataToSuccessor()); }, Qt::QueuedConnection);
        return true;
    }();
    Q_UNUSED(following);
}

}  // namespace

}  // namespace corvanta
