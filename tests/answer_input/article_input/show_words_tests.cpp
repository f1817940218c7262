/*
 * Checks how stored per-word JSON entries become the state of an article's input fields again.
 * Entries pair with tokenizer output by position, so the first tests hand-build entries and
 * compare what the restore step returns for each index. The last two go through the input fixture:
 * one starts it from a stored list, the other sends its controller's snapshot through the
 * sanitizer.
 */
#include <gtest/gtest.h>

#include "article_input_fixture.h"
#include "pages/dictation/article_input/article_show_words.h"
#include "services/practice_data/practice_data_sanitizer.h"

namespace corvanta {
namespace {

// A null letter or a null correct leaves that key out entirely, while an empty letter string would
// still write the key.
Json entry(const char* letter, Json correct, const char* input = "", const char* cls = "wrong") {
    Json e = Json::object();
    if (letter) {
        e["letter"] = letter;
    }
    e["class"] = cls;
    e["input_letter"] = input;
    if (!correct.is_null()) {
        e["correct"] = correct;
    }
    return e;
}

struct CorrectCase {
    Json value;
    bool correct;
};

class ShowWordCorrect : public testing::TestWithParam<CorrectCase> {};

TEST_P(ShowWordCorrect, readsBoolsNumbersAndTrueTexts) {
    Json e = Json::object();
    // A null case writes no key, so the last table row checks a missing "correct", not a JSON
    // null.
    if (!GetParam().value.is_null()) {
        e["correct"] = GetParam().value;
    }
    EXPECT_EQ(readShowWordCorrect(e), GetParam().correct) << GetParam().value.dump();
}

INSTANTIATE_TEST_SUITE_P(Table, ShowWordCorrect,
                         testing::Values(CorrectCase{true, true}, CorrectCase{false, false},
                                         CorrectCase{1, true}, CorrectCase{0.5, true},
                                         CorrectCase{0, false}, CorrectCase{"TRUE", true},
                                         // "yes" reads false on purpose.
                                         CorrectCase{"yes", false}, CorrectCase{"1", false},
                                         CorrectCase{nullptr, false}));

TEST(RestoreShowWords, appliesEntriesOfTheSameOrNoLetterAndSkipsOthers) {
    const QList<LongSentenceToken> tokens =
        DictationTextTokenizer::tokenize(QStringLiteral("Cat, dog bird"));
    ASSERT_EQ(tokens.size(), 4);
    const QList<Json> stored = {
        // Letter case is ignored; "correct" false but the input matches apart from spaces.
        entry("cAT", false, " Cat "),
        entry(",", true, ",", "punctuation"),
        // Another word at this index: skipped.
        entry("fish", true, "fish"),
        // No letter: applied; input shorter than the token.
        entry(nullptr, nullptr, "bi"),
    };
    const QList<RestoredShowWord> restored = restoreShowWords(tokens, stored);
    // The comma's entry matches token 1, yet punctuation yields no restored word.
    EXPECT_EQ(restored,
              (QList<RestoredShowWord>{{0, QStringLiteral(" Cat "), true, ArticleTokenClass::letter},
                                       {3, QStringLiteral("bi"), false,
                                        ArticleTokenClass::noLineLetter}}));
}

// "dxg" is as long as "dog", so it is not the unfinished case that gives "bi" for "bird" the class
// noLineLetter.
TEST(RestoreShowWords, aLongWrongInputIsWrongWhateverTheStoredClass) {
    const auto tokens = DictationTextTokenizer::tokenize(QStringLiteral("dog"));
    const auto restored = restoreShowWords(tokens, {entry("dog", "no", "dxg", "letter")});
    ASSERT_EQ(restored.size(), 1);
    EXPECT_EQ(restored.front().tokenClass, ArticleTokenClass::wrong);
}

TEST(RestoreShowWords, aBuiltSentenceTakesTheStoredSnapshotOverTheAnswerText) {
    // GIVEN a stored snapshot and a different session answer
    test::ArticleInputFixture input(QStringLiteral("cat dog"), QStringLiteral("cat dog"),
                                    {entry("cat", true, "cat", "letter"), entry("dog", false, "do")});
    // THEN the snapshot wins and the answer text is not spread
    EXPECT_EQ(input.field(0), QStringLiteral("cat"));
    EXPECT_EQ(input.field(1), QStringLiteral("do"));
    EXPECT_FALSE(input.state.tokenValues.at(1).correct);
}

TEST(ShowWordsStore, aSnapshotSurvivesThePracticeStoreUnchanged) {
    test::ArticleInputFixture input(QStringLiteral("Yes, it is."), QStringLiteral("yes it"));
    const QList<Json> snapshot = input.controller->snapshot();
    Json list = Json::array();
    for (const Json& e : snapshot) {
        list.push_back(e);
    }
    // Whole-list equality means a key added to the snapshot must also pass the sanitizer
    // unchanged.
    EXPECT_EQ(sanitizePracticeShowWords(list), list);
    // Yes, the comma, it, is and the full stop: punctuation and the untyped "is" have entries too.
    EXPECT_EQ(list.size(), 5u);
}

}  // namespace
}  // namespace corvanta
