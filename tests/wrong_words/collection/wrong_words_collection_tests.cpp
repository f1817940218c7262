/*
 * Checks how wrong words are gathered from a learner's practice data, then filtered, sorted and
 * cached. The collection reads the review index first and the books after it, keeps the first
 * occurrence of each word, and leaves out the ones the learner removed. Later tests feed hand-made
 * word lists to the filter and compare the resulting order, including ties. The cache tests hand
 * in shared maps and watch through weak pointers which revision stays alive, because collected
 * words may point into the map they came from. The cache is shared by the process, so those tests
 * clear it before and after.
 */
#include "services/practice_data/practice_data_storage.h"
#include "services/wrong_words/wrong_words_page_data_service.h"

#include "eventually.h"
#include "practice_account_fixture.h"
#include "practice_json.h"
#include "task_outcome.h"

#include <QDateTime>

#include <functional>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;
using testing_json::j;

// Handed to the collection and the filter as the current time in seconds, so results do not depend
// on the clock.
constexpr qint64 kNow = 1'700'000'000;

// A practice-data map with one book "book" of one section holding `words`.
Json bookWith(const Json& words, const std::string& name = "book") {
    // The nesting is book, list of sections, "chapter_data", "words_data". Callers that need a
    // second book take the "book" value out of a fresh map and store it under another key.
    Json data = Json::object();
    data[name] = j(R"([{"chapter_data":[{"words_data":[]}]}])");
    data[name][0]["chapter_data"][0]["words_data"] = words;
    return data;
}

// Keeps the page's order, so comparisons with it also check sorting.
QStringList wordsOf(const WrongWordsPageData& page) {
    QStringList words;
    for (const WordData& word : page.words) {
        words.append(word.word);
    }
    return words;
}

// --- inclusion ---

struct InclusionCase {
    const char* name;
    const char* word;
    // Decides where the word is placed, because the index and the books treat a word without
    // answers differently.
    bool inReviewIndex;
    bool included;
};

class InclusionTest : public ::testing::TestWithParam<InclusionCase> {};

// Answers come first: if there is a usable history, it alone decides and "correct" is ignored.
// Without one, a word in the index counts unless it is marked correct, while a word in a book also
// needs some sign of practice.
TEST_P(InclusionTest, decidesByHistoryFirstThenPractice) {
    const InclusionCase& c = GetParam();
    // Each case fills one of the two places and leaves the other out, so the result cannot come
    // from the wrong one.
    Json data = Json::object();
    if (c.inReviewIndex) {
        data["review_data"] = Json::object();
        data["review_data"]["wrong_words"] = testing_json::listOf(j(c.word));
    } else {
        data = bookWith(testing_json::listOf(j(c.word)));
    }
    const WrongWordsPageData page = collectAllWrongWordsSynchronously(data, kNow);
    EXPECT_EQ(page.words.size(), c.included ? 1 : 0);
}

// The answer "b" for "a" makes the word wrong even with "correct" true. A history of 7 is no list
// and drops the word in spite of "practiced", whereas [3] is a list without answers, so the word
// is judged by its other fields. Blank text is no sign of practice, and a word that is blank after
// trimming has no key and is never listed.
INSTANTIATE_TEST_SUITE_P(
    Collection, InclusionTest,
    ::testing::Values(
        InclusionCase{"onlyCorrectHistoryIsNotWrong",
                      R"({"word":"a","correct":false,"input_history":[{"t":1,"v":"a"}]})", false,
                      false},
        InclusionCase{"wrongHistoryIsWrongEvenWhenMarkedCorrect",
                      R"({"word":"a","correct":true,"input_history":[{"t":1,"v":"b"}]})", false,
                      true},
        InclusionCase{"unansweredInBook", R"({"word":"a","correct":false})", false, false},
        InclusionCase{"unansweredInReviewIndex", R"({"word":"a","correct":false})", true, true},
        InclusionCase{"practicedInBook", R"({"word":"a","practiced":"yes"})", false, true},
        InclusionCase{"typedInBook", R"({"word":"a","input_value":" x "})", false, true},
        InclusionCase{"timeInBook", R"({"word":"a","time":"2024-01-02"})", false, true},
        InclusionCase{"blankTimeInBook", R"({"word":"a","time":"  "})", false, false},
        // "on" is no truth word of the shared reader.
        InclusionCase{"practicedOnIsNotTrue", R"({"word":"a","practiced":"on"})", false, false},
        InclusionCase{"correctWordInIndex", R"({"word":"a","correct":1})", true, false},
        InclusionCase{"emptyKey", R"({"word":"  ","practiced":true})", false, false},
        InclusionCase{"badHistoryIsSkipped", R"({"word":"a","practiced":true,"input_history":7})",
                      false, false},
        // An answer is right when its text matches, trimmed and lower-cased, or "r" says so.
        InclusionCase{"answerMatchesTrimmedAndLowerCased",
                      R"({"word":" Ab ","input_history":[{"t":1,"v":"aB "}]})", false, false},
        InclusionCase{"resultTrueMakesAnotherTextRight",
                      R"({"word":"a","input_history":[{"t":1,"v":"b","r":true}]})", false, false},
        InclusionCase{"nullResultIsNoResult",
                      R"({"word":"a","correct":true,"input_history":[{"t":1,"v":"b","r":null}]})",
                      false, true},
        // Entries that are no maps are no answers, yet the list shows the word was practised.
        InclusionCase{"historyOfNoMapsStillShowsPractice", R"({"word":"a","input_history":[3]})",
                      false, true},
        InclusionCase{"historyOfNoMapsOnACorrectWord",
                      R"({"word":"a","correct":true,"input_history":[3]})", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Collection, firstOccurrenceWinsAndLaterOnesLendRealAudio) {
    // GIVEN a word in the review index without audio, then in two books with the marker clip and
    // with real audio
    Json data = bookWith(j(R"([
        {"word":"Cat","practiced":true,"audio_src":"/x/audio_of_new_test.mp3","trans_str":"first"},
        {"word":"dog","practiced":true,"audio_src":"dog.mp3"}])"));
    data["later"] = bookWith(j(R"([{"word":"cat ","correct":true,"audio_src":"cat.mp3",
                                     "trans_str":"later"}])"))["book"];
    // Added last but read first: the index entry is the one that is kept. "Cat", "cat " and "CAT"
    // all share one key, since case and outer blanks do not count.
    data["review_data"] = j(R"({"wrong_words":[{"word":"CAT","trans_str":"index"}]})");
    const WrongWordsPageData page = collectAllWrongWordsSynchronously(data, kNow);
    // THEN the index entry is kept, and the later correct occurrence still lends its audio
    ASSERT_EQ(wordsOf(page), (QStringList{"CAT", "dog"}));
    EXPECT_EQ(page.words[0].transStr, "index");
    // The index entry has no audio, and the clip in the first book is the section marker, which is
    // not lent. The search goes on to "cat.mp3", although that occurrence is marked correct and
    // would not be listed itself.
    EXPECT_EQ(page.words[0].audioSrc, "cat.mp3");
    // The position within its own section, not within the page.
    EXPECT_EQ(page.words[1].originalIndex, 1);
}

TEST(Collection, overSharedDataGivesTheCopiedWordsAndKeepsTheDataAlive) {
    // GIVEN answered words in a book, in a section stored as text and in the review index
    Json data = bookWith(j(R"([
        {"word":"cat","trans_str":"a","input_history":[{"t":5,"v":"kat","p":"x"},
                                                       {"t":6,"v":"cat","p":"y","r":true}]},
        {"word":"dog","practiced":true,"audio_src":"/x/audio_of_new_test.mp3"}])"));
    data["text"] = bookWith(j(R"([])"))["book"];
    // Here the words are JSON text, not a list. They have to be parsed first, so these words
    // cannot point into the shared map as the ones of the first book do.
    data["text"][0]["chapter_data"][0]["words_data"] =
        R"([{"word":"Dog","correct":false,"audio_src":"dog.mp3"},
            {"word":"owl","input_history":[{"t":7,"v":"ow","r":null}]}])";
    auto shared = std::make_shared<const Json>(data);
    // The overload that takes a plain map serves as the reference; the shared one must give equal
    // words.
    const WrongWordsPageData copied = collectAllWrongWordsSynchronously(data, kNow);
    WrongWordsPageData page = collectAllWrongWordsSynchronously(shared, kNow);
    // THEN a book word reads its map in place
    ASSERT_EQ(wordsOf(page), (QStringList{"cat", "dog", "owl"}));
    // Compares addresses, not contents: the word refers to the entry inside the map, with no copy
    // made.
    EXPECT_EQ(&page.words[0].source(), &(*shared)["book"][0]["chapter_data"][0]["words_data"][0]);
    // AND with the data given up, every word and answer still reads what the copy reads
    shared.reset();
    // The local map is emptied as well, so nothing but the page can still hold the data. If the
    // page did not share ownership, the reads below would touch freed memory.
    data = Json::object();
    ASSERT_EQ(page.words.size(), copied.words.size());
    for (qsizetype i = 0; i < page.words.size(); ++i) {
        const WordData& word = page.words[i];
        EXPECT_EQ(jsonDump(word.toJson()), jsonDump(copied.words[i].toJson()));
        EXPECT_EQ(jsonDump(word.source()), jsonDump(copied.words[i].source()));
        EXPECT_EQ(word.audioSrc, copied.words[i].audioSrc);
        // "cat" has "r" true, "kat" has no "r" and "ow" has a null one. A null result therefore
        // counts as none, also when the entry is read in place.
        for (const InputHistory& entry : word.inputHistory) {
            EXPECT_EQ(entry.hasExplicitResult(), entry.value == "cat");
        }
    }
}

TEST(Collection, removedWordsStayHiddenUntilTheirSuppressionEnded) {
    Json data = bookWith(j(R"([{"word":"zero","practiced":true},{"word":"past","practiced":true},
                               {"word":"now","practiced":true},{"word":"text","practiced":true}])"));
    data["review_data"] = Json::object();
    // An end of 0 means hidden for good, and so does text that is no number. "past" ended one
    // second ago and is listed again, while "now" ends in this very second and stays hidden. Times
    // may be numbers or numeric text, and words match without regard to case.
    data["review_data"]["filter_wrong_words"] =
        Json::array({Json{{"word", "Zero"}, {"suppressed_until", 0}},
                     Json{{"word", "past"}, {"suppressed_until", kNow - 1}},
                     Json{{"word", "now"}, {"suppressed_until", std::to_string(kNow)}},
                     Json{{"word", "text"}, {"suppressed_until", "soon"}}});
    const WrongWordsPageData page = collectAllWrongWordsSynchronously(data, kNow);
    EXPECT_EQ(wordsOf(page), QStringList{"past"});
    // The three that are still hidden; the entry whose time has run out is not among them.
    EXPECT_EQ(page.removedWords.size(), 3);
}

struct IndexCase {
    const char* name;
    const char* review;
    bool present;
};

class ReviewIndexTest : public ::testing::TestWithParam<IndexCase> {};

// An index that is present is read assuming every entry wrong; the books are scanned either way.
TEST_P(ReviewIndexTest, presenceDecidesWhetherIndexEntriesCount) {
    // The book's word is there in every case, so the test sees that a damaged or missing index
    // does not stop the book scan.
    Json data = bookWith(j(R"([{"word":"book","practiced":true}])"));
    data["review_data"] = j(GetParam().review);
    const WrongWordsPageData page = collectAllWrongWordsSynchronously(data, kNow);
    EXPECT_TRUE(page.hasLoadedWordPayload);
    const bool indexWordListed = wordsOf(page).contains("idx");
    // A present index can still be without words: "badText" is marked present, but its text does
    // not parse and holds no "idx".
    EXPECT_EQ(indexWordListed, GetParam().present && QString(GetParam().review).contains("idx"));
    EXPECT_TRUE(wordsOf(page).contains("book"));
}

// The list may also arrive as JSON text. An empty one counts as present when a word count or a
// timestamp goes with it, and a map in place of the list is no index at all.
INSTANTIATE_TEST_SUITE_P(
    Collection, ReviewIndexTest,
    ::testing::Values(IndexCase{"list", R"({"wrong_words":[{"word":"idx"}]})", true},
                      IndexCase{"jsonText", R"({"wrong_words":"[{\"word\":\"idx\"}]"})", true},
                      IndexCase{"emptyWithCount", R"({"wrong_words":[],"words_number":0})", true},
                      IndexCase{"emptyWithoutCount", R"({"wrong_words":[]})", false},
                      IndexCase{"badText", R"({"wrong_words":"{","timestamp":"1"})", true},
                      IndexCase{"mapIsNoIndex", R"({"wrong_words":{"word":"idx"}})", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Collection, reservedKeysAndPersonalVocabularyAreNoBooks) {
    Json data = Json::object();
    // The keys come from the service, so a newly reserved key is tested without a change here.
    // Each holds a complete book, which would be listed if the key were scanned.
    for (const QString& key : wrongWordReservedPracticeDataKeys()) {
        data[key.toStdString()] = bookWith(j(R"([{"word":"reserved","practiced":true}])"))["book"];
    }
    data["personal_corpus"] = bookWith(j(R"([{"word":"Mine","practiced":true}])"))["book"];
    data["learning_statistics"] = j(R"({"x":1})");
    const WrongWordsPageData page = collectAllWrongWordsSynchronously(data, kNow);
    EXPECT_TRUE(page.words.isEmpty());
    // Personal words supply lower-cased keys for the filter and are not listed as wrong words,
    // even when they were practised.
    EXPECT_EQ(page.personalWordKeys, QSet<QString>{"mine"});
    EXPECT_TRUE(page.personalVocabularyReady);
    // Neither a book nor an index was found, so an empty page can be told apart from one whose
    // words are all right.
    EXPECT_FALSE(page.hasLoadedWordPayload);
    // Bad data everywhere never fails.
    EXPECT_TRUE(collectAllWrongWordsSynchronously(j(R"([1,2])"), kNow).words.isEmpty());
    // Text that does not parse, and lists with entries of the wrong type, are passed over instead
    // of throwing.
    EXPECT_TRUE(
        collectAllWrongWordsSynchronously(j(R"({"b":"[", "c":[1,"x",{"chapter_data":5}]})"), kNow)
            .words.isEmpty());
}

// --- query entries and filter ---

TEST(QueryEntry, latestReadsHistoryThenIsoOrIntegerTime) {
    const auto latest = [](const char* json) {
        return wrongWordLatestTimestamp(WordData::fromJson(j(json)));
    };
    EXPECT_EQ(
        latest(R"({"word":"a","time":"x","input_history":[{"t":5,"v":"b"},{"t":9,"v":"b"}]})"), 9);
    EXPECT_EQ(latest(R"({"word":"a","time":"1700000000"})"), 1700000000);
    // Thirteen digits are taken as milliseconds: 1700000000123 / 1000 gives 1700000000.
    EXPECT_EQ(latest(R"({"word":"a","time":"1700000000123"})"), 1700000000);
    EXPECT_EQ(latest(R"({"word":"a","time":"2024-01-02T03:04:05Z"})"), 1704164645);
    // A double blank between date and time is accepted, and an offset of +00:00 means the same as
    // Z.
    EXPECT_EQ(latest(R"({"word":"a","time":"2024-01-02  03:04:05+00:00"})"), 1704164645);
    EXPECT_EQ(latest(R"({"word":"a","time":"yesterday"})"), 0);
    // Without a history a word still counts as one mistake, which matters when lists are sorted or
    // filtered by count.
    EXPECT_EQ(wrongWordMistakeCount(WordData::fromJson(j(R"({"word":"a"})"))), 1);
    // "b" and "c" differ from the word, "a" is right, so 2 of the 3 answers count.
    EXPECT_EQ(wrongWordMistakeCount(WordData::fromJson(
                  j(R"({"word":"a","input_history":[{"v":"b"},{"v":"a"},{"v":"c"}]})"))),
              2);
}

class FilterTest : public ::testing::Test {
protected:
    // Builds new words on every call, so no run sees changes from another. The first three are
    // wrong words with different languages and times; "right" is correct and shows up when a whole
    // section is asked for.
    QList<WordData> words() const {
        QList<WordData> list;
        const Json rows = j(R"([
          {"word":"apple","trans_str":"Fruit","input_history":[{"t":1699990000,"v":"aple"},{"t":1699000000,"v":"appel"}],
           "audio_src":"/brimwell/audios/en-US/v/apple.mp3"},
          {"word":"Zug","trans_str":"train","input_value":"Zuk","time":"1690000000",
           "audio_src":"/audios/de-DE/v/zug.mp3"},
          {"word":"bonjour","input_history":[{"t":1699999000,"v":"bonjur"}],"audio_src":"x/fr-fr/b.mp3"},
          {"word":"right","correct":true}])");
        for (qsizetype i = 0; i < static_cast<qsizetype>(rows.size()); ++i) {
            list.append(WordData::fromJson(rows[i], i));
        }
        return list;
    }

    // The default filter with the test's changes.
    QStringList run(const std::function<void(WrongWordFilter&)>& change = {},
                    const QSet<QString>& personal = {}) const {
        WrongWordFilter filter;
        // Calling an empty std::function would throw, and an empty one means the default filter.
        if (change) {
            change(filter);
        }
        QStringList out;
        for (const WordData& word : filterWrongWords(words(), personal, true, filter, kNow)) {
            out.append(word.word);
        }
        return out;
    }
};

TEST_F(FilterTest, matchesQueryLanguageRecencyRepeatsAndPersonalKeys) {
    // The query ignores case and also looks in the translation, since "fruit" is not part of the
    // word itself.
    EXPECT_EQ(run([](WrongWordFilter& f) { f.query = "fruit"; }), QStringList{"apple"});
    // Here the match is the learner's typed answer "Zuk"; neither word nor translation contains
    // it.
    EXPECT_EQ(run([](WrongWordFilter& f) { f.query = "zuk"; }), QStringList{"Zug"});
    EXPECT_EQ(run([](WrongWordFilter& f) {
                  f.selectedLanguageCodes = {"german", "french"};
              }),
              (QStringList{"bonjour", "Zug"}));
    // The limit is 1,700,000,000 - 30 × 86,400 = 1,697,408,000, so "Zug" at 1,690,000,000 is too
    // old.
    EXPECT_EQ(run([](WrongWordFilter& f) { f.recent30Days = true; }),
              (QStringList{"bonjour", "apple"}));
    // Repeated means more than one mistake. "apple" has two wrong answers and the others one each.
    EXPECT_EQ(run([](WrongWordFilter& f) { f.repeated = true; }), QStringList{"apple"});
    // The key set names the words already in the personal wordbook, so "apple" goes.
    EXPECT_EQ(run([](WrongWordFilter& f) { f.notInWordbook = true; }, {"apple"}),
              (QStringList{"bonjour", "Zug"}));
}

TEST_F(FilterTest, sortsByKeyAndDirectionWithIndexTiesForSectionLists) {
    // By default the latest answer comes first: 1,699,999,000, then 1,699,990,000, then
    // 1,690,000,000.
    EXPECT_EQ(run(), (QStringList{"bonjour", "apple", "Zug"}));
    EXPECT_EQ(run([](WrongWordFilter& f) {
                  f.sort = "alphabetic";
                  f.ascending = true;
              }),
              (QStringList{"apple", "bonjour", "Zug"}));
    EXPECT_EQ(run([](WrongWordFilter& f) {
                  f.sort = "mistakes";
                  f.ascending = false;
              }).first(),
              "apple");
    // Every word of a section, correct ones included; equal mistake counts keep word order.
    EXPECT_EQ(run([](WrongWordFilter& f) {
                  f.sort = "mistakes";
                  f.ascending = false;
                  f.includeAllWords = true;
              }),
              (QStringList{"apple", "Zug", "bonjour", "right"}));
}

TEST_F(FilterTest, aRunOverAnotherListOfTheSameSizeReadsThatList) {
    // GIVEN a list filtered once, and a copy of it with one translation changed
    const QList<WordData> first = words();
    // Runs the same filter over whichever list it gets, so differences in the results come from
    // the lists alone.
    const auto byQuery = [](const QList<WordData>& list, const char* query) {
        WrongWordFilter filter;
        filter.query = QString::fromUtf8(query);
        QStringList out;
        for (const WordData& word : filterWrongWords(list, {}, true, filter, kNow)) {
            out.append(word.word);
        }
        return out;
    };
    // Comes before the copy, so that anything remembered from this run would be there to answer
    // wrongly for the second list.
    ASSERT_EQ(byQuery(first, "fruit"), QStringList{"apple"});
    QList<WordData> second = first;
    // The copy keeps size, words and order; one translation is all that tells the two lists apart.
    // Changing it does not touch the first list.
    second[0].transStr = QStringLiteral("Vegetable");
    // THEN each run reads the words of its own list
    EXPECT_EQ(byQuery(second, "fruit"), QStringList{});
    EXPECT_EQ(byQuery(second, "vegetable"), QStringList{"apple"});
    // Goes back to the first list after the second was read, which must not have replaced its
    // values for good.
    EXPECT_EQ(byQuery(first, "fruit"), QStringList{"apple"});
}

// Ties in every sort key, and original indexes that run against the list's order: what each sort
// and direction keeps where values are equal.
TEST(FilterOrder, equalValuesKeepListOrderOrTheirOriginalIndexInBothDirections) {
    // GIVEN one list (its orders worked out once, read by every case): place, original index,
    // latest answer and mistakes
    //   0 "b" 3 100 1 | 1 "a" 2 300 2 | 2 "c" 1 100 1 | 3 "A" 0 200 1 | 4 "d" 4 correct
    const Json rows = j(R"([
      {"word":"b","input_history":[{"t":100,"v":"x"}]},
      {"word":"a","input_history":[{"t":300,"v":"x"},{"t":250,"v":"y"}]},
      {"word":"c","input_history":[{"t":100,"v":"x"}]},
      {"word":"A","time":"200"},
      {"word":"d","correct":true}])");
    // Runs against the list's order, so a tie settled by place gives a different result from one
    // settled by original index.
    const qint64 originalIndexes[] = {3, 2, 1, 0, 4};
    QList<WordData> list;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        list.append(WordData::fromJson(rows[i], originalIndexes[i]));
    }
    struct Case {
        const char* sort;
        bool ascending;
        bool includeAllWords;
        const char* query;
        bool repeated;
        const char* expected;  // the words, space-separated
    };
    // Take the tie between "b" and "c" at time 100. A plain list keeps them as "b c" in both
    // directions, because "b" stands first; a section list puts "c" (index 1) before "b" (index
    // 3), also in both. Reversing an ascending result would therefore be wrong. In section lists
    // "d" has no answers, so its time is 0 but its mistake count is 1.
    const Case cases[] = {
        // Equal values in the list's order, whichever the direction.
        {"latest", false, false, "", false, "a A b c"},
        {"latest", true, false, "", false, "b c A a"},
        {"alphabetic", true, false, "", false, "a A b c"},
        {"alphabetic", false, false, "", false, "c b a A"},
        {"mistakes", false, false, "", false, "a b c A"},
        {"mistakes", true, false, "", false, "b c A a"},
        // A section's words: equal values by original index.
        {"latest", false, true, "", false, "a A c b d"},
        {"latest", true, true, "", false, "d c b A a"},
        {"alphabetic", true, true, "", false, "A a b c d"},
        {"alphabetic", false, true, "", false, "d c b A a"},
        {"mistakes", false, true, "", false, "a A c b d"},
        {"mistakes", true, true, "", false, "A c b d a"},
        // What a filter keeps, in the same order.
        {"alphabetic", false, true, "a", false, "A a"},
        {"latest", true, false, "c", false, "c"},
        {"mistakes", true, false, "", true, "a"},
        {"latest", false, false, "zz", false, ""},
    };
    for (const Case& c : cases) {
        WrongWordFilter filter;
        filter.sort = QString::fromLatin1(c.sort);
        filter.ascending = c.ascending;
        filter.includeAllWords = c.includeAllWords;
        filter.query = QString::fromLatin1(c.query);
        filter.repeated = c.repeated;
        QStringList byPosition;
        // Positions are places in the list, not original indexes, so they can be used with at().
        // Both functions must agree on choice and order.
        for (const qsizetype at : filterWrongWordPositions(list, {}, true, filter, kNow)) {
            byPosition.append(list.at(at).word);
        }
        QStringList byWord;
        for (const WordData& word : filterWrongWords(list, {}, true, filter, kNow)) {
            byWord.append(word.word);
        }
        // Names the failing case by its sort, direction and query.
        const std::string name = std::string(c.sort) + (c.ascending ? " up" : " down") +
                                 (c.includeAllWords ? " all" : "") + " '" + c.query + "'";
        EXPECT_EQ(byPosition.join(QLatin1Char(' ')), QLatin1String(c.expected)) << name;
        EXPECT_EQ(byWord.join(QLatin1Char(' ')), QLatin1String(c.expected)) << name;
    }
}

// --- language and marker tables ---

struct LanguageCase {
    const char* source;
    const char* language;
};

class LanguageTest : public ::testing::TestWithParam<LanguageCase> {};

// The first table row that matches decides, so the order of rows is part of the result, and a
// source that matches no row is taken as English.
TEST_P(LanguageTest, detectsByTableThenFallback) {
    EXPECT_EQ(detectWrongWordLanguageCode(GetParam().source), GetParam().language)
        << GetParam().source;
}

// Case and outer blanks do not matter, and a tag may be a full locale or a bare folder such as
// "no" or "sv". "prompt-" also ends in "pt-", like "script-", and must not lead to Portuguese. An
// unknown tag such as "xx-yy" falls back to English.
INSTANTIATE_TEST_SUITE_P(
    Collection, LanguageTest,
    ::testing::Values(LanguageCase{"", "english"}, LanguageCase{"  FI-FI/x.mp3", "finnish"},
                      LanguageCase{"/audios/ja-JP/v/a.mp3", "japanese"},
                      LanguageCase{"/audios/pt-BR/pt-BR-Standard-A/a.mp3", "portuguese"},
                      LanguageCase{"https://h/pt-pt.mp3", "portuguese"},
                      // "script-" holds "pt-" but is no tag; the later row decides.
                      LanguageCase{"/audios/script-da/da-dk/a.mp3", "danish"},
                      LanguageCase{"/prompt-vi/vi-vn.mp3", "vietnamese"},
                      LanguageCase{"/voices/no/a.mp3", "norwegian"},
                      LanguageCase{"/x/sv/a.mp3", "swedish"},
                      LanguageCase{"/x/xx-yy/a.mp3", "english"},
                      LanguageCase{"/x/zh-tw/a.mp3", "chinese"},
                      LanguageCase{"word.mp3", "english"},
                      // The audio host's own prefix sits in the english row.
                      LanguageCase{"brimwell/audios/de-DE/v/a.mp3", "english"}));

struct MarkerCase {
    const char* source;
    bool marker;
};

class MarkerTest : public ::testing::TestWithParam<MarkerCase> {};

// The marker clip is no recording of a word. That is why the collection does not lend it to other
// occurrences.
TEST_P(MarkerTest, recognisesTheSectionMarkerByFileName) {
    EXPECT_EQ(isWrongWordSectionMarkerAudioSource(GetParam().source), GetParam().marker)
        << GetParam().source;
}

// Only the last part of the path counts, after percent-decoding and without the query. Blanks,
// underscores and hyphens, alone or in runs, separate the words. The extension may be missing, or
// one of mp3, wav and m4a in any case, but flac is not accepted, and the words must match exactly.
INSTANTIATE_TEST_SUITE_P(
    Collection, MarkerTest,
    ::testing::Values(MarkerCase{"/audios/en-US/en-US-Standard-C/audio of new test.mp3", true},
                      MarkerCase{"https://h/a/Audio_Of_New_Test.WAV?x=1", true},
                      MarkerCase{"https://h/a/audio%20of%20new%20test.mp3", true},
                      MarkerCase{"audio--of__new   test", true},
                      MarkerCase{" audio of new test.m4a ", true},
                      MarkerCase{"audio of new test.flac", false},
                      MarkerCase{"audio of new test.mp3/other.mp3", false}, MarkerCase{"", false},
                      MarkerCase{"audio of a new test.mp3", false}));

// --- cache ---

class PageDataCacheTest : public ::testing::Test {
protected:
    // The cache outlives a test, so entries left by earlier tests must go first.
    void SetUp() override { invalidateWrongWordsPageDataCache(); }
    void TearDown() override { invalidateWrongWordsPageDataCache(); }

    // Makes a new object on every call, so two maps can share a timestamp without being the same
    // map. A null timestamp leaves the key out.
    static std::shared_ptr<const Json> map(const char* timestamp, const char* word) {
        Json data = bookWith(testing_json::listOf(Json{{"word", word}, {"practiced", true}}));
        if (timestamp) {
            data["timestamp"] = timestamp;
        }
        return std::make_shared<const Json>(std::move(data));
    }

    static QStringList load(std::shared_ptr<const Json> data) {
        // The pointer is moved on, so this helper keeps no owner of its own; the lifetime tests
        // below depend on that.
        const auto out = awaitOutcome(loadWrongWordsPageData(std::move(data)));
        // A failed load gives a marker entry, because an empty list would look like a page without
        // wrong words.
        return out.value ? wordsOf(*out.value) : QStringList{"<failed>"};
    }
};

TEST_F(PageDataCacheTest, servesBySameTimestampOrSameMapObject) {
    EXPECT_EQ(load(map("1", "a")), QStringList{"a"});
    // Same timestamp, other content: served from the cache.
    EXPECT_EQ(load(map(" 1 ", "b")), QStringList{"a"});
    // The count is answered from the same cache entry by timestamp.
    EXPECT_EQ(countAllWrongWordsFromStoredData(map("1", "b")), 1);
    // A new timestamp is a miss, and the result takes the place of the older entry.
    EXPECT_EQ(load(map("2", "b")), QStringList{"b"});

    // Without a timestamp the identity of the map object is the key, so this one is kept in a
    // variable and loaded twice.
    const auto untimed = map(nullptr, "c");
    EXPECT_EQ(load(untimed), QStringList{"c"});
    EXPECT_EQ(load(untimed), QStringList{"c"});
    // A different map without timestamp collects again.
    EXPECT_EQ(load(map(nullptr, "d")), QStringList{"d"});

    invalidateWrongWordsPageDataCache();
    // Timestamp "2" was cached with "b" above; getting "e" shows that the entry is really gone.
    EXPECT_EQ(load(map("2", "e")), QStringList{"e"});
}

TEST_F(PageDataCacheTest, keepsAMapAliveOnlyThroughItsWords) {
    // GIVEN an untimed map without wrong words, collected into the cache
    Json data = bookWith(testing_json::listOf(Json{{"word", "a"}, {"correct", true}}));
    // The single word is correct, so the page is empty and holds no word that would keep the map
    // alive.
    auto plain = std::make_shared<const Json>(std::move(data));
    const std::weak_ptr<const Json> watched = plain;
    EXPECT_EQ(load(plain), QStringList{});
    // WHEN its holder lets it go, THEN the cache does not keep it
    plain.reset();
    // The cache may remember which map it read, but must not own it.
    EXPECT_TRUE(watched.expired());
    // AND a map at the same place is no cache hit
    EXPECT_EQ(load(map(nullptr, "b")), QStringList{"b"});
}

TEST_F(PageDataCacheTest, aCountMissDoesNotFillTheCache) {
    EXPECT_EQ(countAllWrongWordsFromStoredData(map("7", "a")), 1);
    // The same timestamp now gives "b", so the count above worked out its answer without storing
    // it.
    EXPECT_EQ(load(map("7", "b")), QStringList{"b"});
    // No stored data counts as no wrong words and is not an error.
    EXPECT_EQ(countAllWrongWordsFromStoredData(nullptr), 0);
}

// The cache's words point into the revision they were collected from: when a field save copies
// it, the cache moves to the newer revision if the save changed nothing the collection reads
// (any key but the reserved ones may be a book, unless neither value could hold a list).
TEST_F(PageDataCacheTest, followsAFieldSaveThatCopiedItsRevisionWhenNoWordItReadsChanged) {
    struct Case {
        const char* key;
        Json value;
        // Whether the cache can take over the newer revision without collecting again.
        bool moves;
    };
    // The first two save maps, which cannot be books. "notes" is a list and might be one, and
    // "personal_corpus" feeds the page's personal keys, so both count as changes to what the
    // collection reads.
    const std::vector<Case> cases = {
        {"learning_statistics", j(R"({"days":{"2026-01-01":3}})"), true},
        {"corpus_info", j(R"({"books":["book"]})"), true},
        {"notes", j(R"([{"chapter_data":[]}])"), false},
        {"personal_corpus", j(R"([])"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // SetUp() ran once for the whole loop, so each case has to clear the cache itself.
        invalidateWrongWordsPageDataCache();
        testing::PracticeAccountFixture account(QStringLiteral("learner@example.com"));
        PracticeDataStorage storage;
        Json data = bookWith(j(R"([{"word":"a","practiced":true},{"word":"b","practiced":true}])"));
        data["timestamp"] = "5";
        // A failed save has no value, and value_or(false) turns that into a failed assertion too.
        ASSERT_TRUE(awaitOutcome(storage.saveCorpusData(data)).value.value_or(false));
        // Watches the first revision without owning it; the block below ends the test's own hold
        // on it.
        std::weak_ptr<const Json> collected;
        {
            std::shared_ptr<const Json> read = PracticeDataStorage::cachedCorpusData();
            // Must be taken before the pointer is moved into load().
            collected = read;
            ASSERT_EQ(load(std::move(read)), (QStringList{"a", "b"}));
        }
        // Confirms that the revision is still alive before the save, so that its later end is due
        // to the save.
        ASSERT_FALSE(collected.expired());

        ASSERT_TRUE(awaitOutcome(storage.saveField(QString::fromLatin1(c.key), c.value, true))
                        .value.value_or(false));

        if (c.moves) {
            // The move need not be finished when the save returns, so the check repeats for up to
            // 5000 ms. Expiry means that neither the storage nor any cached word refers to the old
            // revision.
            EXPECT_EVENTUALLY(collected.expired(), 5000);
        } else {
            // Gives an unwanted move time to happen before checking that the old revision is still
            // held by the cached words.
            QTest::qWait(100);
            EXPECT_FALSE(collected.expired());
        }
        // The newer revision, under its new timestamp, reads as the older did.
        const std::shared_ptr<const Json> current = PracticeDataStorage::cachedCorpusData();
        const auto page = awaitOutcome(loadWrongWordsPageData(current));
        ASSERT_TRUE(page.value);
        EXPECT_EQ(wordsOf(*page.value), (QStringList{"a", "b"}));
        // Whether the cache moved or collected anew, the page must name the current map as its
        // source, compared as the same object.
        EXPECT_TRUE(page.value->collectedFrom.lock() == current);
    }
}

TEST(BackgroundTasks, filterAndLegacyRunOffTheUiThread) {
    // The default filter leaves out the word marked correct, so one of the two remains.
    const auto filtered = awaitOutcome(
        filterWrongWordsInBackground({WordData::fromJson(j(R"({"word":"a"})")),
                                      WordData::fromJson(j(R"({"word":"b","correct":true})"))},
                                     {}, true, {}));
    ASSERT_TRUE(filtered.value);
    EXPECT_EQ(filtered.value->size(), 1);
    // Of the four entries "A " repeats the key of "a", "c" is correct and 3 is no map, so one word
    // remains.
    const auto legacy = awaitOutcome(loadLegacyWrongWordsInBackground(
        j(R"([{"word":"a"},{"word":"A ","trans_str":"second"},{"word":"c","correct":true},3])")));
    ASSERT_TRUE(legacy.value);
    ASSERT_EQ(legacy.value->size(), 1);
    // The first occurrence is kept as it is; the translation of the later duplicate is not copied
    // into it.
    EXPECT_EQ(legacy.value->front().transStr, "");
}

}  // namespace
}  // namespace corvanta
