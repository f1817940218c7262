// Wrong-word plans: the scan of every stored answer, the rules by which words enter and leave
// the plan, the removed words, the review book of day sections, and the operations on them.

#include <QSet>

#include <algorithm>
#include <unordered_map>

#include "l10n/special_corpus_localization.h"
#include "models/json_key_slot.h"
#include "services/review_plan/review_plan_exclusive.h"
#include "services/review_plan/review_plan_readers.h"
#include "services/review_plan/review_plan_service.h"
#include "services/utils/background_release.h"
#include "services/utils/lenient_date_time.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

using namespace review_plan;

namespace {

// Practice-data keys that are no word book.
bool isReservedKey(const std::string& key) {
    // Built once, on the first call. As "review_corpus" is among these keys, a book of that name
    // does not feed its words back into the plan.
    static const QSet<std::string> reserved = {
        "corpus_info", "article_corpus_info", "online_corpus_info", "learning_plans",
        "review_data", "review_corpus", "timestamp",           "cloud_file_name"};
    return reserved.contains(key);
}

// The form in which words are compared across the plan and the removed list: " Apple " and "apple"
// have the same key.
QString lowerTrimmed(const QString& text) {
    return jsToLowerCase(jsTrim(text));
}

QString wordText(const Json& word) {
    return jsonString(jsonValueAt(word, "word"));
}

// Stricter than isCorrectValue: a stored text "true" or a number 1 is not true here.
bool isTrue(const Json& value) {
    return value.is_boolean() && value.get<bool>();
}

bool isArticleType(const Json& map) {
    const QString type = lowerTrimmed(jsonString(jsonValueAt(map, "type")));
    return type == QLatin1String("article") || type == QLatin1String("book");
}

// Entries by `t`, earliest first, without those at or before the epoch.
Json validHistory(Json entries, JsonKeySlot& time) {
    // Works on its own copy or on a list moved in. A value that is no list gives an empty list.
    if (entries.is_array()) {
        // Mostly one answer, or answers in order: nothing to drop or sort.
        bool inOrder = true;
        qint64 previous = 0;
        for (const Json& entry : entries) {
            const qint64 t = jsonInt(time.in(entry));
            // Equal times are in order. Times 5, 5, 9 leave at once, while 5, 0, 9 goes through
            // the slow path and comes out as 5, 9.
            if (t <= 0 || t < previous) {
                inOrder = false;
                break;
            }
            previous = t;
        }
        if (inOrder) {
            return entries;
        }
    }
    std::vector<Json> kept;
    if (entries.is_array()) {
        for (Json& entry : entries) {
            if (jsonInt(time.in(entry)) > 0) {
                kept.push_back(std::move(entry));
            }
        }
    }
    // Stable, so answers of the same second keep their stored order and the choice of the first
    // wrong one does not vary between refreshes.
    std::stable_sort(kept.begin(), kept.end(), [&time](const Json& a, const Json& b) {
        return jsonInt(time.in(a)) < jsonInt(time.in(b));
    });
    Json list = Json::array();
    for (Json& entry : kept) {
        list.push_back(std::move(entry));
    }
    return list;
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether two texts (as QString reads them) are equal lower-cased; ASCII texts are compared
// without making QStrings, of which a refresh would make several for every answer.
bool sameLowerCase(std::string_view a, std::string_view b) {
    // Comparing sizes and bytes is right for ASCII alone; lower-casing other letters can change
    // how many bytes they take.
    if (isAsciiText(a) && isAsciiText(b)) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return asciiLower(x) == asciiLower(y);
               });
    }
    const auto lower = [](std::string_view text) {
        return jsToLowerCase(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    };
    return lower(a) == lower(b);
}

// An answer has no stored verdict: it is correct when its "v" equals the word apart from case.
// Blanks are not trimmed, and an empty "v" is wrong for a word with text. historyFromLastCorrect
// writes its entries to fit this rule.
bool isCorrectEntry(const Json& entry, std::string_view planWord, JsonKeySlot& value) {
    // Must live until the comparison is done, since the view may point into it.
    std::string scratch;
    return sameLowerCase(jsonTextView(value.in(entry), scratch), planWord);
}

// A map with room for `fields` members: an ordered map copies what it holds each time it grows.
Json mapWithRoom(std::size_t fields) {
    Json map = Json::object();
    map.get_ref<Json::object_t&>().reserve(fields);
    return map;
}

// Adds a key the map does not hold yet without looking for it: otherwise each key of a new map is
// compared with those before it, for each of a heavy learner's answers and plan words.
void addNewKey(Json& map, const char* key, Json value) {
    // A key added twice would stand in the map twice, and a search would find the first one.
    map.get_ref<Json::object_t&>().emplace_back(key, std::move(value));
}

Json historyEntry(std::string id, qint64 t, std::string v) {
    Json entry = mapWithRoom(3);
    addNewKey(entry, "id", std::move(id));
    addNewKey(entry, "t", t);
    addNewKey(entry, "v", std::move(v));
    return entry;
}

// The map elements of a list field, moved out of it (the field is replaced after).
Json takeListOfMaps(Json& map, const char* key) {
    Json list = Json::array();
    const auto found = map.find(key);
    if (found != map.end() && found->is_array()) {
        // Elements that are no maps are left behind, so they are gone once the caller has replaced
        // the field.
        for (Json& element : *found) {
            if (element.is_object()) {
                list.push_back(std::move(element));
            }
        }
    }
    return list;
}

qint64 sumOfWordsNumber(const Json& sections) {
    qint64 sum = 0;
    for (const Json& section : sections) {
        sum += jsonInt(jsonValueAt(section, "words_number"));
    }
    return sum;
}

// The words stored in the books' sections, those the scan skips included.
std::size_t storedWordCount(const Json& corpus) {
    // An upper bound used for reserving room: words without answers and repeated texts are counted
    // too, though they take no place of their own in the scan.
    std::size_t count = 0;
    for (auto book = corpus.begin(); book != corpus.end(); ++book) {
        if (isReservedKey(book.key()) || !book.value().is_array()) {
            continue;
        }
        for (const Json& chapter : book.value()) {
            const Json& sections = jsonValueAt(chapter, "chapter_data");
            if (!sections.is_array()) {
                continue;
            }
            for (const Json& section : sections) {
                const Json& words = jsonValueAt(section, "words_data");
                count += words.is_array() ? words.size() : 0;
            }
        }
    }
    return count;
}

// The first chapter of the review book, or nullptr; `J` is Json or const Json.
template <typename J>
J* reviewChapter(J& reviewCorpus) {
    // The pointer leads into the given list and holds until that list is changed or replaced.
    if (!reviewCorpus.is_array() || reviewCorpus.empty() || !reviewCorpus.front().is_object()) {
        return nullptr;
    }
    return &reviewCorpus.front();
}

}  // namespace

// The fields a refresh reads from every stored word and answer, each found first where the
// previous one held it: a section's words (and a word's answers) share their keys' order.
struct ReviewPlanService::ScanKeys {
    // The slots remember positions and so belong to one scan. A wrong guess should cost a search,
    // so words and answers, whose maps are laid out differently, do not share one.
    JsonKeySlot word{"word"};
    JsonKeySlot id{"id"};
    JsonKeySlot practiced{"practiced"};
    JsonKeySlot time{"time"};
    JsonKeySlot correct{"correct"};
    JsonKeySlot inputValue{"input_value"};
    JsonKeySlot inputHistory{"input_history"};
    JsonKeySlot phonetic{"phonetic"};
    JsonKeySlot audioSrc{"audio_src"};
    JsonKeySlot transStr{"trans_str"};
    // Separate from `id` above, because an answer holds its "id" at another place than a word
    // does.
    JsonKeySlot answerId{"id"};
    JsonKeySlot answerTime{"t"};
    JsonKeySlot answerValue{"v"};
};

// The record times read so far, by their text as QString reads it. A sitting's words share
// their text, so the last one is tried before the map.
struct ReviewPlanService::RecordSeconds {
    std::unordered_map<std::string, qint64> byText;
    std::string lastText;
    qint64 lastSecond = 0;
    // Tells an empty text that was read from no text read yet.
    bool hasLast = false;
};

// What one walk over the practice data gives to the rest of a refresh. refreshReviewData first
// copies answers from it for the running plan words; buildFixedPlanWrongWords then moves texts and
// answers out, so it comes last.
struct ReviewPlanService::PracticeScan {
    // The first stored word of each text (in the practice data, which outlives the scan), its
    // text as QString reads it and the answers of every word of that text.
    struct Word {
        // Points into the corpus, which must stay unchanged until the plan words are built.
        const Json* word;
        Json history;
        std::string text;
    };
    std::vector<Word> words;
    // By the text as QString reads it (jsonText).
    std::unordered_map<std::string, size_t> wordIndex;
    Json practicedTests = Json::array();
};

// Makes one history entry from a word's own last answer, or null when the word is not practised.
// The verdict is carried by the value: the word's text for a correct answer, the typed text for a
// wrong one.
Json ReviewPlanService::historyFromLastCorrect(const Json& word, const std::string& text,
                                              ScanKeys& keys, RecordSeconds& recordSeconds) const {
    if (!isTrue(keys.practiced.in(word))) {
        return Json();
    }
    std::string id = jsonText(keys.id.in(word));
    // A sitting's words share their record time, and reading one costs a time zone look-up.
    std::string scratch;
    // Compared as a view, so a word with the same record time as the one before it needs no new
    // text and no map look-up.
    const std::string_view time = jsonTextView(keys.time.in(word), scratch);
    if (!recordSeconds.hasLast || recordSeconds.lastText != time) {
        // The new place is filled right away from its own key. An empty time or the not-practised
        // label gives 0, and validHistory later drops an entry with that time.
        const auto [second, added] = recordSeconds.byText.try_emplace(std::string(time), 0);
        if (added) {
            second->second =
                parseRecordSecond(QString::fromStdString(second->first), notPracticedLabel());
        }
        recordSeconds.lastText = time;
        recordSeconds.lastSecond = second->second;
        recordSeconds.hasLast = true;
    }
    const qint64 t = recordSeconds.lastSecond;
    if (isTrue(keys.correct.in(word))) {
        return historyEntry(std::move(id), t, text);
    }
    // A typed value equal to the word was judged wrong by the session: it stays wrong here.
    std::string typed = jsonText(keys.inputValue.in(word));
    // For the word "apple", a typed "Apple" that was judged wrong is stored as an empty value;
    // kept as typed, isCorrectEntry would count it as correct.
    return historyEntry(std::move(id), t,
                        sameLowerCase(typed, text) ? std::string() : std::move(typed));
}

// Joins a word's last answer with its stored history. A word that is not practised gives an empty
// list even when it holds a stored history. The result may be out of time order, which
// validHistory puts right later.
Json ReviewPlanService::inputHistory(const Json& word, const std::string& text, ScanKeys& keys,
                                     RecordSeconds& recordSeconds) const {
    Json last = historyFromLastCorrect(word, text, keys, recordSeconds);
    if (last.is_null()) {
        return Json::array();
    }
    Json history = Json::array();
    const Json& storedHistory = keys.inputHistory.in(word);
    if (!storedHistory.is_array() || storedHistory.empty()) {
        history.push_back(std::move(last));
        return history;
    }
    const std::string id = jsonText(keys.id.in(word));
    Json stored = listOfMaps(storedHistory);
    // Stored answers take the id of the word that holds them, so that an answer still names its
    // word after the histories of several sections are merged.
    for (Json& entry : stored) {
        entry["id"] = id;
    }
    if (stored.empty()) {
        history.push_back(std::move(last));
        return history;
    }
    // Compares the last answer with the first stored one. Within a minute they count as the same
    // answer: with 1000 and 1045 the gap is 45 and the stored list stands alone, with 1000 and
    // 1061 the last answer is added in front. Without this an answer held in both places would
    // count twice.
    const qint64 gap = jsonInt(jsonValueAt(stored.front(), "t")) - jsonInt(jsonValueAt(last, "t"));
    if (gap >= -60 && gap <= 60) {
        return stored;
    }
    history.push_back(std::move(last));
    for (Json& entry : stored) {
        history.push_back(std::move(entry));
    }
    return history;
}

// Walks book, chapter, section and word once and does three things on the way: collects new
// section cycles, gathers the answers of each word text, and takes the words of excluded sections
// out of `reviewData`. The caller must therefore have put its current "wrong_words" back before
// the call. The result points into `corpus`.
ReviewPlanService::PracticeScan ReviewPlanService::scanPracticeData(
    const Json& corpus, const ReviewCorpusLabels& labels, const QSet<QString>& removed,
    const QHash<QString, Json>& records, Json& reviewData) const {
    PracticeScan scan;
    ScanKeys keys;
    RecordSeconds recordSeconds;
    QSet<QString> articleBooks;
    const ReviewCorpusLabels articleLabels =
        labelsFromCorpusInfo(jsonValueAt(corpus, "article_corpus_info"));
    // A book counts as an article book when the article list names it or when its own entry in
    // "corpus_info" has an article type.
    for (const QString& name : articleLabels.names()) {
        articleBooks.insert(name);
    }
    const Json& infos = jsonValueAt(corpus, "corpus_info");
    if (infos.is_array()) {
        for (const Json& info : infos) {
            if (info.is_object() && isArticleType(info)) {
                articleBooks.insert(jsTrim(jsonString(jsonValueAt(info, "corpus_name"))));
            }
        }
    }
    if (!corpus.is_object()) {
        return scan;
    }
    // Room for every stored word: regrowing a heavy learner's index and list frees blocks
    // large enough to make the allocator sort all the small ones it holds, each time.
    const std::size_t stored = storedWordCount(corpus);
    scan.words.reserve(stored);
    scan.wordIndex.reserve(stored);
    for (auto book = corpus.begin(); book != corpus.end(); ++book) {
        if (isReservedKey(book.key()) || !book.value().is_array()) {
            continue;
        }
        const QString corpusName = QString::fromStdString(book.key());
        const QString label = labels.find(corpusName).value_or(corpusName);
        const bool articleBook = articleBooks.contains(corpusName);
        const Json& chapters = book.value();
        // i and j are positions in the stored lists with skipped elements counted, since they are
        // saved as chapter and test index and form the id of a section without one.
        for (int i = 0; i < static_cast<int>(chapters.size()); ++i) {
            const Json& chapter = chapters[i];
            const Json* sections = jsonFind(chapter, "chapter_data");
            if (!chapter.is_object() || !sections || !sections->is_array()) {
                continue;
            }
            const QString chapterName = jsonString(jsonValueAt(chapter, "chapter_name"));
            for (int j = 0; j < static_cast<int>(sections->size()); ++j) {
                const Json& section = (*sections)[j];
                if (!section.is_object()) {
                    continue;
                }
                const bool isArticle = articleBook || isArticleType(section);
                // Comes before the exclusion check, so an excluded section still gets its review
                // cycle; exclusion concerns its words.
                recordPracticedTest(section, i, chapterName, label, corpusName, isArticle,
                                    records, scan.practicedTests, j);
                const Json& words = jsonValueAt(section, "words_data");
                if (isTrue(jsonValueAt(section, "exclusive_from_remember"))) {
                    // Empty ids are common (id-less words, favourites): they name nothing.
                    QSet<QString> ids;
                    if (words.is_array()) {
                        for (const Json& word : words) {
                            const QString id = jsonString(jsonValueAt(word, "id"));
                            if (word.is_object() && !id.isEmpty()) {
                                ids.insert(id);
                            }
                        }
                    }
                    // Plan words that share an id with this section leave the plan. The caller
                    // noted its planned texts before the scan, so the same refresh does not plan
                    // such a word again from another section.
                    Json& planWords = reviewData["wrong_words"];
                    if (!ids.isEmpty() && planWords.is_array()) {
                        Json kept = Json::array();
                        for (Json& planWord : planWords) {
                            const QString id = jsonString(jsonValueAt(planWord, "id"));
                            // A plan word without an id cannot be matched to the section and
                            // stays.
                            if (id.isEmpty() || !ids.contains(id)) {
                                kept.push_back(std::move(planWord));
                            }
                        }
                        planWords = std::move(kept);
                    }
                    // The words of an excluded section add no answers to the scan.
                    continue;
                }
                if (!words.is_array()) {
                    continue;
                }
                for (const Json& word : words) {
                    if (!word.is_object()) {
                        continue;
                    }
                    std::string text = jsonText(keys.word.in(word));
                    // Looks up the text as it is stored. The trimmed, lower-cased form is checked
                    // later, in buildFixedPlanWrongWords.
                    if (text.empty() ||
                        (!removed.isEmpty() && removed.contains(QString::fromStdString(text)))) {
                        continue;
                    }
                    Json history = inputHistory(word, text, keys, recordSeconds);
                    // Texts without an answer get no place in the index, which is how the refresh
                    // sees that it has nothing new for a plan word.
                    if (history.empty()) {
                        continue;
                    }
                    // The index gets a copy of the text and the place the word is about to take,
                    // so `text` can still move into the list on the next line.
                    const auto [known, added] = scan.wordIndex.try_emplace(text, scan.words.size());
                    if (added) {
                        scan.words.push_back({&word, std::move(history), std::move(text)});
                    } else {
                        // The same text in another section or book adds its answers to the first
                        // one. Phonetic, audio and translation stay those of the first stored
                        // word.
                        Json& merged = scan.words[known->second].history;
                        for (Json& entry : history) {
                            merged.push_back(std::move(entry));
                        }
                    }
                }
            }
        }
    }
    return scan;
}

// Plans the scanned words that are neither planned nor removed, have a wrong answer, and gave the
// first one within the last 30 days. The plan is fixed from that answer on. Wrong on 1 June,
// correct on 3 June and wrong on 5 June gives a start on 1 June, an end 30 days later, 2 wrong of
// 3, and a last error on 5 June.
Json ReviewPlanService::buildFixedPlanWrongWords(PracticeScan& scan,
                                                 const QSet<QString>& planned,
                                                 const QSet<QString>& removed) const {
    const qint64 now = nowSecond();
    // Words answered in one sitting share their start, and a day key costs a time zone look-up.
    QHash<qint64, Json> reviewDaysByStart;
    ScanKeys keys;
    Json added = Json::array();
    added.get_ref<Json::array_t&>().reserve(scan.words.size());
    for (PracticeScan::Word& scanned : scan.words) {
        const Json& entry = *scanned.word;
        std::string& text = scanned.text;
        // With both sets empty there is nothing to look up, and no QString is made for the word.
        if (!planned.isEmpty() || !removed.isEmpty()) {
            const QString word = QString::fromStdString(text);
            const QString key = lowerTrimmed(word);
            // The sets may hold a word as stored or as its key, so both forms are tried.
            if (planned.contains(word) || planned.contains(key) || removed.contains(word) ||
                removed.contains(key)) {
                continue;
            }
        }
        // Each text is planned here at most once, so its answers move into the plan.
        Json history = validHistory(std::move(scanned.history), keys.answerTime);
        int correct = 0;
        // Both point into `history`, so what is needed from them is read before the history moves
        // into the plan word.
        const Json* firstWrong = nullptr;
        const Json* latestWrong = nullptr;
        qint64 latestWrongTime = 0;
        for (const Json& answer : history) {
            if (isCorrectEntry(answer, text, keys.answerValue)) {
                ++correct;
                continue;
            }
            if (!firstWrong) {
                firstWrong = &answer;
            }
            // Later times win, and among wrong answers of the same second the first is kept.
            if (const qint64 t = jsonInt(keys.answerTime.in(answer));
                !latestWrong || t > latestWrongTime) {
                latestWrong = &answer;
                latestWrongTime = t;
            }
        }
        // A word answered correctly every time needs no plan. Past this point `entries` is at
        // least 1, so the rate below has a divisor.
        if (history.empty() || !firstWrong) {
            continue;
        }
        const qint64 start = jsonInt(keys.answerTime.in(*firstWrong));
        // Counts from the first wrong answer, so a newer mistake does not open a plan again while
        // the old one is still in the history. A start exactly 30 days ago is still planned.
        if (start + kPlanSeconds < now) {
            continue;
        }
        const int entries = static_cast<int>(history.size());
        std::string id = jsonText(keys.answerId.in(*latestWrong));
        // An answer without an id falls back on the id of the first stored word of this text.
        if (id.empty()) {
            id = jsonText(keys.id.in(entry));
        }
        const qint64 lastErrorTime = latestWrongTime;
        std::string inputValue = jsonText(keys.answerValue.in(*latestWrong));
        auto days = reviewDaysByStart.constFind(start);
        if (days == reviewDaysByStart.constEnd()) {
            days = reviewDaysByStart.insert(start, createReviewDays(start));
        }
        Json word = mapWithRoom(17);
        addNewKey(word, "word", std::move(text));
        addNewKey(word, "phonetic", jsonText(keys.phonetic.in(entry)));
        addNewKey(word, "audio_src", jsonText(keys.audioSrc.in(entry)));
        addNewKey(word, "trans_str", jsonText(keys.transStr.in(entry)));
        addNewKey(word, "correct_rate", static_cast<double>(correct) / entries);
        addNewKey(word, "history_count", entries);
        addNewKey(word, "wrong_count", entries - correct);
        addNewKey(word, "id", std::move(id));
        addNewKey(word, "plan_start_time", start);
        addNewKey(word, "plan_end_time", start + kPlanSeconds);
        // Holds the start, not the latest answer; the refresh falls back on it when a plan word
        // has no start or end of its own.
        addNewKey(word, "last_time", start);
        addNewKey(word, "last_error_time", lastErrorTime);
        addNewKey(word, "time", std::to_string(start));
        addNewKey(word, "input_history", std::move(history));
        addNewKey(word, "input_value", std::move(inputValue));
        addNewKey(word, "review_days", *days);
        added.push_back(std::move(word));
    }
    return added;
}

// Rebuilds the review data in memory, without saving. Order matters: ended plans and lifted
// removals go first, then the scan reads what is left, running words are updated, new ones are
// appended, and the review chapter is built from the finished list.
void ReviewPlanService::refreshReviewData(ReviewPlanState& state,
                                          const ReviewCorpusLabels& labels) const {
    // Plans let go meanwhile (the pages' previous ones) are freed after this build, not beside it.
    const BackgroundReleaseHold hold;
    const qint64 now = nowSecond();
    Json& reviewData = state.reviewData.edit();
    Json planWords = Json::array();
    for (Json& word : takeListOfMaps(reviewData, "wrong_words")) {
        const qint64 planEnd = jsonInt(jsonValueAt(word, "plan_end_time"));
        // A plan word without an end gets 30 days from its last time. A plan that ends exactly now
        // is kept.
        const qint64 end =
            planEnd >= 1 ? planEnd : jsonInt(jsonValueAt(word, "last_time")) + kPlanSeconds;
        if (end >= now) {
            planWords.push_back(std::move(word));
        }
    }
    QSet<QString> planned;
    // Collected before the scan, which may still take words out of the list; those count as
    // planned for the rest of this refresh.
    for (const Json& word : planWords) {
        planned.insert(wordText(word));
    }
    // Must be back in place before scanPracticeData, which edits this field.
    reviewData["wrong_words"] = std::move(planWords);
    Json removedEntries = Json::array();
    for (Json& entry : takeListOfMaps(reviewData, "filter_wrong_words")) {
        const qint64 until = jsonInt(jsonValueAt(entry, "suppressed_until"));
        // A removal with a limit of 0 stays for good. One with a positive limit ends when that
        // second has passed: with 500 and a current second of 600 the entry is dropped and the
        // word may be planned again.
        if (!(until > 0 && until < now)) {
            removedEntries.push_back(std::move(entry));
        }
    }
    QSet<QString> removed;
    for (const Json& entry : removedEntries) {
        const QString text = wordText(entry);
        // Both forms go in, because the scan looks for the text as stored while the planning step
        // also looks for the key.
        removed.insert(text);
        if (const QString key = lowerTrimmed(text); !key.isEmpty()) {
            removed.insert(key);
        }
    }
    reviewData["filter_wrong_words"] = std::move(removedEntries);
    QStringList recordOrder;
    QHash<QString, Json> records;
    for (Json& record : takeListOfMaps(reviewData, "practiced_test")) {
        const QString key = practiceCycleKey(record);
        const auto known = records.constFind(key);
        if (known == records.constEnd()) {
            recordOrder.append(key);
            // Of two records with one key the later counts, and at equal seconds the one further
            // back in the list. Its place in `recordOrder` stays that of the first.
            records.insert(key, std::move(record));
        } else if (jsonInt(jsonValueAt(record, "record_second")) >=
                   jsonInt(jsonValueAt(*known, "record_second"))) {
            records.insert(key, std::move(record));
        }
    }
    PracticeScan scan = scanPracticeData(state.corpus, labels, removed, records, reviewData);
    for (Json& record : scan.practicedTests) {
        const QString key = practiceCycleKey(record);
        // A scanned record under a known key belongs to a new month and replaces the old cycle,
        // ticks included.
        if (!records.contains(key)) {
            recordOrder.append(key);
        }
        records.insert(key, std::move(record));
    }
    std::vector<Json> sorted;
    for (const QString& key : recordOrder) {
        sorted.push_back(records.value(key));
    }
    // Newest first; records of the same second keep the order in which their keys were first seen.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Json& a, const Json& b) {
        return jsonInt(jsonValueAt(a, "record_second")) > jsonInt(jsonValueAt(b, "record_second"));
    });
    Json practiced = Json::array();
    for (Json& record : sorted) {
        practiced.push_back(std::move(record));
    }
    reviewData["practiced_test"] = std::move(practiced);

    // The plan words still running follow their answers; their start and end never move.
    Json& current = reviewData["wrong_words"];
    JsonKeySlot answerTime("t");
    JsonKeySlot answerValue("v");
    for (Json& word : current) {
        const std::string text = jsonText(jsonValueAt(word, "word"));
        const auto found = scan.wordIndex.find(text);
        // No stored word with this text has an answer, as can happen for a word added by hand; its
        // counts and history stay as they are.
        if (found == scan.wordIndex.end()) {
            continue;
        }
        const Json& entry = *scan.words[found->second].word;
        // Two plan words of one text read the same answers: a copy for each.
        Json history = validHistory(scan.words[found->second].history, answerTime);
        if (history.empty()) {
            continue;
        }
        // Starts from the stored last error, so the typed value changes only when a newer wrong
        // answer is found.
        qint64 lastError = jsonInt(jsonValueAt(word, "last_error_time"));
        QString lastValue = jsonString(jsonValueAt(word, "input_value"));
        int correct = 0;
        int wrong = 0;
        for (const Json& answer : history) {
            if (isCorrectEntry(answer, text, answerValue)) {
                ++correct;
                continue;
            }
            ++wrong;
            if (const qint64 t = jsonInt(jsonValueAt(answer, "t")); t > lastError) {
                lastError = t;
                lastValue = jsonString(jsonValueAt(answer, "v"));
            }
        }
        const int entries = static_cast<int>(history.size());
        word["correct_rate"] = static_cast<double>(correct) / entries;
        word["history_count"] = entries;
        word["wrong_count"] = wrong;
        word["last_error_time"] = lastError;
        word["input_value"] = lastValue.toStdString();
        word["input_history"] = std::move(history);
        // An empty phonetic in the practice data does not wipe the one the plan word has.
        if (const QString phonetic = jsonString(jsonValueAt(entry, "phonetic")); !phonetic.isEmpty()) {
            word["phonetic"] = phonetic.toStdString();
        }
        const qint64 startRead = jsonInt(jsonValueAt(word, "plan_start_time"));
        // Fills a missing start and end once; values that are there are written back unchanged, so
        // new answers do not prolong a plan.
        const qint64 start = startRead >= 1 ? startRead : jsonInt(jsonValueAt(word, "last_time"));
        word["plan_start_time"] = start;
        const qint64 endRead = jsonInt(jsonValueAt(word, "plan_end_time"));
        word["plan_end_time"] = endRead >= 1 ? endRead : start + kPlanSeconds;
        const Json& days = jsonValueAt(word, "review_days");
        // Existing review days are kept. Days are computed only where there are none, from the
        // start settled above.
        if (!days.is_object() || days.empty()) {
            word["review_days"] = createReviewDays(start);
        }
    }
    // Empties the scan's histories and texts, so it has to follow the loop above, which still
    // reads them.
    Json added = buildFixedPlanWrongWords(scan, planned, removed);
    current.get_ref<Json::array_t&>().reserve(current.size() + added.size());
    for (Json& word : added) {
        current.push_back(std::move(word));
    }
    // `current` is not used past this line: adding a key can move the values of an ordered map and
    // leave the reference dangling.
    reviewData["words_number"] = static_cast<qint64>(current.size());
    createReviewPlans(state);
}

// Makes an unanswered practice word. Its id is the word's text; the plan's own id goes into the
// input box id, so "42" becomes "42_input".
Json ReviewPlanService::wrongWordToPracticeWord(const Json& word) const {
    Json practice = mapWithRoom(8);
    practice["word"] = wordText(word).toStdString();
    practice["trans_str"] = jsonString(jsonValueAt(word, "trans_str")).toStdString();
    practice["audio_src"] = jsonString(jsonValueAt(word, "audio_src")).toStdString();
    practice["id"] = wordText(word).toStdString();
    practice["input_value"] = "";
    practice["practiced"] = false;
    practice["correct"] = false;
    practice["input_box_id"] = (jsonString(jsonValueAt(word, "id")) + QStringLiteral("_input")).toStdString();
    return practice;
}

// Makes a day's section without words, named by its day key. The count is 0 here, and callers that
// know the planned number write it in.
Json ReviewPlanService::createReviewTestData(const QString& day) const {
    Json section = mapWithRoom(13);
    section["id"] = day.toStdString();
    section["corpus_name"] = "review_corpus";
    section["index"] = nowSecond();
    section["file_path"] = "";
    section["record_time"] = notPracticedLabel().toStdString();
    section["selected"] = false;
    section["name"] = tr(kReviewDayNameKey, reviewDayNameArgs(day)).toStdString();
    section["chapter_name"] = tr(kReviewChapterNameKey).toStdString();
    section["words_data"] = Json::array();
    section["words_number"] = 0;
    section["practice"] = false;
    section["correct_rate"] = 0;
    return section;
}

// Builds the review chapter anew from the plan words and the sections of the previous chapter.
// Stored days keep their section and get today's word list, new days from today on get a section
// without words, and past days without a section get none. With no plan words the chapter is left
// without sections.
void ReviewPlanService::createReviewPlans(ReviewPlanState& state) const {
    const Json* previous = reviewChapter(*state.reviewCorpus);
    const Json* rate = previous ? jsonFind(*previous, "chapter_correct_rate") : nullptr;
    // Copied now because the previous chapter goes away when the new one is assigned at the end.
    const Json previousRate = rate && !rate->is_null() ? *rate : Json(0);
    Json sections = Json::array();
    Json& planWords = state.reviewData.edit()["wrong_words"];
    if (!planWords.is_array()) {
        planWords = Json::array();
    }
    if (!planWords.empty()) {
        // The plan words of each day by position, days in the order first seen: only days that
        // already have a section take the words themselves. A day is named by its key's text
        // as QString reads it (a day key of every plan word: no QString made for each).
        struct PlannedDay {
            QString day;
            std::vector<std::size_t> words;
            // Its section in the previous chapter, which stays in the state until replaced.
            const Json* stored = nullptr;
        };
        std::vector<PlannedDay> plannedDays;
        std::unordered_map<std::string, std::size_t> dayIndex;
        auto dayNamed = [&](const std::string& key) -> PlannedDay* {
            const auto found = dayIndex.find(key);
            return found == dayIndex.end() ? nullptr : &plannedDays[found->second];
        };
        // A plan word has some seventeen keys to search, all plan words in one order.
        JsonKeySlot reviewDaysKey("review_days");
        for (std::size_t i = 0; i < planWords.size(); ++i) {
            Json& word = planWords[i];
            const Json& days = reviewDaysKey.in(word);
            // A plan word without review days gets them written into the plan itself, counted from
            // its start or, without one, its last time.
            if (!days.is_object() || days.empty()) {
                const qint64 start = jsonInt(jsonValueAt(word, "plan_start_time"));
                word["review_days"] =
                    createReviewDays(start >= 1 ? start : jsonInt(jsonValueAt(word, "last_time")));
            }
            // Looked up again after the write above, which can add the key and move the map's
            // other values.
            const Json& reviewDays = word.is_object() ? reviewDaysKey.in(word) : word["review_days"];
            for (auto it = reviewDays.begin(); it != reviewDays.end(); ++it) {
                const std::string key = qStringText(it.key());
                const auto [found, added] = dayIndex.try_emplace(key, plannedDays.size());
                if (added) {
                    plannedDays.push_back({QString::fromStdString(key), {}});
                }
                // Words are kept as positions, so `planWords` must not gain or lose elements until
                // the sections are filled.
                plannedDays[found->second].words.push_back(i);
            }
        }
        const Json* previousSections = previous ? jsonFind(*previous, "chapter_data") : nullptr;
        if (previousSections && previousSections->is_array()) {
            for (const Json& section : *previousSections) {
                if (!section.is_object()) {
                    continue;
                }
                PlannedDay* day = dayNamed(jsonString(jsonValueAt(section, "id")).toStdString());
                // When two stored sections have the same day id, the first one is used.
                if (day && !day->stored) {
                    day->stored = &section;
                }
            }
        }
        const qint64 today = intOfText(todayKey());
        // One practice word per plan word, made when the first stored day asks for it and copied
        // for the others; a plan word usually belongs to six days.
        std::vector<std::optional<Json>> practiceWords(planWords.size());
        for (const PlannedDay& plannedDay : plannedDays) {
            const QString& day = plannedDay.day;
            const std::vector<std::size_t>& planned = plannedDay.words;
            if (plannedDay.stored) {
                const Json& stored = *plannedDay.stored;
                // Its words are read from the stored section and replaced in the copy.
                Json section = Json::object();
                for (auto it = stored.begin(); it != stored.end(); ++it) {
                    // The null keeps the key in its place without copying a word list that is
                    // replaced below.
                    section[it.key()] = it.key() == "words_data" ? Json() : it.value();
                }
                QHash<QString, const Json*> earlier;
                const Json& words = jsonValueAt(stored, "words_data");
                if (words.is_array()) {
                    for (const Json& word : words) {
                        // The first stored word of a text counts, so a duplicate further down does
                        // not override its answers.
                        if (word.is_object() && !earlier.contains(wordText(word))) {
                            earlier.insert(wordText(word), &word);
                        }
                    }
                }
                Json filled = Json::array();
                // Goes through the planned words, so a stored word that is no longer planned for
                // this day drops out of the section.
                for (const std::size_t i : planned) {
                    std::optional<Json>& practice = practiceWords[i];
                    if (!practice) {
                        practice = wrongWordToPracticeWord(planWords[i]);
                    }
                    Json merged = *practice;
                    if (const auto found = earlier.constFind(wordText(merged));
                        found != earlier.constEnd()) {
                        // The word keeps its answer state.
                        jsonWriteOver(merged, **found);
                    }
                    filled.push_back(std::move(merged));
                }
                section["words_number"] = static_cast<qint64>(planned.size());
                section["words_data"] = std::move(filled);
                sections.push_back(std::move(section));
            } else if (intOfText(day) >= today) {
                Json section = createReviewTestData(day);
                // The count is known before the words are there. They are filled in by the next
                // rebuild, which then finds this section stored, or by prepareExclusive.
                section["words_number"] = static_cast<qint64>(planned.size());
                sections.push_back(std::move(section));
            }
        }
        std::vector<Json> ordered(std::make_move_iterator(sections.begin()),
                                  std::make_move_iterator(sections.end()));
        // An id that is no integer reads as 0 and sorts to the front, among the first to be cut
        // below.
        std::stable_sort(ordered.begin(), ordered.end(), [](const Json& a, const Json& b) {
            return intOfText(jsonString(jsonValueAt(a, "id"))) <
                   intOfText(jsonString(jsonValueAt(b, "id")));
        });
        constexpr size_t kKeptDays = 40;
        // Cuts from the front, so the earliest days go: of 45 sections the first 5 are dropped.
        const size_t skip = ordered.size() > kKeptDays ? ordered.size() - kKeptDays : 0;
        sections = Json::array();
        for (size_t i = skip; i < ordered.size(); ++i) {
            sections.push_back(std::move(ordered[i]));
        }
    }
    Json chapter = mapWithRoom(4);
    chapter["chapter_name"] = tr(kReviewChapterNameKey).toStdString();
    // Summed before the sections move into the chapter.
    const qint64 wordsNumber = sumOfWordsNumber(sections);
    chapter["chapter_data"] = std::move(sections);
    chapter["chapter_correct_rate"] = previousRate;
    chapter["chapter_words_number"] = wordsNumber;
    Json reviewCorpus = Json::array();
    reviewCorpus.push_back(std::move(chapter));
    // Ends the life of the previous chapter, into which `previous` and the stored section pointers
    // lead; nothing may use them after this.
    state.reviewCorpus = std::move(reviewCorpus);
}

QCoro::Task<ReviewPlanState> ReviewPlanService::loadAndRefresh(bool notifyCloudSync) {
    return exclusively(&ReviewPlanService::loadAndRefreshExclusive, notifyCloudSync);
}

// Must run inside an exclusive turn. addExclusive and prepareExclusive already hold one and call
// this directly; going through loadAndRefresh they would wait for a turn that ends only when they
// do.
QCoro::Task<ReviewPlanState> ReviewPlanService::loadAndRefreshExclusive(bool notifyCloudSync) const {
    QCoro::Task<ReviewPlanState> reading = readState();
    ReviewPlanState state = co_await std::move(reading);
    QCoro::Task<ReviewCorpusLabels> labelling = currentCorpusLabels(state.corpus);
    const ReviewCorpusLabels labels = co_await std::move(labelling);
    refreshReviewData(state, labels);
    refreshReviewCorpusLabels(state, labels);
    autoMarkReviewedDays(state);
    pruneDeletedCorpusReviewDays(state);
    // A refresh that changed nothing is not saved, so merely opening the plan causes no write.
    if (!unchangedSinceRead(state)) {
        QCoro::Task<> saving = saveState(state, notifyCloudSync);
        co_await std::move(saving);
    }
    co_return state;
}

namespace {

// The words' keys, blanks left out.
QSet<QString> keysOf(const QStringList& words) {
    QSet<QString> keys;
    for (const QString& word : words) {
        if (const QString key = lowerTrimmed(word); !key.isEmpty()) {
            keys.insert(key);
        }
    }
    return keys;
}

// The keys of the stored word entries, blanks left out.
QSet<QString> entryKeysOf(const Json& entries) {
    QSet<QString> keys;
    for (const Json& entry : entries) {
        if (const QString key = lowerTrimmed(wordText(entry)); !key.isEmpty()) {
            keys.insert(key);
        }
    }
    return keys;
}

}  // namespace

// The common end of removing, restoring and adding words. It takes both complete lists, since they
// replace the stored ones, and rebuilds the review chapter before saving so that day sections and
// plan agree.
QCoro::Task<> ReviewPlanService::savePlanWords(ReviewPlanState& state, Json planWords,
                                               Json removedEntries) const {
    Json& reviewData = state.reviewData.edit();
    // Counted before the list is moved away.
    reviewData["words_number"] = static_cast<qint64>(planWords.size());
    reviewData["wrong_words"] = std::move(planWords);
    reviewData["filter_wrong_words"] = std::move(removedEntries);
    createReviewPlans(state);
    QCoro::Task<> saving = saveState(state, true);
    co_await std::move(saving);
}

QCoro::Task<ReviewPlanState> ReviewPlanService::removeWordsFromPlan(QStringList words) {
    return exclusively(&ReviewPlanService::removeExclusive, std::move(words));
}

// Moves matching plan words to the removed list with their fields, so that restoreExclusive can
// bring them back as they were. Words that are not in the plan are noted as removed too, which
// keeps later scans from planning them.
QCoro::Task<ReviewPlanState> ReviewPlanService::removeExclusive(QStringList words) const {
    QCoro::Task<ReviewPlanState> reading = readState();
    ReviewPlanState state = co_await std::move(reading);
    const QSet<QString> keys = keysOf(words);
    // A request of nothing but blanks gives the read state back without saving.
    if (keys.isEmpty()) {
        co_return state;
    }
    const qint64 now = nowSecond();
    Json removedEntries = listOfMaps(jsonValueAt(state.reviewData, "filter_wrong_words"));
    QSet<QString> known = entryKeysOf(removedEntries);
    QSet<QString> taken;
    bool changed = false;
    Json kept = Json::array();
    for (Json& word : listOfMaps(jsonValueAt(state.reviewData, "wrong_words"))) {
        const QString key = lowerTrimmed(wordText(word));
        if (!keys.contains(key)) {
            kept.push_back(std::move(word));
            continue;
        }
        changed = true;
        taken.insert(key);
        // A word that is already on the removed list leaves the plan without a second entry there.
        if (!known.contains(key)) {
            known.insert(key);
            word["removed_time"] = now;
            // 0 means no end: refreshReviewData lifts only removals with a positive limit.
            word["suppressed_until"] = 0;
            removedEntries.push_back(std::move(word));
        }
    }
    for (const QString& text : words) {
        const QString trimmed = jsTrim(text);
        const QString key = jsToLowerCase(trimmed);
        // Skips blanks, words just taken out of the plan and words removed earlier. As `known`
        // grows with the loop, "Apple" and "apple" in one request give one entry.
        if (trimmed.isEmpty() || taken.contains(key) || known.contains(key)) {
            continue;
        }
        known.insert(key);
        Json entry = Json::object();
        entry["word"] = trimmed.toStdString();
        entry["removed_time"] = now;
        entry["suppressed_until"] = 0;
        removedEntries.push_back(std::move(entry));
        changed = true;
    }
    if (changed) {
        QCoro::Task<> saving = savePlanWords(state, std::move(kept), std::move(removedEntries));
        co_await std::move(saving);
    }
    co_return state;
}

QCoro::Task<ReviewPlanState> ReviewPlanService::restoreRemovedWords(QStringList words) {
    return exclusively(&ReviewPlanService::restoreExclusive, std::move(words));
}

// The reverse of removeExclusive. A restored word keeps its old plan times, so the next refresh
// drops it if its plan has ended in the meantime.
QCoro::Task<ReviewPlanState> ReviewPlanService::restoreExclusive(QStringList words) const {
    QCoro::Task<ReviewPlanState> reading = readState();
    ReviewPlanState state = co_await std::move(reading);
    const QSet<QString> keys = keysOf(words);
    if (keys.isEmpty()) {
        co_return state;
    }
    Json planWords = listOfMaps(jsonValueAt(state.reviewData, "wrong_words"));
    QSet<QString> present = entryKeysOf(planWords);
    bool changed = false;
    Json kept = Json::array();
    for (Json& entry : listOfMaps(jsonValueAt(state.reviewData, "filter_wrong_words"))) {
        const QString key = lowerTrimmed(wordText(entry));
        if (!keys.contains(key)) {
            kept.push_back(std::move(entry));
            continue;
        }
        // The removed entry goes even when the plan already holds the word; then it is dropped
        // without a second plan word.
        changed = true;
        if (!key.isEmpty() && !present.contains(key)) {
            present.insert(key);
            // These two fields describe a removal and have no place on a plan word.
            entry.erase("removed_time");
            entry.erase("suppressed_until");
            planWords.push_back(std::move(entry));
        }
    }
    if (changed) {
        QCoro::Task<> saving = savePlanWords(state, std::move(planWords), std::move(kept));
        co_await std::move(saving);
    }
    co_return state;
}

QCoro::Task<ReviewPlanState> ReviewPlanService::addWordsToPlan(QList<WordData> words) {
    return exclusively(&ReviewPlanService::addExclusive, std::move(words));
}

// Puts words into the plan by hand, with a plan that starts now. Of inputs with the same key the
// first is used, and words the plan already holds keep their running plan. Asking for a removed
// word also lifts its removal.
QCoro::Task<ReviewPlanState> ReviewPlanService::addExclusive(QList<WordData> words) const {
    QList<WordData> unique;
    QSet<QString> inputKeys;
    for (const WordData& word : words) {
        const QString key = lowerTrimmed(word.word);
        if (key.isEmpty() || inputKeys.contains(key)) {
            continue;
        }
        inputKeys.insert(key);
        unique.append(word);
    }
    // Refreshes first, so that ended plans are gone and fresh mistakes are in before the check for
    // words already present. It runs, and saves what it changed, even when no usable word was
    // given.
    QCoro::Task<ReviewPlanState> refreshing = loadAndRefreshExclusive(true);
    ReviewPlanState state = co_await std::move(refreshing);
    if (unique.isEmpty()) {
        co_return state;
    }
    bool changed = false;
    Json kept = Json::array();
    for (Json& entry : listOfMaps(jsonValueAt(state.reviewData, "filter_wrong_words"))) {
        if (inputKeys.contains(lowerTrimmed(wordText(entry)))) {
            changed = true;
        } else {
            kept.push_back(std::move(entry));
        }
    }
    Json planWords = listOfMaps(jsonValueAt(state.reviewData, "wrong_words"));
    QSet<QString> present = entryKeysOf(planWords);
    const qint64 now = nowSecond();
    const QString addedAt = localRecordTime(now);
    for (const WordData& word : unique) {
        const QString key = lowerTrimmed(word.word);
        if (present.contains(key)) {
            continue;
        }
        present.insert(key);
        // A word without an id is named by its own text, so its history entry has an id too.
        const QString id = jsIsBlank(word.id) ? word.word : word.id;
        Json history = Json::array();
        // The empty value counts as a wrong answer, which matches the counts of 1 wrong in 1
        // below. Once the practice data holds answers for the same text, a refresh puts those in
        // its place.
        history.push_back(historyEntry(id.toStdString(), now, std::string()));
        Json record = Json::object();
        record["word"] = word.word.toStdString();
        record["phonetic"] = word.phonetic.toStdString();
        record["audio_src"] = word.audioSrc.toStdString();
        record["trans_str"] = word.transStr.toStdString();
        record["correct_rate"] = 0;
        record["history_count"] = 1;
        record["wrong_count"] = 1;
        record["id"] = id.toStdString();
        record["plan_start_time"] = now;
        record["plan_end_time"] = now + kPlanSeconds;
        record["last_time"] = now;
        record["last_error_time"] = now;
        // Here a local date-time text, while scanned plan words carry their start second as text.
        // A reader of "time" has to take both, as parseTimestampSecond does.
        record["time"] = addedAt.toStdString();
        record["input_history"] = std::move(history);
        record["input_value"] = "";
        record["review_days"] = createReviewDays(now);
        planWords.push_back(std::move(record));
        changed = true;
    }
    if (changed) {
        QCoro::Task<> saving = savePlanWords(state, std::move(planWords), std::move(kept));
        co_await std::move(saving);
    }
    co_return state;
}

QCoro::Task<ReviewPlanState> ReviewPlanService::deletePlans(QStringList ids) {
    return exclusively(&ReviewPlanService::deleteExclusive, std::move(ids));
}

// Takes day keys. Past days lose their section, and since createReviewPlans makes none for past
// days they stay away. The plan words themselves are not touched.
QCoro::Task<ReviewPlanState> ReviewPlanService::deleteExclusive(QStringList ids) const {
    QCoro::Task<ReviewPlanState> reading = readState();
    ReviewPlanState state = co_await std::move(reading);
    // Checked on the shared data before edit() is called, so a request with nothing to do makes no
    // change to the state.
    if (!reviewChapter(*state.reviewCorpus) || ids.isEmpty()) {
        co_return state;
    }
    Json* chapter = reviewChapter(state.reviewCorpus.edit());
    const QSet<QString> wanted(ids.begin(), ids.end());
    const qint64 today = intOfText(todayKey());
    bool matched = false;
    Json sections = Json::array();
    // Iterates over a copy, so the chapter can take the new section list afterwards.
    for (const Json& section : listOfMaps(jsonValueAt(*chapter, "chapter_data"))) {
        const QString id = jsonString(jsonValueAt(section, "id"));
        if (!wanted.contains(id)) {
            sections.push_back(section);
            continue;
        }
        matched = true;
        // Today's and later days only lose their words: the plan still holds those days.
        if (intOfText(id) >= today) {
            Json emptied = createReviewTestData(id);
            // The emptied section keeps its planned number, as the words will be filled in again
            // from the plan.
            emptied["words_number"] = jsonValueAt(section, "words_number");
            sections.push_back(std::move(emptied));
        }
    }
    // Ids that match no section leave the stored chapter alone and cause no save.
    if (matched) {
        (*chapter)["chapter_words_number"] = sumOfWordsNumber(sections);
        (*chapter)["chapter_data"] = std::move(sections);
        QCoro::Task<> saving = saveState(state, true);
        co_await std::move(saving);
    }
    co_return state;
}

QCoro::Task<std::optional<ReviewPreparedPlan>> ReviewPlanService::preparePlanForDictation(
    QString dayId) {
    return exclusively(&ReviewPlanService::prepareExclusive, std::move(dayId));
}

// Refreshes, then completes the word list of one day so that it can be practised. Gives nothing
// when there is no review chapter or no section for that day; otherwise the state, the section's
// position in the chapter and the number of its words.
QCoro::Task<std::optional<ReviewPreparedPlan>> ReviewPlanService::prepareExclusive(
    QString dayId) const {
    QCoro::Task<ReviewPlanState> refreshing = loadAndRefreshExclusive(true);
    ReviewPlanState state = co_await std::move(refreshing);
    if (!reviewChapter(*state.reviewCorpus)) {
        co_return std::nullopt;
    }
    // Shares the fields: the state's change below is made on its own copy.
    const ReviewPlanState before = state;
    Json* chapter = reviewChapter(state.reviewCorpus.edit());
    Json& sections = (*chapter)["chapter_data"];
    if (!sections.is_array()) {
        co_return std::nullopt;
    }
    int dayIndex = -1;
    for (int i = 0; i < static_cast<int>(sections.size()); ++i) {
        if (sections[i].is_object() && jsonString(jsonValueAt(sections[i], "id")) == dayId) {
            dayIndex = i;
            break;
        }
    }
    if (dayIndex < 0) {
        co_return std::nullopt;
    }
    const Json planWords = listOfMaps(jsonValueAt(state.reviewData, "wrong_words"));
    QSet<QString> byWord;
    for (const Json& word : planWords) {
        byWord.insert(wordText(word));
    }
    Json& section = sections[dayIndex];
    Json list = Json::array();
    QSet<QString> listed;
    // Stored words come first, in their order and with their answers, as long as the plan still
    // holds them.
    for (const Json& word : listOfMaps(jsonValueAt(section, "words_data"))) {
        if (byWord.contains(wordText(word))) {
            listed.insert(wordText(word));
            list.push_back(word);
        }
    }
    // Then the plan words due on this day that the section lacks. For a section made without words
    // this is where its whole list comes from.
    for (const Json& word : planWords) {
        const Json& days = jsonValueAt(word, "review_days");
        if (days.is_object() && days.contains(dayId.toStdString()) &&
            !listed.contains(wordText(word))) {
            listed.insert(wordText(word));
            list.push_back(wrongWordToPracticeWord(word));
        }
    }
    const int count = static_cast<int>(list.size());
    // Counts answers kept from an earlier sitting, so a half-finished day starts with its rate so
    // far.
    const int correct = static_cast<int>(std::count_if(
        list.begin(), list.end(), [](const Json& word) { return isTrue(jsonValueAt(word, "correct")); }));
    section["words_data"] = std::move(list);
    section["words_number"] = count;
    if (count == 0) {
        section["correct_rate"] = 0;
    } else {
        // The rate is a percentage as text: 2 correct of 3 hands about 66.67 to twoDecimalText. An
        // empty day gets the number 0 above, which also avoids dividing by zero.
        section["correct_rate"] = twoDecimalText(static_cast<double>(correct) / count * 100).toStdString();
    }
    (*chapter)["chapter_words_number"] = sumOfWordsNumber(sections);
    // The refresh has already saved its own changes, so a second save follows only when completing
    // the section changed something more.
    if (!sameReviewState(state, before)) {
        QCoro::Task<> saving = saveState(state, true);
        co_await std::move(saving);
    }
    co_return ReviewPreparedPlan{state, dayIndex, count};
}

}  // namespace corvanta
