/*
 * Checks the clean-up that practice data goes through before it is stored. A single word loses its
 * passing screen state, has its nested records reduced to known keys, and gets its translation,
 * language, audio and syllable fields brought to one form. The same word rules are then reached
 * through a section, a chapter, a book or the whole map, where the book's name decides which extra
 * keys may stay. Results are mostly compared as dumped text, because the order of keys is part of
 * what is stored.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "services/practice_data/practice_data_sanitizer.h"
#include "practice_json.h"

namespace corvanta {
namespace {

using namespace testing_json;

TEST(PracticeWordSanitizerTest, RemovesEveryTransientKeyAndKeepsTheRest) {
    const char* transient[] = {
        "familiar",   "input_box_id", "key_hint",       "show_word",     "speaker",
        "this_index", "trans",        "status",         "task_id",       "t_index",
        "index",      "sentence",     "cycled",         "picture",       "show_ori_after_fill",
        "phone",      "wrong_value",  "last_time_date", "merged_history"};
    Json word = j(R"({"id":"w1","word":"apple","trans_str":"苹果","input_value":"appel"})");
    // The keys are appended after the four lasting ones, so removing them must leave those four in
    // their first order.
    for (const char* key : transient) {
        word[key] = 1;
    }
    const Json stored = sanitizePracticeWordForPersistence(word, "book");
    for (const char* key : transient) {
        EXPECT_FALSE(stored.contains(key)) << key;
    }
    // trans_str and input_value survive although their names resemble the removed trans and
    // wrong_value, so keys are matched whole. The two language keys are added at the end with the
    // default code, as the word names none.
    EXPECT_EQ(text(stored), R"({"id":"w1","word":"apple","trans_str":"苹果","input_value":"appel",)"
                            R"("trans_language":"zh_cn","trans_languages":["zh_cn"]})");
    // The input is left as it was.
    EXPECT_TRUE(word.contains("merged_history"));
}

// One book name and whether a word stored under it may keep each of the two book-specific keys.
struct CorpusKeyCase {
    const char* corpus;
    bool keepsMainWord;
    bool keepsFrequency;
};

// Readable, stable test names.
void PrintTo(const CorpusKeyCase& c, std::ostream* os) {
    *os << c.corpus;
}

class CorpusSpecificKeysTest : public ::testing::TestWithParam<CorpusKeyCase> {};

// Runs the same word through both entrances, the direct call with a book name and the whole map,
// so that the two cannot drift apart.
TEST_P(CorpusSpecificKeysTest, KeepsEachKeyOnlyInItsBook) {
    const CorpusKeyCase& c = GetParam();
    const Json word = j(R"({"word":"a","main_word":"A","frequency":3})");
    const Json stored = sanitizePracticeWordForPersistence(word, c.corpus);
    EXPECT_EQ(stored.contains("main_word"), c.keepsMainWord);
    EXPECT_EQ(stored.contains("frequency"), c.keepsFrequency);

    // The whole map hands each book its own name.
    Json data = Json::object();
    Json section = Json::object();
    section["words_data"] = listOf(word);
    // The top-level key serves as the book name here; nothing else in the map tells the sanitiser
    // which book it is in.
    data[c.corpus] = listOf(chapterWith(listOf(section)));
    const Json sanitised = sanitizePracticeDataForPersistence(data);
    const Json& viaMap = sanitised[c.corpus][0]["chapter_data"][0]["words_data"][0];
    EXPECT_EQ(viaMap.contains("main_word"), c.keepsMainWord);
    EXPECT_EQ(viaMap.contains("frequency"), c.keepsFrequency);
}

// The two exceptions do not overlap: the book that keeps main_word loses frequency, and the other
// way round. Books outside these two lose both.
INSTANTIATE_TEST_SUITE_P(Books, CorpusSpecificKeysTest,
                         ::testing::Values(CorpusKeyCase{"179-538_corpus", true, false},
                                           CorpusKeyCase{"brimwell_listen_corpus", false, true},
                                           CorpusKeyCase{"other_corpus", false, false},
                                           CorpusKeyCase{"", false, false}));

TEST(PracticeWordSanitizerTest, NestedRecordsKeepTheirKnownKeysInOrderWithNulls) {
    const Json word = j(R"({
        "input_history":[{"x":1,"r":null,"p":2,"v":"ab","t":5},"junk",{"v":"c"}],
        "show_words":[{"extra":1,"correct":true,"letter":"a"},{"extra":2},3,{"class":null}]
    })");
    // Called without a book name, which these nested rules do not need.
    const Json stored = sanitizePracticeWordForPersistence(word);
    // Known keys are written in a fixed order, not the stored one: r, p, v, t comes out as t, v,
    // p, r. A null value counts as present and is kept, while "junk" is dropped.
    EXPECT_EQ(text(stored["input_history"]), R"([{"t":5,"v":"ab","p":2,"r":null},{"v":"c"}])");
    // An entry left with no known key, such as the one holding just "extra", goes altogether, but
    // one whose known key is null stays.
    EXPECT_EQ(text(stored["show_words"]), R"([{"letter":"a","correct":true},{"class":null}])");
}

// A word with a misshapen nested value, and its expected text without the language keys.
struct OddHistoryCase {
    const char* word;
    const char* expected;
};

// Readable, stable test names.
void PrintTo(const OddHistoryCase& c, std::ostream* os) {
    *os << c.word;
}

class OddNestedValuesTest : public ::testing::TestWithParam<OddHistoryCase> {};

TEST_P(OddNestedValuesTest, AreKeptOrDroppedAsStored) {
    Json stored = sanitizePracticeWordForPersistence(j(GetParam().word));
    // The sanitiser adds both language keys to these words, so they are taken off to let the
    // expected texts show the nested value alone.
    stored.erase("trans_language");
    stored.erase("trans_languages");
    EXPECT_EQ(text(stored), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, OddNestedValuesTest,
                         ::testing::Values(
                             // A history that is no list stays as it was.
                             OddHistoryCase{R"({"input_history":"t=1"})",
                                            R"({"input_history":"t=1"})"},
                             // A snapshot left empty, or that is no list, disappears.
                             OddHistoryCase{R"({"show_words":[]})", R"({})"},
                             OddHistoryCase{R"({"show_words":[{"x":1},7]})", R"({})"},
                             OddHistoryCase{R"({"show_words":null})", R"({})"},
                             OddHistoryCase{R"({"show_words":"abc"})", R"({})"}));

TEST(PracticeShowWordsTest, AnythingButAListGivesAnEmptyList) {
    // Called directly, the function answers a value that is no list with an empty list. It is the
    // word clean-up that then leaves the key out, as the cases above show.
    EXPECT_EQ(text(sanitizePracticeShowWords(j(R"({"letter":"a"})"))), "[]");
    EXPECT_EQ(text(sanitizePracticeShowWords(j(R"([{"input_letter":"b","letter":"a"}])"))),
              R"([{"letter":"a","input_letter":"b"}])");
}

// A book name, a word, and the trans_str it should end up with.
struct TranslationCase {
    const char* corpus;
    const char* word;
    const char* expectedTransStr;  // nullptr: no trans_str
};

// Readable, stable test names.
void PrintTo(const TranslationCase& c, std::ostream* os) {
    *os << c.word;
}

class PersonalTranslationTest : public ::testing::TestWithParam<TranslationCase> {};

TEST_P(PersonalTranslationTest, FoldsTransIntoTransStr) {
    const TranslationCase& c = GetParam();
    const Json stored = sanitizePracticeWordForPersistence(j(c.word), c.corpus);
    // trans leaves the word in every case, whether or not its text was taken over first.
    EXPECT_FALSE(stored.contains("trans"));
    if (c.expectedTransStr == nullptr) {
        EXPECT_FALSE(stored.contains("trans_str"));
    } else {
        // An ASSERT, since the next line reads the key from a const value, where a missing key
        // cannot be created on the way.
        ASSERT_TRUE(stored.contains("trans_str"));
        EXPECT_EQ(stored["trans_str"].get<std::string>(), c.expectedTransStr);
    }
}

// In the first case "a" appears twice and is taken once, so "a" and "b" are joined. In the second,
// the null w gives way to " x ", trimmed to "x", the number 3 becomes "3", and the last "x" is a
// repeat. A trans_str that already has text wins and is not even trimmed. The string literals are
// split before "b" and "3" because both are hex digits and would otherwise be read as part of the
// escape before them.
INSTANTIATE_TEST_SUITE_P(
    Cases, PersonalTranslationTest,
    ::testing::Values(
        TranslationCase{"personal_corpus",
                        R"({"trans_str":"","trans":[{"w":"a"},{"word":"a"},{"translation":"b"}]})",
                        "a\xEF\xBC\x8C"
                        "b"},
        // The first of w, word, translation that is not null; empty texts and repeats skipped.
        TranslationCase{"personal_corpus",
                        R"({"trans":[{"w":null,"word":" x "},{"translation":""},"y",3,{"w":"x"}]})",
                        "x\xEF\xBC\x8Cy\xEF\xBC\x8C"
                        "3"},
        TranslationCase{"personal_corpus", R"({"trans":"  plain  "})", "plain"},
        TranslationCase{"personal_corpus", R"({"trans_str":" kept ","trans":[{"w":"a"}]})",
                        " kept "},
        TranslationCase{"personal_corpus", R"({"trans":[]})", nullptr},
        // Other books lose trans and keep their empty trans_str.
        TranslationCase{"book", R"({"trans_str":"","trans":[{"w":"a"}]})", ""}));

// The expected values are JSON text, so a single code carries its quotes.
struct LanguageCase {
    const char* record;
    const char* expectedLanguage;
    const char* expectedLanguages;
};

// Readable, stable test names.
void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << c.record;
}

class LanguageCanonicalisationTest : public ::testing::TestWithParam<LanguageCase> {};

// Uses one record first as a word and then as a section, since both must follow the same language
// rules.
TEST_P(LanguageCanonicalisationTest, WordsAndSectionsGetCanonicalCodes) {
    const LanguageCase& c = GetParam();
    const Json word = sanitizePracticeWordForPersistence(j(c.record));
    EXPECT_EQ(text(word["trans_language"]), c.expectedLanguage);
    EXPECT_EQ(text(word["trans_languages"]), c.expectedLanguages);

    // The section has no words_data at all and must still receive both language keys.
    const Json book = listOf(chapterWith(listOf(j(c.record))));
    const Json section = sanitizePracticeCorpusValue(book, "book")[0]["chapter_data"][0];
    EXPECT_EQ(text(section["trans_language"]), c.expectedLanguage);
    EXPECT_EQ(text(section["trans_languages"]), c.expectedLanguages);
}

// "zh-CN" and "zh_cn" fall together into one code, whereas "en-US" and "pt-BR" lose their region.
// The first code of the list becomes the single one. A null list counts as absent, so "EN" is used
// and also fills the list, and with neither key present the default is "zh_cn".
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageCanonicalisationTest,
    ::testing::Values(LanguageCase{R"({"trans_languages":["zh-CN","zh_cn","en-US"]})", R"("zh_cn")",
                                   R"(["zh_cn","en"])"},
                      LanguageCase{R"({})", R"("zh_cn")", R"(["zh_cn"])"},
                      LanguageCase{R"({"trans_languages":null,"trans_language":"EN"})", R"("en")",
                                   R"(["en"])"},
                      // The list wins over the single code.
                      LanguageCase{R"({"trans_language":"ja","trans_languages":["pt-BR"]})",
                                   R"("pt")", R"(["pt"])"}));

// A word and the translation audio expected under the two canonical keys.
struct AudioCase {
    const char* word;
    const char* expectedSource;  // nullptr: no translation audio written
    const char* expectedLanguage;
};

// Readable, stable test names.
void PrintTo(const AudioCase& c, std::ostream* os) {
    *os << c.word;
}

class TranslationAudioTest : public ::testing::TestWithParam<AudioCase> {};

TEST_P(TranslationAudioTest, FoldsAliasesIntoCanonicalKeys) {
    const AudioCase& c = GetParam();
    const Json stored = sanitizePracticeWordForPersistence(j(c.word));
    // A language without any source is not worth storing, so neither key may appear.
    if (c.expectedSource == nullptr) {
        EXPECT_FALSE(stored.contains("translation_audio_src"));
        EXPECT_FALSE(stored.contains("translation_audio_language"));
        return;
    }
    EXPECT_EQ(stored["translation_audio_src"].get<std::string>(), c.expectedSource);
    EXPECT_EQ(stored["translation_audio_language"].get<std::string>(), c.expectedLanguage);
}

// The first case takes both values from older key names and shortens "EN_us" to "en". In the
// second the blank source does not end the search, and the word's "ja-JP" supplies "ja".
INSTANTIATE_TEST_SUITE_P(
    Cases, TranslationAudioTest,
    ::testing::Values(
        AudioCase{R"({"trans_audio_url":"https://a/x.mp3","trans_audio_language":"EN_us"})",
                  "https://a/x.mp3", "en"},
        // A blank source is skipped for the next alias; no language falls back to the word's.
        AudioCase{R"({"translation_audio_src":" ","translated_audio_src":"b.mp3",)"
                  R"("trans_languages":["ja-JP"]})",
                  "b.mp3", "ja"},
        AudioCase{R"({"trans_audio_language":"en"})", nullptr, nullptr}));

TEST(PracticeWordSanitizerTest, SyllablesComeFromTheOldSpellingWhenEmpty) {
    const Json filled =
        sanitizePracticeWordForPersistence(j(R"({"syllables":" ","sybolls":"ap-ple"})"));
    // A syllables value of blanks counts as empty. The old key is copied from, not moved, so both
    // remain.
    EXPECT_EQ(filled["syllables"], "ap-ple");
    EXPECT_EQ(filled["sybolls"], "ap-ple");
    const Json kept = sanitizePracticeWordForPersistence(j(R"({"syllables":"a","sybolls":"b"})"));
    // A value that is present wins over the old spelling.
    EXPECT_EQ(kept["syllables"], "a");
}

TEST(PracticeDataSanitizerTest, SectionsAreFoundOnlyInChapterDataListsAtAnyDepth) {
    // GIVEN a book wrapped in a map, a chapter with a neighbour key that looks like a section,
    // and a section with odd words
    const Json data = j(R"({
        "timestamp":"17",
        "wrapped":{"inner":[{"chapter_data":[
            {"original_words":[1],"words_data":[{"word":"a","status":1},"raw"]},
            "not a section",
            {"words_data":"[]"}
        ],"extra":{"words_data":[{"status":1}]}}]},
        "loose":{"words_data":[{"status":1}]}
    })");
    // Copied beforehand so that the last check can prove the input was not edited in place.
    const Json before = data;
    // WHEN the whole map is sanitised
    const Json stored = sanitizePracticeDataForPersistence(data);
    // THEN only the sections under chapter_data changed
    const Json& chapter = stored["wrapped"]["inner"][0];
    // The section loses original_words and gains the language keys, and so does its word. "raw"
    // stays in the list as it is.
    EXPECT_EQ(text(chapter["chapter_data"][0]),
              R"({"words_data":[{"word":"a","trans_language":"zh_cn","trans_languages":["zh_cn"]},)"
              R"("raw"],"trans_language":"zh_cn","trans_languages":["zh_cn"]})");
    EXPECT_EQ(chapter["chapter_data"][1], "not a section");
    // words_data that is a string is left alone, even when its text looks like a list.
    EXPECT_EQ(chapter["chapter_data"][2]["words_data"], "[]");
    // This value has the shape of a section but sits beside chapter_data, so even its transient
    // status stays.
    EXPECT_EQ(text(chapter["extra"]), R"({"words_data":[{"status":1}]})");
    EXPECT_EQ(text(stored["loose"]), R"({"words_data":[{"status":1}]})");
    EXPECT_EQ(stored["timestamp"], "17");
    EXPECT_EQ(text(data), text(before));
}

// Stored bytes depend on key order: kept keys stay where they were, new ones follow in the
// order the steps add them, and neighbouring words with other languages keep their own.
TEST(PracticeDataSanitizerTest, SectionWordsKeepTheirKeyOrderAndTheirOwnLanguages) {
    // Word "a" meets nearly all the rules at once. The section lists "EN", yet word "d", which
    // names no language, must get the default and not the section's code.
    const Json chapter = j(R"({"chapter_data":[{"id":"s","original_words":[1],"words_data":[
        {"status":1,"trans_str":"","id":"a","trans":[{"w":"猫"}],"syllables":"","sybolls":"ca-t",
         "main_word":1,"trans_language":"EN-us","show_words":[{"letter":"c","x":1}],
         "trans_audio_url":"u","input_history":[{"t":1,"v":"c","junk":2},3],"frequency":3},
        {"id":"b","trans_languages":["ja","EN"],"show_words":[{"x":1}],"trans":"犬"},
        {"id":"c","trans_languages":["ja","EN"]},
        {"id":"d"},
        {"id":"e","trans_language":null,"trans_languages":"fr","translation_audio_src":"v"},
        "raw"],"trans_languages":["EN"],"name":"n"}]})");
    // The personal rules also accept a single chapter object, not only a list of them.
    const Json stored = sanitizePersonalCorpusForPersistence(chapter);
    // In "a", trans_str and syllables are filled where they stood, while trans_languages and then
    // the audio keys are appended; the alias trans_audio_url remains. In "b" the emptied
    // show_words vanishes and the plain text trans becomes a new trans_str, added before
    // trans_language. In "e" the null trans_language is overwritten in place, and the lone string
    // "fr" is accepted as a list of one. The section follows the same pattern, so its
    // trans_language comes after name.
    EXPECT_EQ(
        text(stored),
        R"({"chapter_data":[{"id":"s","words_data":[)"
        R"({"trans_str":"猫","id":"a","syllables":"ca-t","sybolls":"ca-t","trans_language":"en",)"
        R"("show_words":[{"letter":"c"}],"trans_audio_url":"u","input_history":[{"t":1,"v":"c"}],)"
        R"("trans_languages":["en"],"translation_audio_src":"u","translation_audio_language":"en"},)"
        R"({"id":"b","trans_languages":["ja","en"],"trans_str":"犬","trans_language":"ja"},)"
        R"({"id":"c","trans_languages":["ja","en"],"trans_language":"ja"},)"
        R"({"id":"d","trans_language":"zh_cn","trans_languages":["zh_cn"]},)"
        R"({"id":"e","trans_language":"fr","trans_languages":["fr"],"translation_audio_src":"v",)"
        R"("translation_audio_language":"fr"},"raw"],)"
        R"("trans_languages":["en"],"name":"n","trans_language":"en"}]})");
}

TEST(PracticeDataSanitizerTest, PersonalChaptersUseThePersonalRules) {
    const Json chapter =
        j(R"({"chapter_data":[{"words_data":[{"trans":[{"w":"猫"}],"main_word":1}]}]})");
    const Json word =
        sanitizePersonalCorpusForPersistence(chapter)["chapter_data"][0]["words_data"][0];
    // The call takes no book name, yet trans is folded into trans_str, which does not happen for
    // other books.
    EXPECT_EQ(word["trans_str"], "猫");
    EXPECT_FALSE(word.contains("main_word"));
}

}  // namespace
}  // namespace corvanta
