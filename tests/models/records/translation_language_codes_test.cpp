#include <gtest/gtest.h>

#include "models/translation_language_codes.h"
#include "records_test_support.h"

namespace corvanta {
namespace {

using test::parse;

struct CanonicalCase {
    const char* json;
    const char* expected;
};

void PrintTo(const CanonicalCase& c, std::ostream* os) {
    *os << c.json;
}

class CanonicalTranslationLanguageTest : public ::testing::TestWithParam<CanonicalCase> {};

TEST_P(CanonicalTranslationLanguageTest, MapsStoredFormToCanonicalCode) {
    // GIVEN a language value as some writer stored it WHEN canonicalised THEN one code results
    EXPECT_EQ(canonicalTranslationLanguage(parse(GetParam().json)),
              QString::fromLatin1(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, CanonicalTranslationLanguageTest,
    ::testing::Values(CanonicalCase{R"("  zh-HANS ")", "zh_cn"},
                      CanonicalCase{R"("zh simplified")", "zh_cn"},
                      CanonicalCase{R"("CMN-CN")", "zh_cn"}, CanonicalCase{R"("zh-TW")", "zh_tw"},
                      CanonicalCase{R"("zh_Hant")", "zh_tw"}, CanonicalCase{R"("pt-BR")", "pt"},
                      CanonicalCase{R"("nn-NO")", "no"}, CanonicalCase{R"("nb")", "no"},
                      CanonicalCase{R"("zh-yue")", "yue"}, CanonicalCase{R"("EN_gb")", "en"},
                      CanonicalCase{R"("cmn-TW")", "zh_cn"}, CanonicalCase{R"("yue-HK")", "zh_cn"},
                      CanonicalCase{R"("zh-HK")", "zh_cn"}, CanonicalCase{"42", "zh_cn"},
                      CanonicalCase{"null", "zh_cn"}, CanonicalCase{R"("")", "zh_cn"}));

TEST(CanonicalTranslationLanguagesTest, DropsRepeatsAndNeverGivesEmpty) {
    // GIVEN lists, single values and nothing WHEN canonicalised as lists THEN first-seen
    // order stays, repeats go, and an empty result becomes the default
    EXPECT_EQ(canonicalTranslationLanguages(parse(R"(["en-US","en","EN_gb","ja"])")),
              (QStringList{"en", "ja"}));
    EXPECT_EQ(canonicalTranslationLanguages(parse("[]")), QStringList{"zh_cn"});
    EXPECT_EQ(canonicalTranslationLanguages(Json()), QStringList{"zh_cn"});
    EXPECT_EQ(canonicalTranslationLanguages(parse(R"("")")), QStringList{"zh_cn"});
    EXPECT_EQ(canonicalTranslationLanguages(parse(R"("fr")")), QStringList{"fr"});
}

TEST(TranslationLanguagesEqualTest, ComparesCanonicalListsInOrder) {
    EXPECT_TRUE(translationLanguagesEqual(parse(R"(["en-US"])"), parse(R"("en")")));
    EXPECT_FALSE(translationLanguagesEqual(parse(R"(["en","ja"])"), parse(R"(["ja","en"])")));
}

TEST(RecognitionCodeTest, AcceptsOnlyListedCodes) {
    // GIVEN recognition codes WHEN mapped to translation languages THEN only listed codes,
    // trimmed and in any case, are known
    EXPECT_EQ(recognitionCodeToTranslationLanguage("EN-US "), "en");
    EXPECT_EQ(recognitionCodeToTranslationLanguage("en-gb"), "en");
    EXPECT_EQ(recognitionCodeToTranslationLanguage("nb-NO"), "no");
    EXPECT_EQ(recognitionCodeToTranslationLanguage("en-AU"), "zh_cn");
    EXPECT_EQ(recognitionCodeToTranslationLanguage("en_US"), "zh_cn");
}

TEST(RecognitionCodeTest, EveryCanonicalCodeRoundTripsExceptChineseVariants) {
    // GIVEN every canonical code WHEN converted to a recognition code and back THEN it
    // returns, except the two Chinese variants without a recogniser of their own
    const QStringList codes = {"zh_cn", "zh_tw", "yue", "en", "ja", "ko", "es", "de", "fr",
                               "it",    "pt",    "ru",  "fi", "sv", "no", "nl", "da", "vi"};
    for (const QString& code : codes) {
        const QString back =
            recognitionCodeToTranslationLanguage(translationLanguageToRecognitionCode(code));
        const QString expected = (code == "zh_tw" || code == "yue") ? "zh_cn" : code;
        EXPECT_EQ(back, expected) << code.toStdString();
    }
    EXPECT_EQ(translationLanguageToRecognitionCode(QString("no")), "nb-NO");
    EXPECT_EQ(translationLanguageToRecognitionCode(QString("yue")), "cmn-CN");
}

}  // namespace
}  // namespace corvanta
