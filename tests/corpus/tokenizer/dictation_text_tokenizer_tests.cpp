/*
 * Checks how DictationTextTokenizer cuts a text into words and marks, and how it answers questions
 * about the script, using two tables of cases. A row of the first table gives a text, an optional
 * ready-made word split and the complete token list, which is compared in order and field by
 * field. A row of the second gives one text and three yes-or-no answers. To cover a new rule, add
 * a row; the test bodies stay as they are.
 */
#include <gtest/gtest.h>

#include "case_names.h"
#include "dictation_text_tokenizer.h"

namespace corvanta {
namespace {

struct Expected {
    QString text;
    bool punctuation;
    // The token's offset in UTF-16 units divided by the length of the whole text, so it lies from
    // 0 up to but not including 1. In "Hello, world..." the comma is at 5 of 15.
    double start;
    bool space;
};

Expected word(const QString& text, double start, bool space = false) {
    return {text, false, start, space};
}
// Marks are expected without the space flag even after a space, as the comma in "a ,b" shows.
Expected mark(const QString& text, double start) {
    return {text, true, start, false};
}

struct TokenizeCase {
    std::string name;
    QString text;
    QStringList wordSplit;
    QList<Expected> expected;
};

class TokenizeTest : public ::testing::TestWithParam<TokenizeCase> {};

TEST_P(TokenizeTest, cutsTheTextIntoTokens) {
    const QList<LongSentenceToken> tokens =
        DictationTextTokenizer::tokenize(GetParam().text, GetParam().wordSplit);
    const QList<Expected>& expected = GetParam().expected;
    // Must stop the test on a mismatch, because the loop indexes both lists by the same i.
    ASSERT_EQ(tokens.size(), expected.size());
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tokens[i].text, expected[i].text);
        EXPECT_EQ(tokens[i].isPunctuation, expected[i].punctuation);
        EXPECT_DOUBLE_EQ(tokens[i].relativeStart, expected[i].start);
        EXPECT_EQ(tokens[i].precededBySpace, expected[i].space);
    }
}

// Six characters and a full stop make 7 units, hence the sevenths in the expected starts.
const QString kChinese = QStringLiteral("我们今天学习。");

// A split is used only if its pieces, with spaces removed, rebuild the run exactly; one missing
// character, a mark inside or a piece across a word boundary drops it entirely. Empty or blank
// text still yields one token. A space or U+3000 sets the flag, while U+2003 and U+FEFF only
// separate. U+20000 takes two units, so the last b is at 4 of 5, or 0.8.
INSTANTIATE_TEST_SUITE_P(
    Cases, TokenizeTest,
    ::testing::Values(
        TokenizeCase{"ellipsis_one_token",
                     "Hello, world...",
                     {},
                     {word("Hello", 0), mark(",", 5.0 / 15), word("world", 7.0 / 15, true),
                      mark("...", 12.0 / 15)}},
        TokenizeCase{"four_stops", "....", {}, {mark("...", 0), mark(".", 0.75)}},
        TokenizeCase{"apostrophe_and_hyphen_in_words",
                     "don't stop-now",
                     {},
                     {word("don't", 0), word("stop-now", 6.0 / 14, true)}},
        TokenizeCase{
            "chinese_without_split", kChinese, {}, {word("我们今天学习", 0), mark("。", 6.0 / 7)}},
        TokenizeCase{
            "chinese_with_split",
            kChinese,
            {"我们", " 今 天 ", "学习"},
            {word("我们", 0), word("今天", 2.0 / 7), word("学习", 4.0 / 7), mark("。", 6.0 / 7)}},
        TokenizeCase{"split_with_a_missing_character",
                     kChinese,
                     {"我们", "今天", "学"},
                     {word("我们今天学习", 0), mark("。", 6.0 / 7)}},
        TokenizeCase{"split_with_a_mark_inside",
                     kChinese,
                     {"我们", "今天", "学习。"},
                     {word("我们今天学习", 0), mark("。", 6.0 / 7)}},
        TokenizeCase{"split_across_a_word_boundary",
                     "ab cd",
                     {"a", "bc", "d"},
                     {word("ab", 0), word("cd", 0.6, true)}},
        TokenizeCase{"empty_text", "", {}, {word("", 0)}},
        TokenizeCase{"spaces_only", "   ", {}, {word("   ", 0)}},
        TokenizeCase{
            "mark_after_a_space", "a ,b", {}, {word("a", 0), mark(",", 0.5), word("b", 0.75)}},
        TokenizeCase{"em_space_separates_without_space_flag",
                     QStringLiteral("a\u2003b"),
                     {},
                     {word("a", 0), word("b", 2.0 / 3)}},
        TokenizeCase{"bom_separates_without_space_flag",
                     QStringLiteral("a\uFEFFb"),
                     {},
                     {word("a", 0), word("b", 2.0 / 3)}},
        TokenizeCase{"ideographic_space_sets_the_flag",
                     QStringLiteral("你\u3000好"),
                     {},
                     {word("你", 0), word("好", 2.0 / 3, true)}},
        TokenizeCase{"offsets_in_utf16_units",
                     QStringLiteral("\U00020000a b"),
                     {},
                     {word(QStringLiteral("\U00020000a"), 0), word("b", 0.8, true)}}),
    testing::NameOfCase{});

struct ScriptCase {
    std::string name;
    QString text;
    bool longRun;
    bool cjk;
    bool korean;
};

class ScriptTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptTest, answersTheScriptQuestions) {
    EXPECT_EQ(DictationTextTokenizer::hasLongCjkRun(GetParam().text), GetParam().longRun);
    EXPECT_EQ(DictationTextTokenizer::containsCjkLikeText(GetParam().text), GetParam().cjk);
    EXPECT_EQ(DictationTextTokenizer::containsKoreanText(GetParam().text), GetParam().korean);
}

// Ten characters in a row are not yet a long run, eleven are. Spaces break a Chinese run, but
// Korean words of 5, 5 and 2 syllables count together. Characters beyond U+FFFF are not counted as
// CJK: one between two groups of five ends the run, and one alone answers no to everything.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptTest,
    ::testing::Values(
        ScriptCase{"ten_chinese", QStringLiteral("一二三四五六七八九十"), false, true, false},
        ScriptCase{"eleven_chinese", QStringLiteral("一二三四五六七八九十百"), true, true, false},
        ScriptCase{"eleven_in_short_runs", QStringLiteral("你好 你好 你好 你好 你好 你"), false,
                   true, false},
        ScriptCase{"eleven_hangul_over_words", QStringLiteral("안녕하세요 반갑습니다 친구"), true,
                   true, true},
        ScriptCase{"supplementary_ideograph_ends_a_run",
                   QStringLiteral("一二三四五\U00020000六七八九十"), false, true, false},
        ScriptCase{"supplementary_alone", QStringLiteral("\U00020001"), false, false, false},
        ScriptCase{"kana_and_marks", QStringLiteral("ひらがな々"), false, true, false},
        ScriptCase{"latin", "hello", false, false, false}),
    testing::NameOfCase{});

}  // namespace
}  // namespace corvanta
