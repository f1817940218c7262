#include "models/personal_corpus.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

TEST(PersonalCorpus, unknownKeysSurviveReadAndWriteInPlace) {
    // GIVEN a stored chapter with unknown keys on every level and run-time voice keys on a word
    const Json stored = Json::parse(
        R"({"x_chapter":1,"chapter_name":"Ch","chapter_data":[{"name":"S","extra":{"k":[1,2]},)"
        R"("words_data":[{"custom":"c","word":"apple","trans":"苹果","practiced":true,)"
        R"("correct":null,"index":1,"speaker_name":"v","language":"en","speaker":{"id":1}}],)"
        R"("words_number":1,"correct_rate":50,"dictionary_name":"english"}],"tags":["t"],)"
        R"("index":1,"chapter_words_number":1,"chapter_correct_rate":50.0})");
    // WHEN it is read and written back
    const Json written = PersonalChapter::fromJson(stored).toJson();
    // THEN known keys keep their places, new keys are appended, lists are not written twice,
    // and the run-time voice and language are gone while an object speaker stays
    EXPECT_EQ(
        jsonDump(written),
        R"({"x_chapter":1,"chapter_name":"Ch","tags":["t"],"index":1,"chapter_words_number":1,)"
        R"("chapter_correct_rate":50.0,"chapter_data":[{"name":"S","extra":{"k":[1,2]},)"
        R"("words_number":1,"correct_rate":50.0,"dictionary_name":"english","index":null,)"
        R"("url":null,"corpus_id":null,"id":null,"language":"english","language_code":"english",)"
        R"("words_data":[{"custom":"c","word":"apple","trans":"苹果","practiced":true,)"
        R"("correct":null,"index":1,"speaker":{"id":1},"phonetic":"","audio_src":"",)"
        R"("image_src":"","input_box_id":null,"trans_str":"苹果"}]}]})");
    // AND a second cycle gives the same text
    EXPECT_EQ(jsonDump(PersonalChapter::fromJson(written).toJson()), jsonDump(written));
}

struct WordCase {
    const char* name;
    const char* input;
    const char* key;
    const char* written;  // nullptr: the key is not written
};

class PersonalWordReading : public ::testing::TestWithParam<WordCase> {};

TEST_P(PersonalWordReading, writesReadValue) {
    // GIVEN a stored word WHEN it is read and written THEN the key holds the expected value
    const WordCase& c = GetParam();
    const Json written = PersonalWord::fromJson(Json::parse(c.input)).toJson();
    if (c.written == nullptr) {
        EXPECT_FALSE(written.contains(c.key)) << jsonDump(written);
    } else {
        ASSERT_TRUE(written.contains(c.key)) << jsonDump(written);
        EXPECT_EQ(jsonDump(written[c.key]), c.written);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PersonalWordReading,
    ::testing::Values(
        WordCase{"textAlias", R"({"text":"run"})", "word", R"("run")"},
        WordCase{"meaningListJoined", R"({"meaning":[" 跑 ",{"w":"奔"},"跑",null,""]})",
                 "trans_str", R"("跑，奔")"},
        WordCase{"meaningListUnderTrans", R"({"meaning":["跑",{"word":"奔"}]})", "trans",
                 R"("跑，奔")"},
        WordCase{"blankTransStrFallsBack", R"({"trans_str":" ","trans":["a",{"translation":"b"}]})",
                 "trans", R"("a，b")"},
        WordCase{"unreadableFlagTriesAlias", R"({"practiced":"maybe","is_practiced":1})",
                 "practiced", "true"},
        WordCase{"noWordsFlag", R"({"correct":" No "})", "correct", "false"},
        WordCase{"missingFlagIsNull", R"({"word":"a"})", "practiced", "null"},
        WordCase{"unreadableFlagIsNull", R"({"correct":"maybe"})", "correct", "null"},
        WordCase{"imagesSplitOnSemicolon", R"({"image_src":"a.png; b.png"})", "images",
                 R"(["a.png","b.png"])"},
        WordCase{"firstSplitImageIsImageSrc", R"({"image_src":"a.png; b.png"})", "image_src",
                 R"("a.png")"},
        WordCase{"imagesFromJsonText", R"({"image":"[\"x.png\",\" \",\"y.png\"]"})", "images",
                 R"(["x.png","y.png"])"},
        WordCase{"lineFeedBeatsComma", R"({"image_src":"a,1.png\nb.png"})", "images",
                 R"(["a,1.png","b.png"])"},
        WordCase{"atMostNineImages",
                 R"({"images":["1","2","3","4","5","6","7","8","9","10","11","12"]})", "images",
                 R"(["1","2","3","4","5","6","7","8","9"])"},
        WordCase{"singleImageWritesNoList", R"({"image_src":" only.png "})", "images", nullptr},
        WordCase{"storedListStaysBelowTwo", R"({"images":["only.png"]})", "images",
                 R"(["only.png"])"},
        WordCase{"singleImageIsImageSrc", R"({"images":["only.png"]})", "image_src",
                 R"("only.png")"},
        WordCase{"blankInputBoxIsNull", R"({"input_box_id":"   "})", "input_box_id", "null"},
        WordCase{"inputBoxKeepsBlanks", R"({"input_box_id":" b 1 "})", "input_box_id",
                 R"(" b 1 ")"},
        WordCase{"numericInputBoxAsText", R"({"input_box_id":7})", "input_box_id", R"("7")"},
        WordCase{"wordSplitFromText", R"({"wordSplit":"[\" ap \",null,\"\",\"ple\"]"})",
                 "word_split", R"(["ap","ple"])"},
        WordCase{"emptySplitKeptWhenStored", R"({"word_split":[]})", "word_split", "[]"},
        WordCase{"emptySplitNotAdded", R"({"word":"a"})", "word_split", nullptr},
        WordCase{"indexTextParsed", R"({"index":" 3 "})", "index", "3"},
        WordCase{"indexRoundsHalfAway", R"({"index":2.5})", "index", "3"},
        WordCase{"indexUnparsableIsZero", R"({"index":"x"})", "index", "0"},
        WordCase{"realWordAsText", R"({"word":3.0})", "word", R"("3.0")"},
        WordCase{"languageObjectStays", R"({"language":{"code":"en"}})", "language",
                 R"({"code":"en"})"},
        WordCase{"languageTextDropped", R"({"language":"en","language_code":"en"})", "language",
                 nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PersonalTest, writerCountsAndLanguageRules) {
    // GIVEN a built section without source THEN zero count writes the number of words
    PersonalTest built(QStringLiteral("S"),
                       {PersonalWord(QStringLiteral("a")), PersonalWord(QStringLiteral("b"))});
    built.dictionaryName = QStringLiteral("english");
    Json written = built.toJson();
    EXPECT_EQ(written["words_number"], 2);
    EXPECT_EQ(written["language"], "english");
    EXPECT_EQ(written["language_code"], "english");

    // GIVEN a section read with an explicit zero count and its own language THEN both stay
    const PersonalTest read = PersonalTest::fromJson(Json::parse(
        R"({"words_number":0,"language":"french","language_code":null,"words":["a","b"]})"));
    EXPECT_EQ(read.dictionaryName, QStringLiteral("french"));
    written = read.toJson();
    EXPECT_EQ(written["words_number"], 0);
    EXPECT_EQ(written["language"], "french");
    EXPECT_EQ(written["language_code"], "french");
    EXPECT_EQ(written["words_data"][1]["word"], "b");
}

TEST(PersonalChapter, readsTagsAndNestedListsLeniently) {
    // GIVEN a chapter whose sections are JSON text and hold a plain list of texts
    const PersonalChapter chapter = PersonalChapter::fromJson(Json::parse(
        R"({"name":"C","tags":[" a","A","a","",null,3],"chapter_data":"[[\"x\",\"y\"],)"
        R"({\"section_name\":\"S\",\"words_data\":\"bad json\",\"word_number\":\"4\"}]"})"));
    // THEN tags drop only exact duplicates and blanks, and the sections read like the list
    EXPECT_EQ(chapter.tags, (QStringList{"a", "A", "3"}));
    ASSERT_EQ(chapter.chapterData.size(), 2u);
    EXPECT_EQ(chapter.chapterData[0].name, QString());
    ASSERT_EQ(chapter.chapterData[0].wordsData.size(), 2u);
    EXPECT_EQ(chapter.chapterData[0].wordsData[1].word, QStringLiteral("y"));
    EXPECT_EQ(chapter.chapterData[0].wordsNumber, 2);
    EXPECT_EQ(chapter.chapterData[1].name, QStringLiteral("S"));
    EXPECT_TRUE(chapter.chapterData[1].wordsData.empty());
    EXPECT_EQ(chapter.chapterData[1].wordsNumber, 4);
}

TEST(PersonalWord, copyKeepsImagesAndCannotClear) {
    // GIVEN a word with images and an input box WHEN copied with a new text and no flags
    PersonalWord word = PersonalWord::fromJson(
        Json::parse(R"({"word":"a","images":["1","2"],"input_box_id":"b","correct":true})"));
    const PersonalWord copy = word.copyWith({.word = QStringLiteral("b")});
    // THEN images, input box and flags are kept, and the source copy still writes images
    EXPECT_EQ(copy.word, QStringLiteral("b"));
    EXPECT_EQ(copy.imageSources, (QStringList{"1", "2"}));
    EXPECT_EQ(copy.inputBoxId, QStringLiteral("b"));
    EXPECT_EQ(copy.correct, true);
    EXPECT_EQ(copy.toJson()["images"], Json::parse(R"(["1","2"])"));
}

}  // namespace
}  // namespace corvanta
