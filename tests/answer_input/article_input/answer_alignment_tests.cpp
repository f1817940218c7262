#include <gtest/gtest.h>

#include "article_input_fixture.h"
#include "pages/dictation/article_input/article_answer_alignment.h"
#include "pages/dictation/article_input/article_show_words.h"

namespace corvanta {
namespace {

// One character per token of the sentence: 'c' correct, 'w' wrong, 'n' no-line-letter,
// 'p' punctuation; then the field texts.
struct FilledSentence {
    QString classes;
    QStringList fields;
};

FilledSentence fill(const QString& sentence, const QString& answer) {
    test::ArticleInputFixture input(sentence);
    input.controller->applyCombinedValue(answer);
    FilledSentence out;
    for (int i = 0; i < input.state.tokens.size(); ++i) {
        const ArticleTokenValue& value = input.state.tokenValues.at(i);
        out.classes += value.tokenClass == ArticleTokenClass::punctuation ? QLatin1Char('p')
                       : value.correct                                    ? QLatin1Char('c')
                       : value.tokenClass == ArticleTokenClass::wrong     ? QLatin1Char('w')
                                                                          : QLatin1Char('n');
        out.fields.append(input.field(i));
    }
    return out;
}

struct AlignmentCase {
    const char* sentence;
    const char* answer;
    const char* classes;
    QStringList fields;
};

class AnswerAlignment : public testing::TestWithParam<AlignmentCase> {};

// The same cases through both users of the alignment: the token filling and the transcript
// snapshot.
TEST_P(AnswerAlignment, fillsTokensAndBuildsTheSameSnapshot) {
    const AlignmentCase& c = GetParam();
    const FilledSentence filled = fill(QString::fromUtf8(c.sentence), QString::fromUtf8(c.answer));
    EXPECT_EQ(filled.classes, QString::fromLatin1(c.classes));
    EXPECT_EQ(filled.fields, c.fields);

    const QList<Json> snapshot =
        buildTokenizedShowWords(QString::fromUtf8(c.answer), QString::fromUtf8(c.sentence), {});
    ASSERT_EQ(snapshot.size(), filled.fields.size());
    for (int i = 0; i < snapshot.size(); ++i) {
        EXPECT_EQ(QString::fromStdString(snapshot.at(i)["input_letter"].get<std::string>()),
                  filled.fields.at(i));
        EXPECT_EQ(snapshot.at(i)["correct"].get<bool>(),
                  filled.classes.at(i) == QLatin1Char('c') || filled.classes.at(i) == 'p');
    }
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, AnswerAlignment,
    testing::Values(
        AlignmentCase{"the cat the dog", "the dog", "cwwc", {"the", "", "", "dog"}},
        // Out of order: "b" is filled but not matched.
        AlignmentCase{"a b", "b a", "cw", {"a", "b"}},
        AlignmentCase{"go now", "go go now", "cc", {"go", "now"}},
        AlignmentCase{"Yes, it is.", "yes it is", "cpccp", {"yes", ",", "it", "is", "."}},
        AlignmentCase{"Hello", "HELLO", "c", {"hello"}},
        AlignmentCase{"Yes, it is.", "   ", "npnnp", {"", ",", "", "", "."}}));

TEST(AnswerAlignment, firstTheIsTheMatchedOneOfTheCatTheDog) {
    // GIVEN the cat the dog answered "the dog" THEN the first "the" is matched, so the walk's
    // tie rule picks it.
    const QList<AlignedAnswerWord> words =
        alignAnswerWords({"the", "cat", "the", "dog"}, {"the", "dog"});
    EXPECT_EQ(words, (QList<AlignedAnswerWord>{{"the", true}, {"dog", true}}));
}

TEST(AnswerAlignment, aTieGivesUpTheAnswerWordBeforeTheSentenceWord) {
    EXPECT_EQ(alignAnswerWords({"a", "b"}, {"b", "a"}),
              (QList<AlignedAnswerWord>{{"b", false}, {"a", true}}));
}

TEST(AnswerAlignment, answerWordsPastTheCapAreEmittedUnmatched) {
    // GIVEN a pasted answer longer than the cap, whose last word is the sentence's word
    QStringList answer(kMaxAlignedAnswerWords, QStringLiteral("x"));
    answer.append(QStringLiteral("tail"));
    // WHEN aligned THEN every word comes back once and the word past the cap is not matched.
    const QList<AlignedAnswerWord> words = alignAnswerWords({"x", "tail"}, answer);
    ASSERT_EQ(words.size(), answer.size());
    EXPECT_TRUE(words.front().matched);
    EXPECT_EQ(words.back(), (AlignedAnswerWord{"tail", false}));
}

TEST(AnswerAlignment, anEmptySentenceOrAnswerAlignsNothing) {
    EXPECT_TRUE(alignAnswerWords({}, {}).isEmpty());
    EXPECT_EQ(alignAnswerWords({}, {"a"}), (QList<AlignedAnswerWord>{{"a", false}}));
    EXPECT_TRUE(alignAnswerWords({"a"}, {}).isEmpty());
}

TEST(AnswerAlignment, fillingClearsApplyingValueAndUnfocusesTheTokens) {
    test::ArticleInputFixture input(QStringLiteral("go now"));
    input.focus(0);
    input.controller->applyCombinedValue(QStringLiteral("go now"));
    EXPECT_FALSE(input.state.applyingValue);
    EXPECT_FALSE(input.state.controllers.at(0)->hasFocus);
    EXPECT_FALSE(input.focused().has_value());
}

TEST(TokenizedShowWords, keepsTheSentenceSpellingAndTheKeyOrder) {
    const QList<Json> snapshot =
        buildTokenizedShowWords(QStringLiteral("hello"), QStringLiteral("Hello, World"), {});
    ASSERT_EQ(snapshot.size(), 3);
    EXPECT_EQ(snapshot.at(0).dump(),
              R"({"letter":"Hello","class":"letter","input_letter":"hello","correct":true})");
    EXPECT_EQ(snapshot.at(1).dump(),
              R"({"letter":",","class":"punctuation","input_letter":",","correct":true})");
    EXPECT_EQ(snapshot.at(2).dump(),
              R"({"letter":"World","class":"wrong","input_letter":"","correct":false})");
}

}  // namespace
}  // namespace corvanta
