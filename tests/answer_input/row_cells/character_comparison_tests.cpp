#include <gtest/gtest.h>

#include "pages/dictation/shared_widgets/dictation_row_cells/dictation_character_comparison.h"

namespace corvanta {
namespace {

const QColor kMatch(0xFF00AA00);
const QColor kMismatch(kDictationMismatchColour);

// 'm' for a match, 'x' for a mismatch, one per span.
QString marks(const QList<DictationTextSpan>& spans) {
    QString out;
    for (const DictationTextSpan& span : spans) {
        out += span.colour == kMatch ? QLatin1Char('m') : QLatin1Char('x');
    }
    return out;
}

struct ComparisonCase {
    const char* text;
    const char* marks;
};

class CharacterComparisonAgainstApple : public testing::TestWithParam<ComparisonCase> {};

TEST_P(CharacterComparisonAgainstApple, coloursEachUnitByPosition) {
    const auto spans = buildDictationCharacterComparisonSpans(
        kMatch, kMismatch, QString::fromUtf8(GetParam().text), QStringLiteral("apple"));
    EXPECT_EQ(marks(spans), QString::fromLatin1(GetParam().marks));
    for (const DictationTextSpan& span : spans) {
        EXPECT_EQ(span.text.size(), 1);
        EXPECT_FALSE(span.underlined);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CharacterComparisonAgainstApple,
                         testing::Values(ComparisonCase{"apple", "mmmmm"},
                                         // Case is ignored letter by letter.
                                         ComparisonCase{"Apple", "mmmmm"},
                                         // Nothing is aligned: one missing letter shifts the rest.
                                         ComparisonCase{"aple", "mmxx"},
                                         // Letters past the target mismatch.
                                         ComparisonCase{"apples", "mmmmmx"},
                                         // Only the answer's own letters are drawn.
                                         ComparisonCase{"app", "mmm"}));

TEST(CharacterComparison, anEmptyTextIsOneEmptySpan) {
    const auto spans =
        buildDictationCharacterComparisonSpans(kMatch, kMismatch, {}, QStringLiteral("apple"));
    ASSERT_EQ(spans.size(), 1);
    EXPECT_EQ(spans.front(), DictationTextSpan{});
}

TEST(CharacterComparison, withoutCompareEverySpanKeepsTheStyleColour) {
    const auto spans = buildDictationCharacterComparisonSpans(
        kMatch, kMismatch, QStringLiteral("apx"), QStringLiteral("apple"), false);
    for (const DictationTextSpan& span : spans) {
        EXPECT_FALSE(span.colour.has_value());
    }
}

TEST(CharacterComparison, underlinesOnlyAnActiveComposingRange) {
    const QString text = QStringLiteral("apple");
    const auto underlines = [&](DictationComposingRange range) {
        QString out;
        for (const auto& span : buildDictationCharacterComparisonSpans(
                 kMatch, kMismatch, text, text, true, range)) {
            out += span.underlined ? QLatin1Char('_') : QLatin1Char('.');
        }
        return out;
    };
    EXPECT_EQ(underlines({1, 3}), QStringLiteral(".__.."));
    EXPECT_EQ(underlines({2, 2}), QStringLiteral("....."));
    EXPECT_EQ(underlines({2, -1}), QStringLiteral("....."));
}

struct MarkingCase {
    const char* target;
    const char* text;
    const char* typing;  // marks while the letters are typed
    const char* given;   // marks once they stand as an answer
    int spans;
};

// One span per code point: a character beyond 16 bits is one letter, a combining mark is a
// letter of its own. A given answer that is only the start of the target is wrong all through.
class CharacterComparisonMarking : public testing::TestWithParam<MarkingCase> {};

TEST_P(CharacterComparisonMarking, marksTheLettersOfATypedAndOfAGivenAnswer) {
    const MarkingCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    const QString target = QString::fromUtf8(c.target);
    const auto typing = buildDictationCharacterComparisonSpans(kMatch, kMismatch, text, target);
    const auto given = buildDictationCharacterComparisonSpans(
        kMatch, kMismatch, text, target, true, std::nullopt, DictationAnswerMarking::given);
    EXPECT_EQ(marks(typing), QString::fromLatin1(c.typing));
    EXPECT_EQ(marks(given), QString::fromLatin1(c.given));
    EXPECT_EQ(typing.size(), c.spans);
    QString joined;
    for (const DictationTextSpan& span : given) {
        joined += span.text;
    }
    EXPECT_EQ(joined, text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CharacterComparisonMarking,
    testing::Values(
        // A prefix: right while typing, wrong once given; the missing letter is not drawn.
        MarkingCase{"orange", "orang", "mmmmm", "xxxxx", 5},
        MarkingCase{"orange", "ORANG", "mmmmm", "xxxxx", 5},
        // A wrong letter inside keeps the position-by-position marks.
        MarkingCase{"pear", "paer", "mxxm", "mxxm", 4},
        // A suffix of the target shifts every letter.
        MarkingCase{"orange", "range", "xxxxx", "xxxxx", 5},
        // A missing middle letter turns the rest into mismatches.
        MarkingCase{"orange", "ornge", "mmxxx", "mmxxx", 5},
        // The right answer, in any case, with blanks around the target as the check ignores.
        MarkingCase{"orange", "Orange", "mmmmmm", "mmmmmm", 6},
        MarkingCase{"orange ", "orange", "mmmmmm", "mmmmmm", 6},
        // Emoji (surrogate pairs) are one letter each.
        MarkingCase{"\xF0\x9F\x8D\x8E\xF0\x9F\x8D\x8A", "\xF0\x9F\x8D\x8E\xF0\x9F\x8D\x8A", "mm",
                    "mm", 2},
        MarkingCase{"\xF0\x9F\x8D\x8E\xF0\x9F\x8D\x8A", "\xF0\x9F\x8D\x8E", "m", "x", 1},
        // Same high surrogate, another low one: a mismatch, not half a match.
        MarkingCase{"\xF0\x9F\x8D\x8E", "\xF0\x9F\x8D\x8A", "x", "x", 1},
        MarkingCase{"orange", "\xF0\x9F\x8D\x8Arange", "xmmmmm", "xmmmmm", 6},
        // A combining acute is a letter of its own, compared where it stands.
        MarkingCase{"cafe\xCC\x81", "cafe\xCC\x81", "mmmmm", "mmmmm", 5},
        MarkingCase{"caf\xC3\xA9", "cafe\xCC\x81", "mmmxx", "mmmxx", 5},
        MarkingCase{"cafe", "cafe\xCC\x81", "mmmmx", "mmmmx", 5}));

TEST(CharacterComparison, aLoneSurrogateIsALetterOfItsOwn) {
    const QString text = QString(QChar(0xD83C)) + QStringLiteral("a");
    const auto spans =
        buildDictationCharacterComparisonSpans(kMatch, kMismatch, text, QStringLiteral("xa"));
    EXPECT_EQ(marks(spans), QStringLiteral("xm"));
}

TEST(CharacterComparison, underlinesTheWholePairInsideAComposingRange) {
    // GIVEN "a", an emoji and "b" with the composition over the emoji's two units
    const QString text = QString::fromUtf8("a\xF0\x9F\x8D\x8E" "b");
    QString underlines;
    for (const auto& span : buildDictationCharacterComparisonSpans(
             kMatch, kMismatch, text, text, true, DictationComposingRange{1, 3})) {
        underlines += span.underlined ? QLatin1Char('_') : QLatin1Char('.');
    }
    EXPECT_EQ(underlines, QStringLiteral("._."));
}

struct RunsCase {
    const char* target;
    const char* text;
    // The drawn runs, each as its text's marks: "m" or "x" per run.
    const char* runMarks;
    QList<const char*> runTexts;
};

class DrawnRuns : public testing::TestWithParam<RunsCase> {};

// Neighbours that look the same are one run, and a cluster is never split between runs.
TEST_P(DrawnRuns, joinLikeLettersAndKeepClustersWhole) {
    const RunsCase& c = GetParam();
    const auto runs = dictationDrawnRuns(
        buildDictationCharacterComparisonSpans(kMatch, kMismatch, QString::fromUtf8(c.text),
                                               QString::fromUtf8(c.target)),
        kMismatch);
    EXPECT_EQ(marks(runs), QString::fromLatin1(c.runMarks));
    ASSERT_EQ(runs.size(), c.runTexts.size());
    for (qsizetype i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs.at(i).text, QString::fromUtf8(c.runTexts.at(i)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DrawnRuns,
    testing::Values(RunsCase{"orange", "orange", "m", {"orange"}},
                    RunsCase{"pear", "paer", "mxm", {"p", "ae", "r"}},
                    RunsCase{"orange", "\xF0\x9F\x8D\x8A\xF0\x9F\x8D\x8A", "x",
                             {"\xF0\x9F\x8D\x8A\xF0\x9F\x8D\x8A"}},
                    // e matches and its acute does not: the letter é is drawn as a mismatch.
                    RunsCase{"cafex", "cafe\xCC\x81", "mx", {"caf", "e\xCC\x81"}},
                    // A family emoji (joined by U+200D) is one cluster of five letters; only its
                    // first matches, so it is drawn as a mismatch.
                    RunsCase{"\xF0\x9F\x91\xA8", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9"
                                                 "\xE2\x80\x8D\xF0\x9F\x91\xA7",
                             "x",
                             {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F"
                              "\x91\xA7"}}));

TEST(CharacterComparison, aLongMatchingAnswerDrawsAsOneRun) {
    // GIVEN a 2000-letter answer that matches its target THEN 2000 letters, one run.
    const QString word(2000, QLatin1Char('a'));
    const auto spans = buildDictationCharacterComparisonSpans(kMatch, kMismatch, word, word);
    EXPECT_EQ(spans.size(), 2000);
    EXPECT_EQ(dictationDrawnRuns(spans, kMismatch).size(), 1);
}

}  // namespace
}  // namespace corvanta
