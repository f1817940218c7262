#include <gtest/gtest.h>

#include <string>

#include "models/bundled_asset_path.h"
#include "models/json_value_utils.h"
#include "models/word_data.h"
#include "records_test_support.h"
#include "viewmodels/text_input.h"

namespace corvanta {
namespace {

using test::parse;

TEST(WordDataJsonTest, RoundTripKeepsUnknownKeysPositionsAndDropsLegacyKeys) {
    // GIVEN a stored word from an older writer: unknown keys, legacy keys, aliases, an
    // example twice, text values where numbers and booleans belong
    const Json stored = parse(R"({"zeta":1,"word":"apple","phone":"x","trans":"苹果",
        "original_index":"5","trans_language":"en-US","sybolls":"ap-ple",
        "translate_list":[{"language":"en-GB","value":"apple fruit"},{"language":"ja","value":"  "}],
        "score":2.0,
        "input_history":[{"t":"100","v":"aple","p":"error_word","extra":true},
                         {"t":200,"v":"apple","p":"all_word","r":1}],
        "examples":[{"text":"An apple.","translation":"一个苹果","trans":"x"},
                    {"text":"An apple a day.","translation":"","trans":"x","source":"book"}],
        "sentence":[{"sentence":"An apple.","translation":"一个苹果"}],
        "image_url":"a.png; b.png","correct":"YES"})");

    // WHEN it is read and written back
    const WordData word = WordData::fromJson(stored);

    // THEN existing keys keep their place, legacy keys are gone, the writer's keys follow in
    // their fixed order and the conditional keys appear where their condition holds
    EXPECT_EQ(jsonDump(word.toJson()),
              R"({"zeta":1,"word":"apple","original_index":5,"trans_language":"en",)"
              R"("sybolls":"ap-ple","score":2.0,"input_history":[{"t":100,"v":"aple",)"
              R"("p":"error_word","extra":true},{"t":200,"v":"apple","p":"all_word","r":true}],)"
              R"("sentence":[{"sentence":"An apple.","translation":"一个苹果","test":""},)"
              R"({"translation":"","source":"book","sentence":"An apple a day.","test":"book"}],)"
              R"("image_url":"a.png; b.png","correct":true,"phonetic":"","trans_str":"",)"
              R"("trans_languages":["en"],"id":"","audio_src":"","image_src":"a.png",)"
              R"("input_value":"","practiced":false,"pass":false,"time":"","show_words":[],)"
              R"("translateList":[{"languageCode":"en","text":"apple fruit"}],)"
              R"("syllables":"ap-ple","images":["a.png","b.png"]})");
    EXPECT_EQ(word.imageSrc(), "a.png");
    EXPECT_TRUE(word.correct);
    EXPECT_EQ(word.sentences().size(), 2);
}

TEST(WordDataJsonTest, WordBuiltInCodeWritesOnlyUnconditionalKeysInOrder) {
    // GIVEN a word built in code with an answer added in code
    WordData word;
    word.word = QStringLiteral("cat");
    word.inputHistory = {InputHistory{10, QStringLiteral("cat"), QStringLiteral("all_word"), true}};
    // WHEN written
    // THEN the fixed keys come in order, the answer carries "r", and no conditional key appears
    EXPECT_EQ(jsonDump(word.toJson()),
              R"({"original_index":0,"word":"cat","phonetic":"","trans_str":"",)"
              R"("trans_language":"zh_cn","trans_languages":["zh_cn"],"id":"","audio_src":"",)"
              R"("image_src":"","input_value":"","practiced":false,"correct":false,"pass":false,)"
              R"("time":"","input_history":[{"t":10,"v":"cat","p":"all_word","r":true}],)"
              R"("show_words":[],"sentence":[]})");
}

TEST(WordDataJsonTest, ConditionalKeysFollowTheSourceEvenWhenEmpty) {
    // GIVEN a source that held empty conditional keys and one with a single image under images
    const WordData word = WordData::fromJson(
        parse(R"({"translation_audio_src":"","word_split":[" "],"new_paragraph":0,)"
              R"("image_id":null,"images":["only.png"]})"));
    // WHEN written
    const Json out = word.toJson();
    // THEN keys the source had are written again; images stays only through the copy
    EXPECT_EQ(jsonDump(out["translation_audio_src"]), R"("")");
    EXPECT_EQ(jsonDump(out["word_split"]), "[]");
    EXPECT_EQ(jsonDump(out["new_paragraph"]), "false");
    EXPECT_EQ(jsonDump(out["image_id"]), R"("")");
    EXPECT_EQ(jsonDump(out["images"]), R"(["only.png"])");
    EXPECT_EQ(jsonDump(out["image_src"]), R"("only.png")");
    EXPECT_FALSE(out.contains("translation_audio_language"));
    EXPECT_FALSE(out.contains("syllables"));
}

TEST(WordDataJsonTest, AnswerListThatIsNoListIsATypeError) {
    // GIVEN an input_history that is a text WHEN read THEN a type error reaches the caller
    EXPECT_THROW(WordData::fromJson(parse(R"({"input_history":"x"})")), JsonTypeError);
    EXPECT_NO_THROW(WordData::fromJson(parse(R"({"input_history":null})")));
}

TEST(WordDataJsonTest, AliasesAreReadInTheirOwnOrderWhateverTheObjectsOrder) {
    // A null alias counts as absent; the object lists the later aliases first.
    const WordData word = WordData::fromJson(parse(R"({"transAudioSrc":"late.mp3","sybolls":"b-c",
        "translation_audio_src":null,"trans_audio_src":"early.mp3","syllables":"a-b",
        "imageId":"i2","image_id":"i1","wordSplit":["x"],"word_split":null})"));
    EXPECT_EQ(word.syllables(), "a-b");
    EXPECT_EQ(word.translationAudioSrc(), "early.mp3");
    EXPECT_EQ(word.imageId(), "i1");
    EXPECT_EQ(word.wordSplit(), QStringList{"x"});
}

TEST(WordDataJsonTest, ClearPracticeStateKeepsSourceKeys) {
    // GIVEN a practised word with an unknown key
    const WordData word = WordData::fromJson(parse(
        R"({"word":"a","keep":1,"practiced":true,"input_value":"x","input_history":[{"t":1}]})"));
    // WHEN its answer state is cleared
    const Json out = word.clearPracticeState().toJson();
    // THEN the answer fields are reset and the unknown key survives
    EXPECT_EQ(jsonDump(out["keep"]), "1");
    EXPECT_EQ(jsonDump(out["practiced"]), "false");
    EXPECT_EQ(jsonDump(out["input_value"]), R"("")");
    EXPECT_EQ(jsonDump(out["input_history"]), "[]");
}

TEST(WordDataJsonTest, CopiesShareRarelySetMembersUntilOneChangesThem) {
    // GIVEN a word with images and a split, and a copy of it
    const WordData word = WordData::fromJson(
        parse(R"({"word":"apple","images":["a.png","b.png"],"word_split":["ap","ple"]})"));
    const Json written = word.toJson();
    WordData copy = word;
    // WHEN the copy's lookup results change and another member is emptied
    copy.setTokenImageSources({QStringLiteral("t.png")});
    copy.setImageSrc(QString());
    copy.setWordSplit({});
    // THEN the copy reads its own values and the original reads and writes what it did
    EXPECT_EQ(copy.tokenImageSources(), QStringList{"t.png"});
    EXPECT_TRUE(copy.imageSrc().isEmpty());
    EXPECT_EQ(copy.imageSources(), (QStringList{"a.png", "b.png"}));
    EXPECT_TRUE(word.tokenImageSources().isEmpty());
    EXPECT_EQ(word.imageSrc(), "a.png");
    EXPECT_EQ(word.wordSplit(), (QStringList{"ap", "ple"}));
    EXPECT_EQ(jsonDump(word.toJson()), jsonDump(written));
    // AND a word without them that is given empty values writes what it wrote before
    WordData plain = WordData::fromJson(parse(R"({"word":"pear"})"));
    const std::string plainWritten = jsonDump(plain.toJson());
    plain.setImageSources({});
    plain.setSyllables(QString());
    EXPECT_EQ(jsonDump(plain.toJson()), plainWritten);
}

TEST(WordDataJsonTest, AnswerListsAndLanguagesAreSharedByCopiesUntilOneChangesThem) {
    // GIVEN a word whose answer list mixes entries with values that are no entry, and which
    // names its own languages, and a copy of it
    const WordData word = WordData::fromJson(parse(R"({"word":"apple","trans_languages":["en","ja"],
        "input_history":[1,{"t":2,"v":"aple"},"x",{"t":1,"v":"apel","r":false},null]})"));
    const std::string written = jsonDump(word.toJson());
    WordData copy = word;
    // WHEN the copy gains an answer and is set back to the default language
    copy.inputHistory.append(
        InputHistory{3, QStringLiteral("apple"), QStringLiteral("all_word"), true});
    copy.setTransLanguages({QStringLiteral("zh_cn")});
    // THEN the copy reads its entries newest first, then the read ones in their order
    const auto values = [](const WordData& w) {
        QStringList out;
        for (const InputHistory& entry : w.inputHistory) {
            out.append(entry.value);
        }
        return out;
    };
    EXPECT_EQ(values(copy), (QStringList{"aple", "apel", "apple"}));
    EXPECT_EQ(copy.inputHistory.last().timeSeconds, 3);
    EXPECT_EQ(copy.transLanguages(), QStringList{"zh_cn"});
    EXPECT_EQ(jsonDump(copy.toJson()["trans_languages"]), R"(["zh_cn"])");
    // AND the original reads and writes what it did, entries without "r" still written without it
    EXPECT_EQ(values(word), (QStringList{"aple", "apel"}));
    EXPECT_EQ(word.transLanguages(), (QStringList{"en", "ja"}));
    EXPECT_EQ(jsonDump(word.toJson()), written);
    EXPECT_EQ(jsonDump(word.toJson()["input_history"]),
              R"([{"t":2,"v":"aple","p":""},{"t":1,"v":"apel","r":false,"p":""}])");
    // AND a list assigned from a QList, or cleared, reads as that list
    copy.inputHistory = copy.inputHistory.toList().mid(1);
    EXPECT_EQ(values(copy), (QStringList{"apel", "apple"}));
    copy.inputHistory.clear();
    EXPECT_TRUE(copy.inputHistory.isEmpty());
    EXPECT_EQ(copy.inputHistory.begin(), copy.inputHistory.end());
}

struct ImageCase {
    const char* object;
    QStringList expected;
};

void PrintTo(const ImageCase& c, std::ostream* os) {
    *os << c.object;
}

class ImageSourcesTest : public ::testing::TestWithParam<ImageCase> {};

TEST_P(ImageSourcesTest, ReadsImageReferences) {
    // GIVEN image references under any of the stored keys WHEN read THEN they are cleaned
    EXPECT_EQ(jsonImageSources(parse(GetParam().object)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ImageSourcesTest,
    ::testing::Values(
        ImageCase{R"({})", {}}, ImageCase{R"({"image_url":"a.png"})", {"a.png"}},
        ImageCase{R"({"image_src":"a.png;b.png"})", {"a.png", "b.png"}},
        ImageCase{R"({"image_src":"a.png,b.png\nc.png"})", {"a.png,b.png", "c.png"}},
        ImageCase{R"({"image_src":" , a.png ,"})", {"a.png"}},
        ImageCase{R"({"image_src":"[\"x.png\",\" \",null,\"y.png\"]"})", {"x.png", "y.png"}},
        ImageCase{R"({"image_src":"[broken"})", {"[broken"}},
        ImageCase{R"({"image_src":"[]"})", {"[]"}},
        ImageCase{R"({"images":[],"pictures":["p.png"]})", {"p.png"}},
        ImageCase{R"({"images":[" ",null],"image_src":"z.png"})", {"z.png"}},
        ImageCase{R"({"image":["i1.png","i2.png"],"images":"ignored.png"})", {"i1.png", "i2.png"}},
        ImageCase{R"({"image_src":"  ","image_url":"u.png"})", {"u.png"}},
        ImageCase{R"({"images":["assets/images/A.PNG"]})", {"assets/app_images/images/A.webp"}}));

TEST(ImageSourcesTest, KeepsAtMostNine) {
    // GIVEN twelve images WHEN read THEN the first nine remain
    Json list = Json::array();
    for (int i = 0; i < 12; ++i) {
        list.push_back("i" + std::to_string(i));
    }
    const WordData word = WordData::fromJson(Json{{"images", list}});
    ASSERT_EQ(word.imageSources().size(), 9);
    EXPECT_EQ(word.imageSources().last(), "i8");
    EXPECT_EQ(jsonDump(word.toJson()["images"]).find("i9"), std::string::npos);
}

struct AssetCase {
    const char* path;
    const char* expected;
};

void PrintTo(const AssetCase& c, std::ostream* os) {
    *os << c.path;
}

class BundledAssetPathTest : public ::testing::TestWithParam<AssetCase> {};

TEST_P(BundledAssetPathTest, MapsLegacyAssetPaths) {
    EXPECT_EQ(normalizeBundledAssetPath(QString::fromUtf8(GetParam().path)),
              QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, BundledAssetPathTest,
    ::testing::Values(AssetCase{"  ", ""},
                      AssetCase{" assets/app_images/x.png ", "assets/app_images/x.png"},
                      AssetCase{"assets/images/a.svg", "assets/images/a.svg"},
                      AssetCase{"assets/images/.png", "assets/images/.png"},
                      AssetCase{"assets/images/a.", "assets/images/a."},
                      AssetCase{"assets/images/A.PNG", "assets/app_images/images/A.webp"},
                      AssetCase{"assets/wordimages/sub/b.jpeg",
                                "assets/app_images/wordimages/sub/b.webp"},
                      AssetCase{"assets/images/dir.v2/a", "assets/images/dir.v2/a"},
                      AssetCase{"tessera_kit/example/assets/images/red-book.png",
                                "assets/app_images/personal_vocabulary/red-book.webp"},
                      AssetCase{"0-Reference-code/corvanta_backend/media/banners/banner-300.webp",
                                "assets/app_images/backend_banners/banner-300.webp"},
                      AssetCase{"0-Reference-code/corvanta_backend/media/banners/other.webp",
                                "0-Reference-code/corvanta_backend/media/banners/other.webp"},
                      AssetCase{"https://host/a.png", "https://host/a.png"}));

struct WrongModeCase {
    const char* history;
    int requiredCount;
    bool expected;
};

void PrintTo(const WrongModeCase& c, std::ostream* os) {
    *os << c.history << " x" << c.requiredCount;
}

class ShouldMarkCorrectWrongModeTest : public ::testing::TestWithParam<WrongModeCase> {};

TEST_P(ShouldMarkCorrectWrongModeTest, CountsNewestWrongModeAnswers) {
    // GIVEN the stored answers of the word "Apple" (newest first)
    const WordData word = WordData::fromJson(
        parse(std::string(R"({"word":"Apple","input_history":)") + GetParam().history + "}"));
    // WHEN asked whether wrong-word practice has mastered it
    // THEN only enough newest wrong-mode answers that count as correct will do
    EXPECT_EQ(word.shouldMarkCorrectWrongMode(GetParam().requiredCount), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Histories, ShouldMarkCorrectWrongModeTest,
    ::testing::Values(
        WrongModeCase{R"([{"v":" apple ","p":"error_word"}])", 0, true},
        WrongModeCase{R"([{"v":"apple","p":"error_word"}])", 2, false},
        WrongModeCase{R"([{"v":"x","p":"wrong_mode","r":true},{"v":"APPLE","p":"error_word"}])", 2,
                      true},
        WrongModeCase{R"([{"v":"apple","p":"all_word"},{"v":"apple","p":"error_word"}])", 1, false},
        WrongModeCase{R"([{"v":"apple","p":"error_word","r":false}])", 1, false},
        WrongModeCase{R"([{"v":"apple","p":"error_word","r":null}])", 1, false},
        WrongModeCase{R"([{"v":"apple","p":"error_word"},{"v":"no","p":"all_word"}])", 1, true}));

TEST(InputHistoryTest, CorrectnessByTextThenByExplicitResult) {
    // GIVEN answers read without "r", read with "r" and built in code
    const InputHistory plain = InputHistory::fromJson(parse(R"({"v":"pear","r":null})"));
    const InputHistory flagged = InputHistory::fromJson(parse(R"({"v":"pear","r":"yes"})"));
    const InputHistory built{1, QStringLiteral("pear"), QStringLiteral("error_word"), true};
    // THEN a matching text is correct, otherwise only an explicit result counts
    EXPECT_TRUE(plain.isCorrectFor(" PEAR"));
    EXPECT_FALSE(plain.isCorrectFor("apple"));
    EXPECT_TRUE(flagged.isCorrectFor("apple"));
    EXPECT_TRUE(built.isCorrectFor("apple"));
    EXPECT_TRUE(plain.isWrongFor("apple"));
    // AND an entry read without a non-null "r" is written without it
    EXPECT_EQ(jsonDump(plain.toJson()), R"({"v":"pear","t":0,"p":""})");
    EXPECT_EQ(built.toString(), "(error_word, pear, true)");
}

TEST(InputHistoryTest, EntriesReadInTurnKeepTheirOwnTexts) {
    // GIVEN two words read one after the other, whose answers and modes repeat, change, turn
    // into numbers or null, or run longer than the texts entries share
    const std::string longer(70, 'a');
    const WordData first = WordData::fromJson(parse(R"({"word":"apple","input_history":[
        {"v":"aple","p":"error_word"},{"v":"aple","p":"error_word"},{"v":"appel"},
        {"v":7,"p":"error_word"},{"v":"7","p":""},{"v":null,"p":"all_word"}]})"));
    const WordData second = WordData::fromJson(parse(R"({"word":"pear","input_history":[
        {"v":"aple","p":"all_word"},{"v":")" + longer + R"("},{"v":")" + longer + R"(b"}]})"));
    // THEN every entry reads the texts it was stored with
    const auto texts = [](const WordData& word) {
        QStringList out;
        for (const InputHistory& entry : word.inputHistory) {
            out.append((entry.value.isNull() ? QStringLiteral("<null>") : entry.value) + "|" +
                       (entry.mode.isNull() ? QStringLiteral("<null>") : entry.mode));
        }
        return out;
    };
    EXPECT_EQ(texts(first),
              (QStringList{"aple|error_word", "aple|error_word", "appel|<null>", "7|error_word",
                           "7|", "<null>|all_word"}));
    const QString longText = QString::fromStdString(longer);
    EXPECT_EQ(texts(second), (QStringList{"aple|all_word", longText + "|<null>",
                                          longText + "b|<null>"}));
}

TEST(WordTranslationTest, SpeechUsesOwnTranslationAudioOnlyForItsLanguage) {
    // GIVEN words without a translation list but with a translation and its audio
    const Json base = parse(R"({"trans_str":"苹果","trans_language":"en",)"
                            R"("translation_audio_src":"a.mp3"})");
    Json matching = base;
    matching["translation_audio_language"] = "en-US";
    Json other = base;
    other["translation_audio_language"] = "ja";
    // WHEN the translations to read aloud are asked for
    const auto own = WordData::fromJson(matching).translationsForSpeech();
    const auto foreign = WordData::fromJson(other).translationsForSpeech();
    const auto defaulted = WordData::fromJson(base).translationsForSpeech();
    // THEN the audio is used only when its language is the word's translation language
    ASSERT_EQ(own.size(), 1);
    EXPECT_EQ(own.first().audioSrc, "a.mp3");
    EXPECT_EQ(own.first().languageCode, "en");
    ASSERT_EQ(foreign.size(), 1);
    EXPECT_EQ(foreign.first().audioSrc, "");
    EXPECT_EQ(defaulted.first().audioSrc, "a.mp3");
    EXPECT_TRUE(
        WordData::fromJson(parse(R"({"trans_str":"  "})")).translationsForSpeech().isEmpty());
}

TEST(WordTranslationTest, ReadsAliasesAndWritesTrimmedAudio) {
    const WordTranslation translation = WordTranslation::fromJson(
        parse(R"({"language_code":"pt-BR","translation":"maçã","audio_src":" m.mp3 "})"));
    EXPECT_EQ(jsonDump(translation.toJson()),
              R"({"languageCode":"pt","text":"maçã","audioSrc":"m.mp3"})");
}

TEST(WordQueriesTest, SourceQueries) {
    // GIVEN a stored word with source-only keys
    const WordData word = WordData::fromJson(
        parse(R"({"audioSrc":" s.mp3 ","dictionary_metadata_version":"2",)"
              R"("corpus_name":" ","source_corpus_name":"book-a","image_src":" "})"));
    // THEN the queries read them from the source object
    EXPECT_EQ(word.originalAudioSrc(), "s.mp3");
    EXPECT_TRUE(word.hasDictionaryMetadata());
    EXPECT_EQ(word.sourceCorpusName(), QString("book-a"));
    EXPECT_TRUE(word.allImageSources().isEmpty());
    EXPECT_EQ(WordData::fromJson(parse(R"({"audio_src":5})")).originalAudioSrc(), "");
}

TEST(TextHelpersTest, PhoneticDisplayAndLogicalInput) {
    EXPECT_EQ(composePhoneticDisplay(" /a/ ", true, true, " a-b "), "/a/ a-b");
    EXPECT_EQ(composePhoneticDisplay("/a/", false, true, " "), "");
    EXPECT_EQ(dictationLogicalInput(QString(2, QChar(0x2063))), "");
    EXPECT_EQ(dictationLogicalInput(QStringLiteral("a\u2063b")), "ab");
}

}  // namespace
}  // namespace corvanta
