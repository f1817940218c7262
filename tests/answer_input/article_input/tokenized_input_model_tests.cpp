#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "pages/dictation/article_input/tokenized_dictation_input_model.h"
#include "services/auth/practice_data_sync_interface.h"
#include "eventually.h"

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

TEST(TokenizedInputModel, theFocusedTokensImageOpensAfterTheFrameAndClosesWhenTheFocusMoves) {
    TokenizedDictationInputModel model;
    ArticleInputConfig config;
    config.sentence = QStringLiteral("red fox, tall tree");
    config.showImage = true;
    config.tokenImageSources = {QStringLiteral(" fox.png "), QString(), QString(),
                                QStringLiteral("tall.png"), QString()};
    model.setConfig(config);
    QSignalSpy opened(&model, &TokenizedDictationInputModel::imagePopupOpenRequested);
    QSignalSpy closed(&model, &TokenizedDictationInputModel::imagePopupCloseRequested);

    // GIVEN the first token focused THEN its popup opens only after the frame
    model.tokenFocusChanged(0, true);
    EXPECT_EQ(opened.count(), 0);
    ASSERT_EVENTUALLY_EQ(opened.count(), 1, 1000);
    EXPECT_EQ(opened.first().at(0).toInt(), 0);
    EXPECT_EQ(opened.first().at(1).toString(), QStringLiteral("fox.png"));

    // WHEN the focus moves to a token without an image THEN the popup closes and none opens
    const int closes = static_cast<int>(closed.count());
    model.tokenFocusChanged(0, false);
    model.tokenFocusChanged(1, true);
    EXPECT_GT(closed.count(), closes);
    QCoreApplication::processEvents();
    EXPECT_EQ(opened.count(), 1);

    // WHEN it moves on and away before the frame THEN the stale open is dropped
    model.tokenFocusChanged(1, false);
    model.tokenFocusChanged(3, true);
    model.tokenFocusChanged(3, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(opened.count(), 1);

    // A config whose image for the focused token changes closes the popup.
    model.tokenFocusChanged(4, true);
    const int before = static_cast<int>(closed.count());
    config.tokenImageSources[4] = QStringLiteral("tree.png");
    model.setConfig(config);
    EXPECT_GT(closed.count(), before);
}

// GIVEN no interaction recorded WHEN the learner types into a token THEN the automatic sync
// counts it as typing and waits, as for the word and list inputs
TEST(TokenizedInputModel, typingHoldsTheAutomaticSyncBack) {
    PracticeDataSyncCoordinator::setLastUserInteractionAt(std::nullopt);
    TokenizedDictationInputModel model;
    model.setSentence(QStringLiteral("red fox"));

    model.tokenChanged(0, QStringLiteral("r"), 0);

    EXPECT_TRUE(PracticeDataSyncCoordinator::lastUserInteractionAt());
    PracticeDataSyncCoordinator::setLastUserInteractionAt(std::nullopt);
}

TEST(TokenizedInputModel, theSingleLineRowAlignsTheFirstAndLastWordAndCentresTheRest) {
    TokenizedDictationInputModel model;
    model.setSentence(QStringLiteral("one two three."));
    // Token 0 first: left edges meet; token 2 last word (the full stop is punctuation): right
    // edges meet; token 1 is centred. The result stays within the scroll extent.
    EXPECT_DOUBLE_EQ(model.singleLineScrollOffset(0, 50, -20, 80, 300, 500), 30);
    EXPECT_DOUBLE_EQ(model.singleLineScrollOffset(2, 0, 400, 80, 300, 500), 180);
    EXPECT_DOUBLE_EQ(model.singleLineScrollOffset(1, 0, 300, 80, 300, 500), 190);
    EXPECT_DOUBLE_EQ(model.singleLineScrollOffset(1, 0, 10, 80, 300, 500), 0);
    EXPECT_DOUBLE_EQ(model.singleLineScrollOffset(2, 400, 400, 80, 300, 500), 500);
}

}  // namespace
}  // namespace corvanta
