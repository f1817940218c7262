/*
 * Pins how CorpusReplyNormalizer reduces loosely shaped JSON to fixed forms: the words to send for
 * splitting, a word-to-parts map, a section with its word list, and a flat list of books.
 * Splitting and book flattening run as tables, where one parameterised test body parses both the
 * input and the expected text and compares the two as JSON values, so a new shape needs just a new
 * row. The section tests chain two calls, because sectionWords reads what section has put in
 * place.
 */
#include "services/backend/corpus_reply_normalizer.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using Source = CorpusReplyNormalizer::SectionSource;

// A word is trimmed for the blank test only, so the kept word still has its outer spaces. U+3000
// is the ideographic space and counts as blank. The repeat dropped here is an exact copy of the
// first word, and the first occurrence sets the order.
TEST(CorpusWordSplitTest, wordsToSplitDropsBlanksAndRepeatsButKeepsBlanksAroundWords) {
    const QStringList words = {QStringLiteral(" 你好 "), QStringLiteral("   "),
                               QStringLiteral("世界"), QStringLiteral(" 你好 "),
                               QString(QChar(0x3000))};
    EXPECT_EQ(CorpusReplyNormalizer::wordsToSplit(words),
              (QStringList{QStringLiteral(" 你好 "), QStringLiteral("世界")}));
}

// One row of the splitting table. The name becomes part of the gtest case name, so it must be
// unique in the suite and hold only letters, digits and underscores.
struct SplitCase {
    const char* name;
    const char* data;
    const char* expected;
};

class CorpusWordSplitReplyTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CorpusWordSplitReplyTest, readsEveryShape) {
    // GIVEN a reply data shape WHEN read THEN the word-to-parts map is as expected
    EXPECT_EQ(CorpusReplyNormalizer::wordSplitsJson(Json::parse(GetParam().data)),
              Json::parse(GetParam().expected));
}

// A null key counts as missing, so reading moves on from items to results and from word_split to
// wordSplit. Parts are trimmed and scalars become text: [null, "", "  ", " 甲 ", 3] ends as ["甲",
// "3"]. A word left with no parts, such as 乙, gets no key at all. A repeated word takes the later
// list whole, giving ["2"] and not ["1", "2"]. A map without a list of entries is read as word to
// parts directly, leaving out empty lists and plain text.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CorpusWordSplitReplyTest,
    ::testing::Values(
        SplitCase{"items", R"({"items": [{"word": "你好", "word_split": ["你", "好"]}]})",
                  R"({"你好": ["你", "好"]})"},
        SplitCase{"nullItemsUsesResults",
                  R"({"items": null, "results": [{"word": "天气", "wordSplit": ["天", "气"]}]})",
                  R"({"天气": ["天", "气"]})"},
        SplitCase{"nullWordSplitUsesCamelCase",
                  R"({"items": [{"word": "a", "word_split": null, "wordSplit": ["x"]}]})",
                  R"({"a": ["x"]})"},
        SplitCase{"blankPartsDroppedAndWordWithoutPartsLeftOut",
                  R"({"items": [{"word": "甲", "word_split": [null, "", "  ", " 甲 ", 3]},
                                {"word": "乙", "word_split": [null, " "]},
                                {"word_split": ["x"]}, "junk"]})",
                  R"({"甲": ["甲", "3"]})"},
        SplitCase{"laterEntryReplaces",
                  R"({"results": [{"word": "a", "word_split": ["1"]},
                                  {"word": "a", "word_split": ["2"]}]})",
                  R"({"a": ["2"]})"},
        SplitCase{"plainMap", R"({"你好": ["你", "好"], "空": [], "坏": "text"})",
                  R"({"你好": ["你", "好"]})"},
        SplitCase{"notAMap", R"(["a"])", R"({})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CorpusSectionTest, listDataBecomesWordsDataOnlyForSectionById) {
    // GIVEN a section reply whose data is a list
    const Json data = Json::parse(R"([{"word": "a"}])");
    // WHEN read as a by-id section THEN it sits under words_data, and the words come back
    const Json section = CorpusReplyNormalizer::section(data, Source::ById);
    EXPECT_EQ(section, Json::parse(R"({"words_data": [{"word": "a"}]})"));
    EXPECT_EQ(CorpusReplyNormalizer::sectionWords(section), data);
    // AND an online section of the same data is empty
    EXPECT_EQ(CorpusReplyNormalizer::section(data, Source::Online), Json::object());
}

// Inside the raw strings, words_data is a JSON string whose content is itself JSON, here with a
// space on either side that decoding must tolerate.
TEST(CorpusSectionTest, decodesListTextsAndLeavesOtherTextsUnchanged) {
    // GIVEN a section with words_data as JSON array text and original_words as broken JSON
    const Json data = Json::parse(
        R"({"name": "s", "words_data": " [{\"word\": \"x\"}] ", "original_words": "[oops",
            "extra": "[1]"})");
    // WHEN normalised
    const Json section = CorpusReplyNormalizer::section(data, Source::Online);
    // THEN the list text is decoded, the broken one and other keys stay as they were
    EXPECT_EQ(section["words_data"], Json::parse(R"([{"word": "x"}])"));
    // Text that opens like a list but does not parse is kept as it came and raises no error.
    EXPECT_EQ(section["original_words"], Json("[oops"));
    // This text would decode to a list, so it shows that decoding goes by key and not by what the
    // text looks like.
    EXPECT_EQ(section["extra"], Json("[1]"));
    // AND a text decoding to an object is not a list and stays text
    const Json objectText = CorpusReplyNormalizer::section(
        Json::parse(R"({"words_data": "{\"a\": 1}", "original_words": [2]})"), Source::ById);
    EXPECT_TRUE(objectText["words_data"].is_string());
    // Since words_data is still text, sectionWords passes over it and takes the list under
    // original_words.
    EXPECT_EQ(CorpusReplyNormalizer::sectionWords(objectText), Json::parse("[2]"));
}

struct BooksCase {
    const char* name;
    const char* data;
    const char* expected;
};

class CorpusBookFlatteningTest : public ::testing::TestWithParam<BooksCase> {};

TEST_P(CorpusBookFlatteningTest, flattensInDocumentOrder) {
    const Json data = Json::parse(GetParam().data);
    // Json copies by value, so this snapshot is independent of data. Flattening adds language and
    // corpus_name to books, and a tag written into the input would show up as a difference.
    const Json before = data;
    EXPECT_EQ(CorpusReplyNormalizer::flattenBooks(data), Json::parse(GetParam().expected));
    // The reply itself is never changed.
    EXPECT_EQ(data, before);
}

// Containers are read in the fixed order items, books, data, wherever they stand in the text,
// which gives ids 1, 2, 3. A language tag is added only if the book has no language key of its
// own, and E2 shows that even a null lang counts as one. In the german case the outer group name
// wins over the inner keys basic, extra and x, while a locale on the record wins over the group
// name cat. The key " Starter " is trimmed before it becomes a corpus_name.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CorpusBookFlatteningTest,
    ::testing::Values(
        BooksCase{"plainListGetsNoLanguage", R"([{"corpus_name": "A"}, 7, {"id": 2}])",
                  R"([{"corpus_name": "A"}, {"id": 2}])"},
        BooksCase{"languageGroupsTagBooksUnlessTheyNameTheirOwn",
                  R"({"english": [{"corpus_name": "E1"}, {"corpus_name": "E2", "lang": null}],
                      "japanese": [{"corpus_name": "J1", "language": "ja"}]})",
                  R"([{"corpus_name": "E1", "language": "english"},
                      {"corpus_name": "E2", "lang": null},
                      {"corpus_name": "J1", "language": "ja"}])"},
        BooksCase{"mapWithIdAndItemsOutputsItemsOnly",
                  R"({"id": 9, "language": "fr", "items": [{"name": "B1"}]})",
                  R"([{"name": "B1", "language": "fr"}])"},
        BooksCase{"containersInKeyOrder",
                  R"({"data": [{"id": 3}], "items": [{"id": 1}], "books": {"id": 2}})",
                  R"([{"id": 1}, {"id": 2}, {"id": 3}])"},
        BooksCase{"leafMapWithoutIdentityTakesGroupName",
                  R"({" Starter ": {"sections": 3}, "Pro": {"corpus_name": "Own", "level": 2}})",
                  R"([{"sections": 3, "corpus_name": "Starter"},
                      {"corpus_name": "Own", "level": 2}])"},
        BooksCase{"nestedGroupCarriesGroupNameAsHint",
                  R"({"german": {"basic": [{"id": 1}], "extra": {"x": [{"id": 2}]}}})",
                  R"([{"id": 1, "language": "german"}, {"id": 2, "language": "german"}])"},
        BooksCase{"recordLanguageBeatsGroupName", R"({"locale": "ko", "cat": [{"id": 5}]})",
                  R"([{"id": 5, "language": "ko"}])"},
        BooksCase{"scalarsAndEmptyIgnored", R"({"a": 1, "b": "x", "c": null})", R"([])"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvanta
