#include <gtest/gtest.h>

#include "pages/dictation/article_input/tokenized_dictation_input_model.h"

namespace corvanta {
namespace {

TEST(TokenizedInputModel, tokenWidthsFollowTheLengthWithinTheirBounds) {
    TokenizedDictationInputModel model;
    model.setSentence(QStringLiteral("a quietly extraordinarilyextraordinary"));
    // 1 x 19 x 0.68 + 34 = 46.9, raised to 72; 7 letters give 124.44; very long ones stop at 240.
    EXPECT_DOUBLE_EQ(model.tokenWidth(0, 1), 72);
    EXPECT_NEAR(model.tokenWidth(1, 1), 7 * 19 * 0.68 + 34, 1e-9);
    EXPECT_DOUBLE_EQ(model.tokenWidth(2, 1), 240);
    EXPECT_DOUBLE_EQ(model.tokenWidth(0, 2), 144);
}

TEST(TokenizedInputModel, theFirstLetterHintIsOnePerceivedCharacter) {
    TokenizedDictationInputModel model;
    // "e" with a combining acute accent is one perceived character.
    model.setSentence(QString::fromUtf8("I e\xCC\x81t\xC3\xA9 \xF0\x9F\x98\x80x"));
    EXPECT_EQ(model.firstLetterHint(0), QStringLiteral("I"));
    EXPECT_EQ(model.firstLetterHint(1), QString::fromUtf8("e\xCC\x81..."));
    EXPECT_EQ(model.firstLetterHint(2), QString::fromUtf8("\xF0\x9F\x98\x80..."));
}

}  // namespace
}  // namespace corvanta
