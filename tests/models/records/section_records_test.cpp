#include <gtest/gtest.h>

#include "models/chapter_data.h"
#include "models/json_value_utils.h"
#include "models/test_data.h"
#include "records_test_support.h"

#include <string>
#include <vector>

namespace corvanta {
namespace {

using test::parse;

// A section as an older writer stored it: words as a JSON text, names under their old keys,
// the cloud time under an alias, and keys the record does not know.
const char* kStoredSection = R"({"x":"keep","test_name":"Unit 1","chapter":"Ch A",
    "original_words":[1],
    "words_data":"[5,{\"word\":\"a\",\"correct\":true,\"practiced\":1},{\"word\":\"b\"}]",
    "correct_rate":"85.00","int_update_time":1700000000,"trans_languages":["en-US","ja"],
    "practiced_index":"2","review_cycle_month":" 202612 ",
    "multilingual_test_names":{"zh":"第一单元","en-US":"Unit One"}})";

Json sectionWithWords(int words, int correct) {
    Json list = Json::array();
    for (int i = 0; i < words; ++i) {
        list.push_back(Json{{"word", "w" + std::to_string(i)}, {"correct", i < correct}});
    }
    return Json{{"words_data", list}};
}

class SectionRecordTest : public ::testing::Test {
protected:
    void TearDown() override { setRecordLocaleProvider(nullptr); }
};

TEST_F(SectionRecordTest, RoundTripKeepsSourceKeysAndWritesItsOwnInOrder) {
    // GIVEN the stored section, read for the default (English) interface
    const TestData section = TestData::fromJson(parse(kStoredSection));

    // WHEN it is written back
    Json out = section.toJson();

    // THEN words are a list again, each taking its stored position as its index
    ASSERT_TRUE(out["words_data"].is_array());
    ASSERT_EQ(out["words_data"].size(), 2u);
    EXPECT_EQ(out["words_data"][0]["original_index"], 1);
    EXPECT_EQ(out["words_data"][1]["original_index"], 2);
    // AND the rest keeps the source's keys in place, then the metadata, then its own keys
    out["words_data"] = "W";
    EXPECT_EQ(jsonDump(out),
              R"({"x":"keep","test_name":"Unit 1","chapter":"Ch A","words_data":"W",)"
              R"("correct_rate":"85.00","int_update_time":1700000000,)"
              R"("trans_languages":["en","ja"],"practiced_index":2,)"
              R"("review_cycle_month":" 202612 ",)"
              R"("multilingual_test_names":{"zh":"第一单元","en-US":"Unit One"},)"
              R"("multilingual_corpus_label":{},"multilingual_tags":{},)"
              R"("multilingual_chapter_names":{},"multilingual_abstract":{},)"
              R"("_scalar_test_name":"Unit 1","_scalar_chapter_name":"Ch A","id":"","index":0,)"
              R"("file_path":"","record_time":"","selected":false,"name":"Unit One",)"
              R"("chapter_name":"Ch A","words_number":0,"char_number":0,"practice":false,)"
              R"("editing":false,"exclusive_from_remember":false,"trans_language":"en",)"
              R"("old_cloud_time":1700000000})");
}

TEST_F(SectionRecordTest, QueriesCountLoadedWordsAndReadReviewKeys) {
    const TestData section = TestData::fromJson(parse(kStoredSection));
    EXPECT_EQ(section.totalWordCount(), 2);
    EXPECT_EQ(section.correctCount(), 1);
    EXPECT_DOUBLE_EQ(section.displayCorrectRate(), 50.0);
    EXPECT_EQ(section.practicedCount(), 1);
    EXPECT_EQ(section.getCurrentWordList(true).size(), 1);
    EXPECT_EQ(section.reviewCycleMonth(), QString("202612"));
    EXPECT_EQ(section.reviewCycleStartSecond(), std::nullopt);
    EXPECT_EQ(TestData::fromJson(parse(R"({"review_cycle_start_second":" 77 "})"))
                  .reviewCycleStartSecond(),
              77);
}

TEST_F(SectionRecordTest, ChineseInterfaceShowsTheScalarName) {
    // GIVEN a Chinese interface WHEN the section is read THEN its stored scalar name is shown
    setRecordLocaleProvider([] { return QStringLiteral("zh_CN"); });
    EXPECT_EQ(TestData::fromJson(parse(kStoredSection)).name, "Unit 1");
    setRecordLocaleProvider([] { return QStringLiteral("ja"); });
    EXPECT_EQ(TestData::fromJson(parse(kStoredSection)).name, "Unit 1");
}

TEST_F(SectionRecordTest, ClearPracticeStateDropsSourceAndReviewKeys) {
    // GIVEN a section read with review keys WHEN its practice state is cleared
    const Json out = TestData::fromJson(parse(kStoredSection)).clearPracticeState().toJson();
    // THEN only its own and its metadata's keys are written, with the answer state reset
    EXPECT_FALSE(out.contains("review_cycle_month"));
    EXPECT_FALSE(out.contains("practiced_index"));
    EXPECT_FALSE(out.contains("x"));
    EXPECT_EQ(out["practiced_number"], 0);
    EXPECT_EQ(jsonDump(out["correct_rate"]), "0");
    EXPECT_EQ(out["words_data"][0]["correct"], false);
    EXPECT_EQ(out["old_cloud_time"], 1700000000);
}

TEST_F(SectionRecordTest, MalformedWordsGiveAnEmptyList) {
    for (const char* words : {R"("[broken")", R"("  ")", R"({"a":1})", "7"}) {
        const Json object = parse(std::string(R"({"words_data":)") + words + "}");
        EXPECT_TRUE(TestData::fromJson(object).wordsData.isEmpty()) << words;
    }
}

TEST(CorrectRatePercentTest, NormalisesStoredRates) {
    // GIVEN rates as stored WHEN normalised THEN numbers and numeric texts clamp to 0..100
    const std::pair<const char*, double> cases[] = {
        {R"("85.00")", 85.0}, {R"(" 42.5 ")", 42.5}, {R"("abc")", 0.0}, {"150", 100.0},
        {"-3", 0.0},          {"null", 0.0},         {"true", 0.0},     {"66.6", 66.6}};
    for (const auto& [json, expected] : cases) {
        EXPECT_DOUBLE_EQ(TestData::normalizeCorrectRatePercent(parse(json)), expected) << json;
    }
}

TEST(OriginalAudioTest, FindsStoredWordByIdThenIndexThenText) {
    // GIVEN a section whose stored words carry their own audio
    const TestData section = TestData::fromJson(
        parse(R"({"words_data":[{"id":"k1","word":"one","audio_src":" one.mp3 "},)"
              R"({"word":"two","audioSrc":"two.mp3"},{"word":"three","original_index":"7",)"
              R"("audio_src":"three.mp3"},{"word":"four","audio_src":" "}]})"));
    WordData byId;
    byId.id = " k1 ";
    WordData byIndex;
    byIndex.originalIndex = 7;
    byIndex.word = "one";
    WordData byText;
    byText.originalIndex = 99;
    byText.word = " two";
    WordData blank;
    blank.originalIndex = 99;
    blank.word = "four";
    // THEN each is found by the first rule that matches
    EXPECT_EQ(section.originalAudioSrcForWord(byId), QString("one.mp3"));
    EXPECT_EQ(section.originalAudioSrcForWord(byIndex), QString("three.mp3"));
    EXPECT_EQ(section.originalAudioSrcForWord(byText), QString("two.mp3"));
    EXPECT_EQ(section.originalAudioSrcForWord(blank), std::nullopt);
    EXPECT_EQ(TestData().originalAudioSrcForWord(byId), std::nullopt);
}

TEST(ChapterRecordTest, RatesAreWeightedByWords) {
    // GIVEN a chapter of 10 words with 5 correct and 30 words with 30 correct
    Json chapterJson{
        {"chapter_data", Json::array({sectionWithWords(10, 5), sectionWithWords(30, 30)})}};
    const ChapterData chapter = ChapterData::fromJson(chapterJson);
    // THEN its rates weigh each section by its words
    EXPECT_EQ(chapter.totalWordsCount(), 40);
    EXPECT_DOUBLE_EQ(chapter.calculatedCorrectRate(), 87.5);
    EXPECT_DOUBLE_EQ(chapter.displayCorrectRate(), 87.5);

    // AND without loaded words the stored section rates are weighed instead
    const ChapterData stored =
        ChapterData::fromJson(parse(R"({"chapter_data":[{"words_number":10,"correct_rate":"50"},)"
                                    R"({"words_number":30,"correct_rate":100}]})"));
    EXPECT_DOUBLE_EQ(stored.calculatedCorrectRate(), 0.0);
    EXPECT_DOUBLE_EQ(stored.displayCorrectRate(), 87.5);
    EXPECT_DOUBLE_EQ(
        ChapterData::fromJson(parse(R"({"chapter_correct_rate":"150"})")).displayCorrectRate(),
        100.0);
}

TEST(ChapterRecordTest, RoundTripReadsSectionAliasesAndMergesMetadata) {
    // GIVEN a chapter whose sections sit in a JSON text under an alias key
    const std::string sections = R"([{"name":"S1","chapter_name":"Chapter 1"},3])";
    Json stored{{"keep", true},
                {"name", "Chapter 1"},
                {"chapters", sections},
                {"chapter_correct_rate", "12.50"}};
    // WHEN read and written
    const ChapterData chapter = ChapterData::fromJson(stored);
    Json out = chapter.toJson();
    // THEN the object sections are read, the alias stays, and the merged metadata is written
    ASSERT_EQ(chapter.chapterData.size(), 1);
    EXPECT_EQ(chapter.chapterData.first().name, "S1");
    EXPECT_EQ(chapter.chapterName, "Chapter 1");
    out["chapter_data"] = "D";
    out["chapters"] = "C";
    EXPECT_EQ(jsonDump(out),
              R"({"keep":true,"name":"Chapter 1","chapters":"C","chapter_correct_rate":"12.50",)"
              R"("multilingual_corpus_label":{},"multilingual_tags":{},)"
              R"("multilingual_test_names":{},"multilingual_chapter_names":{},)"
              R"("multilingual_abstract":{},"_scalar_test_name":"S1",)"
              R"("_scalar_chapter_name":"Chapter 1","chapter_name":"Chapter 1",)"
              R"("chapter_data":"D","chapter_words_number":0})");
}

TEST(ChapterRecordTest, WritesItsSectionsWhereTheStoredOnesStood) {
    // GIVEN a chapter whose sections stand between its other keys
    const ChapterData chapter = ChapterData::fromJson(
        parse(R"({"chapter_name":"C","chapter_data":[{"name":"S1","words_data":[{"word":"a"}]}],)"
              R"("keep":1})"));
    // WHEN written
    const Json out = chapter.toJson();
    // THEN the sections come from the record, at the stored place, the keys after them kept
    const std::vector<std::string> keys = [&] {
        std::vector<std::string> names;
        for (auto it = out.begin(); it != out.end(); ++it) {
            names.push_back(it.key());
        }
        return names;
    }();
    ASSERT_GE(keys.size(), 3u);
    EXPECT_EQ(keys[0], "chapter_name");
    EXPECT_EQ(keys[1], "chapter_data");
    EXPECT_EQ(keys[2], "keep");
    EXPECT_EQ(out["chapter_data"], Json::array({chapter.chapterData.first().toJson()}));
    EXPECT_EQ(out["chapter_data"][0]["words_data"][0]["word"], "a");
}

TEST(ChapterRecordTest, WordTypeErrorReachesTheCaller) {
    EXPECT_THROW(
        ChapterData::fromJson(parse(R"({"chapter_data":[{"words_data":[{"input_history":1}]}]})")),
        JsonTypeError);
}

}  // namespace
}  // namespace corvanta
