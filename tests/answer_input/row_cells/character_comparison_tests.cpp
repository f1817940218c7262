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

TEST(CharacterComparison, comparesUtf16UnitsOfSurrogatePairs) {
    // GIVEN an emoji (two UTF-16 units) THEN it yields two spans that both match.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const auto spans = buildDictationCharacterComparisonSpans(kMatch, kMismatch, emoji, emoji);
    EXPECT_EQ(marks(spans), QStringLiteral("mm"));
}

}  // namespace
}  // namespace corvanta
