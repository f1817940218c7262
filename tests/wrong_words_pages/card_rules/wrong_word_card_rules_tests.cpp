/*
 * Checks the display rules of a wrong-word card: phonetic and meaning text, the summary of wrong
 * answers, icons and colours, tags, title size, number tiles and the wave shape. Each test passes
 * literal values to free functions and compares what comes back. The summary tests build their
 * words from JSON through WordData::fromJson, so they also rest on how that parser reads
 * input_history and show_words. No state is shared between the tests.
 */
#include "pages/wrong_words/wrong_word_card_rules.h"

#include "models/word_data.h"
#include "practice_json.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using testing_json::j;

WordData wordFrom(const std::string& json) {
    return WordData::fromJson(j(json));
}

// One row of the parameter table. The name becomes the test's suffix, so it must be unique in the
// suite and made of letters, digits or underscores.
struct TextCase {
    const char* name;
    const char* input;
    const char* expected;
};

class PhoneticTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(PhoneticTest, showsBetweenSpacedSlashes) {
    EXPECT_EQ(wrongWordDisplayPhonetic(QString::fromUtf8(GetParam().input)),
              QString::fromUtf8(GetParam().expected));
}

// Just the outer slashes are replaced: "/a/b/" keeps its inner one. Text with nothing between the
// slashes gives an empty string, not a pair of bare slashes.
INSTANTIATE_TEST_SUITE_P(
    CardRules, PhoneticTest,
    ::testing::Values(TextCase{"stored", "/ˈæp.əl/", "/ ˈæp.əl /"},
                      TextCase{"bare", " kæt ", "/ kæt /"},
                      TextCase{"innerSlashes", "/a/b/", "/ a b /"},
                      TextCase{"blank", "  ", ""}, TextCase{"onlySlashes", "//", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CardRules, meaningTakesAsciiPunctuation) {
    EXPECT_EQ(wrongWordNormalizeMeaning(QStringLiteral("n. 苹果；果实，（植物）")),
              QStringLiteral("n. 苹果;果实,(植物)"));
}

TEST(CardRules, shortWordListsDistinctWrongAnswersNewestFirst) {
    // " aple " is trimmed, "APPLE" and "apple" equal the word when case is ignored, the second
    // "aple" is a repeat and the blank entry is dropped, which leaves "aple, appel".
    const WordData word = wordFrom(R"({"word":"apple","input_history":[
        {"t":5,"v":" aple "},{"t":4,"v":"APPLE"},{"t":3,"v":"apple"},{"t":2,"v":"aple"},
        {"t":1,"v":"appel"},{"t":0,"v":"  "}]})");
    EXPECT_EQ(wrongWordInputSummary(word), QStringLiteral("aple, appel"));
}

TEST(CardRules, longSentenceListsShowWordInputsWithRepeats) {
    const QString sentence = QStringLiteral("This sentence has forty-one characters ok");
    // The sentence must be one past the limit of 40, or the first expectation below would read the
    // history instead of show_words.
    ASSERT_EQ(sentence.size(), 41);
    // Rows a and b count as wrong (false and "no"), c and d as right ("Yes" and 1). The comma, the
    // empty input and the row without input add nothing, so the result is "x, x" with its repeat
    // kept.
    Json data = j(R"({"input_history":[{"t":1,"v":"typed"}],"show_words":[
        {"letter":"a","input_letter":"x","correct":false},
        {"letter":"b","input_letter":"x","correct":"no"},
        {"letter":"c","input_letter":"y","correct":"Yes"},
        {"letter":"d","input_letter":"z","correct":1},
        {"letter":",","input_letter":";","class":"punctuation"},
        {"letter":"e","input_letter":""},
        {"letter":"f"}]})");
    data["word"] = sentence.toStdString();
    EXPECT_EQ(wrongWordInputSummary(WordData::fromJson(data)), QStringLiteral("x, x"));

    // One grapheme fewer: the history is read instead.
    data["word"] = sentence.left(40).toStdString();
    EXPECT_EQ(wrongWordInputSummary(WordData::fromJson(data)), QStringLiteral("typed"));
}

TEST(CardRules, graphemesNotCodeUnitsDecideTheSwitchAndTheCut) {
    // 40 emoji are 80 code units but 40 characters: still a short word.
    const QString emoji = QString::fromUtf8("😀").repeated(40);
    Json data = j(R"({"input_history":[{"t":1,"v":"wrong"}]})");
    data["word"] = emoji.toStdString();
    EXPECT_EQ(wrongWordInputSummary(WordData::fromJson(data)), QStringLiteral("wrong"));

    Json many = j(R"({"word":"w","input_history":[]})");
    many["input_history"].push_back({{"t", 1}, {"v", QString::fromUtf8("😀").repeated(101).toStdString()}});
    const auto cut = wrongWordInputSummary(WordData::fromJson(many));
    ASSERT_TRUE(cut);
    // 101 characters are over the limit of 100, so 97 are kept and three dots bring the text back
    // to 100.
    EXPECT_EQ(*cut, QString::fromUtf8("😀").repeated(97) + QStringLiteral("..."));
}

TEST(CardRules, summaryOfExactlyOneHundredIsKept) {
    Json data = j(R"({"word":"w","input_history":[]})");
    data["input_history"].push_back({{"t", 1}, {"v", std::string(100, 'a')}});
    EXPECT_EQ(wrongWordInputSummary(WordData::fromJson(data)), QString(100, QLatin1Char('a')));
    // A word without any history gives no summary at all, which differs from an empty string.
    EXPECT_FALSE(wrongWordInputSummary(wordFrom(R"({"word":"w"})")));
}

TEST(CardRules, visualsMatchKeywordsExactlyElseBySeed) {
    EXPECT_EQ(wrongWordsFeatureCardVisuals(QStringLiteral("pilot"), 3).icon,
              QStringLiteral("flight"));
    EXPECT_EQ(wrongWordsFeatureCardVisuals(QStringLiteral("reporter"), 0).color,
              QColor(0x0EA5E9));
    // A capital letter misses the table: the seed decides.
    const WrongWordCardVisuals capital = wrongWordsFeatureCardVisuals(QStringLiteral("Pilot"), 4);
    EXPECT_EQ(capital.icon, QStringLiteral("keyboard"));
    EXPECT_EQ(capital.color, QColor(0xEF4444));
    // A remainder of a negative number is not positive in C++, so a negative seed needs care
    // before it can pick a table entry.
    EXPECT_EQ(wrongWordsFeatureCardVisuals(QStringLiteral("x"), -9).icon,
              QStringLiteral("library_books"));
    EXPECT_EQ(wrongWordsFeatureCardVisuals(QStringLiteral("x"), 15).icon,
              QStringLiteral("wifi_off"));
    EXPECT_EQ(wrongWordsFeatureCardVisuals(QStringLiteral("x"), 15).color.alpha(), 255);
}

TEST(CardRules, tagsShowLanguageAndRepeatedMistakesAtHalfOpacity) {
    const QColor accent(0x3B82F6);
    const auto both = wrongWordsFeatureWrongWordCardTags(QStringLiteral("EN"), 2, accent,
                                                         QColor(Qt::gray));
    ASSERT_TRUE(both);
    ASSERT_EQ(both->size(), 2);
    EXPECT_EQ(both->at(0).text, QStringLiteral("EN"));
    // rgb() leaves the opacity out, so this compares the hue although the tag itself is
    // translucent.
    EXPECT_EQ(both->at(0).color.rgb(), accent.rgb());
    EXPECT_NEAR(both->at(1).color.alphaF(), 0.5, 0.01);

    // Without an accent the tag takes the fallback colour given last.
    const auto one = wrongWordsFeatureWrongWordCardTags(QString(), 2, std::nullopt,
                                                        QColor(Qt::gray));
    ASSERT_TRUE(one);
    ASSERT_EQ(one->size(), 1);
    EXPECT_EQ(one->at(0).color.rgb(), QColor(Qt::gray).rgb());

    EXPECT_EQ(wrongWordsFeatureWrongWordCardTags(QStringLiteral("EN"), 1, accent, accent)->size(),
              1);
    // With no language and a single mistake there is nothing to show, and the result is null, not
    // an empty list.
    EXPECT_FALSE(wrongWordsFeatureWrongWordCardTags(QString(), 1, accent, accent));
}

TEST(CardRules, titleSizeAndTileColours) {
    // The size drops between 40 and 41 characters, and the flag takes two off on either side of
    // that step.
    EXPECT_EQ(wrongWordTitleSize(QString(40, QLatin1Char('a')), true), 24);
    EXPECT_EQ(wrongWordTitleSize(QString(40, QLatin1Char('a')), false), 26);
    EXPECT_EQ(wrongWordTitleSize(QString(41, QLatin1Char('a')), true), 17);
    EXPECT_EQ(wrongWordTitleSize(QString(41, QLatin1Char('a')), false), 19);
    EXPECT_EQ(wrongWordNumberTileColors(4).fill, QColor(0xFFE9EC));
    EXPECT_EQ(wrongWordNumberTileColors(12).text, QColor(0xE11D48));
    EXPECT_EQ(wrongWordNumberTileColors(-1).text, QColor(0x7C3AED));
}

TEST(CardRules, waveIsStablePerSeedAndStaysInItsBands) {
    const WrongWordWaveShape a = wrongWordWaveShape(7, 110, 110);
    const WrongWordWaveShape b = wrongWordWaveShape(7, 110, 110);
    EXPECT_EQ(a.start, b.start);
    EXPECT_EQ(a.control2, b.control2);
    EXPECT_NE(wrongWordWaveShape(8, 110, 110).start, a.start);
    // On a side of 110 the bands are shares of the side: the start lies on the bottom edge between
    // 10% and 30% (11 to 33), the end on the right edge within the same band, control1 at 50% (55)
    // or lower down, and control2 left of 70% (77).
    EXPECT_EQ(a.start.y(), 110);
    EXPECT_GE(a.start.x(), 11);
    EXPECT_LT(a.start.x(), 33);
    EXPECT_EQ(a.end.x(), 110);
    EXPECT_GE(a.end.y(), 11);
    EXPECT_LT(a.end.y(), 33);
    EXPECT_GE(a.control1.y(), 55);
    EXPECT_LT(a.control2.x(), 77);
}

}  // namespace
}  // namespace corvanta
