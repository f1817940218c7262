#include <gtest/gtest.h>

#include "app_locale.h"
#include "case_names.h"
#include "corpus_metadata_localization.h"
#include "locale_controller.h"
#include "models/corpus_localized_metadata.h"
#include "practice_json.h"

namespace corvanta {
namespace {

using testing_json::j;
using testing_json::text;

struct CandidatesCase {
    std::string name;
    QString locale;
    QStringList candidates;
};

class LocaleCandidatesTest : public ::testing::TestWithParam<CandidatesCase> {};

TEST_P(LocaleCandidatesTest, listsTheKeysInOrder) {
    EXPECT_EQ(corpusLocaleKeys(GetParam().locale), GetParam().candidates);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, LocaleCandidatesTest,
    ::testing::Values(CandidatesCase{"zh-Hans",
                                     "zh-Hans",
                                     {"zh-hans", "zh-hans-", "zh-", "zh-cn", "zh-sg",
                                      "simplified-chinese", "zh"}},
                      CandidatesCase{"zh-Hant",
                                     "zh-Hant",
                                     {"zh-hant", "zh-hant-", "zh-", "zh-tw", "zh-hk", "zh-mo",
                                      "traditional-chinese", "zh"}},
                      CandidatesCase{"zh-TW",
                                     "zh_TW",
                                     {"zh-tw", "zh-hant-tw", "zh-hk", "zh-mo", "zh-hant",
                                      "traditional-chinese", "zh"}},
                      CandidatesCase{"pt-BR", "pt-BR", {"pt-br", "pt", "portuguese"}},
                      CandidatesCase{"en", "en", {"en", "english"}},
                      CandidatesCase{"fi", "fi", {"fi", "finnish"}},
                      CandidatesCase{"unknown language", "tlh", {"tlh"}}),
    testing::NameOfCase{});

TEST(CorpusLocaleKeyTest, normalisesCaseUnderscoresAndBlanks) {
    EXPECT_EQ(corpusLocaleKey(" Simplified  Chinese "), "simplified-chinese");
    EXPECT_EQ(corpusLocaleKey("zh_TW"), "zh-tw");
}

TEST(CorpusMetadataReadTest, mapsMayArriveAsJsonTextAndOddValuesGiveEmptyMaps) {
    // GIVEN the same label map as an object and as JSON text
    const auto asObject = CorpusLocalizedMetadata::fromJson(
        j(R"({"multilingual_corpus_label":{" en ":" Fruit ","de":"","ja":["果物", "", "集"]}})"));
    const auto asText = CorpusLocalizedMetadata::fromJson(j(
        R"({"multilingual_corpus_label":"{\" en \":\" Fruit \",\"de\":\"\",\"ja\":[\"果物\",\"\",\"集\"]}"})"));
    // THEN both read alike: keys and texts trimmed, blank texts dropped, lists joined by a blank
    const CorpusLocalizedMetadata::TextMap expected{{"en", "Fruit"}, {"ja", "果物 集"}};
    EXPECT_EQ(asObject.corpusLabelsByLocale, expected);
    EXPECT_EQ(asText.corpusLabelsByLocale, expected);

    // AND JSON text of a list, or text that is no JSON, gives an empty map
    for (const char* row : {R"({"multilingual_corpus_label":"[1,2]"})",
                            R"({"multilingual_corpus_label":"not json"})"}) {
        EXPECT_TRUE(CorpusLocalizedMetadata::fromJson(j(row)).corpusLabelsByLocale.isEmpty())
            << row;
    }
    // AND a blank first key gives way to the next one, an empty row to the shared empty value
    EXPECT_EQ(CorpusLocalizedMetadata::fromJson(
                  j(R"({"multilingual_test_names":"  ","localized_test_names":{"en":"U1"}})"))
                  .testNamesByLocale,
              (CorpusLocalizedMetadata::TextMap{{"en", "U1"}}));
    EXPECT_EQ(CorpusLocalizedMetadata::fromJson(j("{}")), CorpusLocalizedMetadata::empty());
    EXPECT_TRUE(CorpusLocalizedMetadata::empty().isEmpty());
}

TEST(CorpusMetadataReadTest, tagsSplitOnSeparatorsWithoutRepeatsOfAnyCase) {
    // GIVEN a tag text with one tag twice in different case and every kind of separator
    const auto metadata = CorpusLocalizedMetadata::fromJson(
        j(R"({"tags":"Word Book, word book；Travel|travel、旅行\n Food ;  "})"));
    // THEN each tag is kept once in its first spelling; a blank is no separator
    EXPECT_EQ(metadata.plainTags, (QStringList{"Word Book", "Travel", "旅行", "Food"}));
    // AND nested lists are flattened, and "tag" comes before "tags"
    EXPECT_EQ(CorpusLocalizedMetadata::fromJson(j(R"({"tag":[["a,b"],"B"],"tags":"c"})")).plainTags,
              (QStringList{"a", "b"}));
}

struct SelectionCase {
    std::string name;
    const char* row;
    QString locale;
    QString fallback;
    QString expected;
};

class TextSelectionTest : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(TextSelectionTest, picksTheLabelForTheLocale) {
    const auto metadata = CorpusLocalizedMetadata::fromJson(j(GetParam().row));
    EXPECT_EQ(metadata.corpusLabelFor(GetParam().locale, GetParam().fallback), GetParam().expected);
}

const char* kPlainAndEnglish =
    R"({"corpus_label":"水果","multilingual_corpus_label":{"en":"Fruit"}})";
const char* kTaiwanAndEnglish = R"({"multilingual_corpus_label":{"zh_TW":"水果集","en":"Fruit"}})";

INSTANTIATE_TEST_SUITE_P(
    Cases, TextSelectionTest,
    ::testing::Values(
        SelectionCase{"zhHans_plain", kPlainAndEnglish, "zh-Hans", "", "水果"},
        SelectionCase{"zhHant_plain", kPlainAndEnglish, "zh-Hant", "", "水果"},
        SelectionCase{"en_entry", kPlainAndEnglish, "en", "", "Fruit"},
        SelectionCase{"de_plain_as_fallback", kPlainAndEnglish, "de", "Obst?", "水果"},
        SelectionCase{"zhHant_exact_tw", kTaiwanAndEnglish, "zh-Hant", "", "水果集"},
        SelectionCase{"zhHans_prefix_zh", kTaiwanAndEnglish, "zh-Hans", "", "水果集"},
        SelectionCase{"fi_first_entry", kTaiwanAndEnglish, "fi", "", "水果集"},
        SelectionCase{"fi_caller_fallback", kTaiwanAndEnglish, "fi", " Hedelmä ", "Hedelmä"},
        SelectionCase{"exact_before_prefix",
                      R"({"multilingual_corpus_label":{"en_US":"US","English":"Any"}})", "en", "",
                      "Any"},
        SelectionCase{"prefixes_in_map_order",
                      R"({"multilingual_corpus_label":{"en_US":"US","en US":"Spaced"}})", "en", "",
                      "US"},
        SelectionCase{"zh_before_zhHansCn",
                      R"({"multilingual_corpus_label":{"zh-Hans-CN":"CN","zh":"ZH"}})", "zh-Hans",
                      "", "ZH"},
        SelectionCase{"nothing_known", "{}", "en", "", ""}),
    testing::NameOfCase{});

TEST(CorpusMetadataTagsTest, picksTagsForTheLocale) {
    const auto metadata = CorpusLocalizedMetadata::fromJson(
        j(R"({"tags":"水果","multilingual_tags":{"de":"Obst, Essen","ja":[]}})"));
    EXPECT_EQ(metadata.tagsFor("zh-Hant", {"x"}), QStringList{"水果"});
    EXPECT_EQ(metadata.tagsFor("de"), (QStringList{"Obst", "Essen"}));
    // No English list: the plain tags win over the given ones
    EXPECT_EQ(metadata.tagsFor("en", {"Fruit"}), QStringList{"水果"});
    // No plain tags: the given ones, trimmed and unique, else the first list of the map
    const auto noPlain =
        CorpusLocalizedMetadata::fromJson(j(R"({"multilingual_tags":{"de":"Obst"}})"));
    EXPECT_EQ(noPlain.tagsFor("en", {" Fruit ", "fruit"}), QStringList{"Fruit"});
    EXPECT_EQ(noPlain.tagsFor("en"), QStringList{"Obst"});
    EXPECT_EQ(metadata.tagsByLocale.size(), 1) << "an empty tag list is no entry";
}

TEST(CorpusMetadataMergeTest, localeMapsKeepThisValueAndPlainTextsTakeTheOther) {
    // GIVEN a chapter with an English label and a section with its own English label
    const auto chapter = CorpusLocalizedMetadata::fromJson(j(
        R"({"corpus_label":"章","tags":"A","multilingual_corpus_label":{"en":"Mine","EN":"Upper"},
            "multilingual_tags":{"en":["x"]}})"));
    const auto section = CorpusLocalizedMetadata::fromJson(j(
        R"({"corpus_label":"节","tags":"a|B","multilingual_corpus_label":{"en":"Theirs","de":"De"},
            "multilingual_tags":{"en":"X, y","de":"z"},"name":"Unit"})"));
    // WHEN merged
    const auto merged = chapter.merge(section);
    // THEN this value's "en" label stays, exact keys only, and the other's new keys are added
    EXPECT_EQ(merged.corpusLabelsByLocale,
              (CorpusLocalizedMetadata::TextMap{{"en", "Mine"}, {"EN", "Upper"}, {"de", "De"}}));
    EXPECT_EQ(merged.tagsByLocale,
              (CorpusLocalizedMetadata::TagMap{{"en", {"x", "y"}}, {"de", {"z"}}}));
    EXPECT_EQ(merged.plainTags, (QStringList{"A", "B"}));
    // AND the plain texts are the other's where it has one
    EXPECT_EQ(merged.plainCorpusLabel, "节");
    EXPECT_EQ(merged.plainTestName, "Unit");
    // AND merging nothing changes nothing, merging into nothing copies the other
    EXPECT_EQ(chapter.merge(CorpusLocalizedMetadata::empty()), chapter);
    EXPECT_EQ(CorpusLocalizedMetadata::empty().merge(section), section);
}

TEST(CorpusMetadataJsonTest, writesTheMapsAlwaysAndThePlainTextsWhenPresent) {
    const auto metadata = CorpusLocalizedMetadata::fromJson(
        j(R"({"title":"T","tag":"a","summary":"S","multilingual_chapter_names":{"en":"C"}})"));
    EXPECT_EQ(text(metadata.toJson()),
              R"({"multilingual_corpus_label":{},"multilingual_tags":{},)"
              R"("multilingual_test_names":{},"multilingual_chapter_names":{"en":"C"},)"
              R"("multilingual_abstract":{},"_scalar_corpus_label":"T","_scalar_tags":["a"],)"
              R"("_scalar_abstract":"S"})");
    // A row that carries toJson's keys is read back from its first plain texts
    Json localized = metadata.toJson();
    localized["corpus_label"] = "Translated";
    EXPECT_EQ(CorpusLocalizedMetadata::fromJson(localized), metadata);
}

class LocalizedRowTest : public ::testing::Test {
protected:
    void SetUp() override { LocaleController::instance()->setLocale(std::nullopt); }
    void TearDown() override { LocaleController::instance()->setLocale(std::nullopt); }
};

TEST_F(LocalizedRowTest, localisesEachFieldAndAddsTheMetadata) {
    // GIVEN a section row with translations, read while no locale is chosen (English)
    const Json row = j(R"({"id":7,"corpus_label":"水果","name":"第一课","tags":"水果、食物",
        "abstract":"  ","multilingual_corpus_label":{"en":"Fruit"},
        "multilingual_test_names":{"en":"Lesson 1"},"multilingual_tags":{"en":"fruit|food"}})");
    const Json out = localizedCorpusRow(row, "Default chapter");
    EXPECT_EQ(
        text(out),
        R"({"id":7,"corpus_label":"Fruit","name":"Lesson 1","tags":["fruit","food"],)"
        R"("abstract":"","multilingual_corpus_label":{"en":"Fruit"},)"
        R"("multilingual_test_names":{"en":"Lesson 1"},)"
        R"("multilingual_tags":{"en":["fruit","food"]},"test_name":"Lesson 1","tag":"fruit、food",)"
        R"("multilingual_chapter_names":{},"multilingual_abstract":{},)"
        R"("_scalar_corpus_label":"水果","_scalar_tags":["水果","食物"],)"
        R"("_scalar_test_name":"第一课"})");
    EXPECT_EQ(text(row["tags"]), R"("水果、食物")") << "the input is not changed";
    // AND a Chinese locale shows the plain texts, joining "tag" with the ideographic comma
    LocaleController::instance()->setLocale(AppLocale::fromParts("zh", "Hans"));
    const Json chinese = localizedCorpusRow(j(R"({"tag":"a,b","chapter":"第一章"})"));
    EXPECT_EQ(chinese["tag"], "a、b");
    EXPECT_EQ(chinese["tags"], j(R"(["a","b"])"));
    EXPECT_EQ(chinese["chapter_name"], "第一章");
}

TEST_F(LocalizedRowTest, addsTagKeysOnlyWhereTheRowHasThemOrTagsExist) {
    const Json none = localizedCorpusRow(j(R"({"name":"x"})"), QString(), "en");
    EXPECT_FALSE(none.contains("tags"));
    EXPECT_FALSE(none.contains("tag"));
    EXPECT_FALSE(none.contains("chapter_name")) << "no raw chapter and no map";
    const Json emptyTag = localizedCorpusRow(j(R"({"tag":""})"), QString(), "en");
    EXPECT_EQ(emptyTag["tag"], "");
    EXPECT_FALSE(emptyTag.contains("tags"));
    // The default chapter serves a row whose chapter names are known only by translation
    const Json defaulted = localizedCorpusRow(
        j(R"({"multilingual_chapter_names":{"de":"Kapitel"}})"), "Chapter", "en");
    EXPECT_EQ(defaulted["chapter_name"], "Chapter");
}

TEST_F(LocalizedRowTest, chapterTreeUnitesItsSectionsAndDropsWhatIsNoMap) {
    const Json tree = localizedCorpusChapterTree(j(R"([
        {"chapter_name":"一","chapter_data":[
            {"name":"a","multilingual_chapter_names":{"en":"One"},"tags":"t1"}, 5,
            {"name":"b","tags":"T1|t2","chapter_name":"壹"}]},
        "not a chapter",
        {"chapter_name":"二"}])"));
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[0]["chapter_data"].size(), 2u);
    EXPECT_EQ(tree[0]["chapter_name"], "One");
    EXPECT_EQ(tree[0]["_scalar_tags"], j(R"(["t1","t2"])"));
    EXPECT_EQ(tree[0]["_scalar_chapter_name"], "壹") << "the last section's plain text";
    EXPECT_EQ(tree[1]["chapter_data"], Json::array());
    EXPECT_EQ(localizedCorpusChapterTree(j(R"({"chapter_data":[]})")), Json::array());
}

}  // namespace
}  // namespace corvanta
