/*
 * Drives the focus, list and article views of the dictation surfaces through real key, mouse and
 * input-method events, and checks the drawn result, the session state and the recorded calls. Each
 * fixture first puts words and modes into state(), then hosts a view, so that the view is built
 * from the state under test. Effects that may need bindings, animation or loading are awaited with
 * qWaitFor, while effects that must come with the event itself are checked at once. Item pointers
 * hold only until the view is replaced or a part of it is let go, which is why several polls look
 * their item up again.
 */
#include "../../backend/secure_image/secure_image_test_support.h"

#include <QImage>
#include <QInputMethodEvent>
#include <QScopeGuard>
#include <QTest>

#include "l10n/app_locale.h"
#include "l10n/uii18n.h"
#include "pages/dictation/focus/view/focus_view_model.h"
#include "pages/dictation/settings/dictation_page_settings_controller.h"
#include "pages/dictation/shared_widgets/dictation_row_cells/dictation_character_comparison.h"
#include "viewmodels/text_input/double_layer_display.h"
#include "qml_module_import.h"
#include "secure_image_provider.h"
#include "surface_session_fixture.h"
#include "task_outcome.h"

CORVANTA_IMPORT_QML_MODULE(Tessera)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Shell)
CORVANTA_IMPORT_QML_MODULE(Corvanta_AnswerInput)
CORVANTA_IMPORT_QML_MODULE(Corvanta_DictationSurfaces)
CORVANTA_IMPORT_QML_MODULE(Corvanta_SecureImage)
CORVANTA_IMPORT_QML_MODULE(Corvanta_DictationImages)
CORVANTA_IMPORT_QML_MODULE(Corvanta_DictationVoice)
CORVANTA_IMPORT_QML_MODULE(Corvanta_DictationStudyAids)

namespace corvanta {
namespace {

using testing::surfaceWord;

// Commits text as an input method would, without key events. sendEvent delivers at once, so the
// editor's text can be checked on the next line. The text goes in at the cursor, so calls in a row
// add up: "a", "p" and "plx" make "applx".
void commit(QQuickItem* editor, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(editor, &event);
}

// The field is the outer item, whose identity and place the tests compare; the editor inside it is
// what takes the focus and the text.
QQuickItem* editorOf(QQuickItem* field) {
    return testing::findItem(field, QStringLiteral("double-layer-editor"));
}

class FocusViewTest : public testing::SurfaceSession {
protected:
    void givenWord() {
        state().setWordList({surfaceWord(QStringLiteral("apple"), QStringLiteral("ˈæpəl"),
                                         QStringLiteral("n. 苹果"))});
        state().currentIndex = 0;
    }
    // The cast is to a reference, so settings of another type throw std::bad_cast instead of
    // giving null. Tests change these values before hosting, so the view is built with them.
    DictationPageDisplaySettings& display() {
        return dynamic_cast<DictationPageSettingsController&>(session->settings()).display;
    }
    // The secure-image session on a stand-in of its own, and a word with the demo's secure
    // picture.
    void givenSecurePictureWord() {
        server = std::make_unique<testing::DevServer>();
        // A fatal assertion leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop the test as well.
        ASSERT_TRUE(server->isRunning()) << server->startError().toStdString();
        // Built on the running server and holding on to it by reference, hence made after it and
        // released before it in TearDown.
        secureImages = std::make_unique<test::StandInSecureImages>(*server);
        WordData word = surfaceWord(QStringLiteral("apple"), {}, QStringLiteral("n. 苹果"));
        word.setImageSrc(QStringLiteral("secure-image:demo-word-apple"));
        state().setWordList({word});
        state().currentIndex = 0;
        // The provider has to be on the engine before a view asks for a picture, so this helper is
        // called ahead of host().
        SecureImageProvider::registerOn(&engine);
    }
    // The base goes first: the view and the session may still use the secure images while they are
    // taken down. The server is last because secureImages was built on it.
    void TearDown() override {
        SurfaceSession::TearDown();
        secureImages.reset();
        server.reset();
    }

    std::unique_ptr<testing::DevServer> server;
    std::unique_ptr<test::StandInSecureImages> secureImages;
};

TEST_F(FocusViewTest, theOneAnswerFieldSurvivesTheSwitchToTheCompactLayoutWithItsFocus) {
    // GIVEN the desktop layout with the word field focused
    givenWord();
    QQuickItem* view = host("DictationFocusView", 1200, 760);
    ASSERT_TRUE(view);
    QQuickItem* field = find(QStringLiteral("focusModeInput"));
    ASSERT_TRUE(field);
    EXPECT_TRUE(find(QStringLiteral("dictation-focus-desktop-layout"))->isVisible());
    EXPECT_TRUE(find(QStringLiteral("dictation-focus-prompt-slot"))->isVisible());
    editorOf(field)->forceActiveFocus();
    // The focus is awaited on the session's own node, not on the editor, which shows that the QML
    // focus has reached the state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return state().inputState->answerFocusNode->hasFocus(); }, 5000));
    commit(editorOf(field), QStringLiteral("app"));
    EXPECT_EQ(state().inputState->answerController->text(), QStringLiteral("app"));
    testing::saveScreenshot(*window, QStringLiteral("surfaces_focus_desktop.png"), 50);

    // WHEN the window narrows below 600
    window->resize(400, 760);
    // The layout depends on the window's new width, which arrives with later events, so the switch
    // is awaited.
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("dictation-focus-compact-layout"))->isVisible(); }, 5000));

    // THEN the same field sits in the docked pill, still focused, with its text
    EXPECT_EQ(find(QStringLiteral("focusModeInput")), field);
    EXPECT_TRUE(editorOf(field)->hasActiveFocus());
    EXPECT_EQ(editorOf(field)->property("text").toString(), QStringLiteral("app"));
    EXPECT_TRUE(find(QStringLiteral("dictation-mobile-docked-input")));
    testing::saveScreenshot(*window, QStringLiteral("surfaces_focus_compact.png"), 50);

    // AND the done key submits through the practice input
    QTest::keyClick(window.get(), Qt::Key_Return);
    // Return was sent to the window, not to the editor, so "submit" appears only if the field
    // still has the keyboard focus after the switch.
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls->contains(QStringLiteral("submit")); }, 5000));
}

TEST_F(FocusViewTest, theCompactLayoutMakesItsPartsOnlyWhileItIsTheLayoutShown) {
    // Counts the prompt cards and example slots below the compact layout only, since the desktop
    // layout may have parts of the same names. Zero means that they do not exist, which is
    // stricter than being hidden.
    const auto compactParts = [&] {
        QQuickItem* layout = find(QStringLiteral("dictation-focus-compact-layout"));
        return testing::findItems(layout, QStringLiteral("dictation-focus-prompt-card")).size() +
               testing::findItems(layout, QStringLiteral("dictation-focus-example-slot")).size();
    };
    // A card can exist and count as visible before it has been laid out, so a height above 0 is
    // asked for too.
    const auto glassCardShows = [&] {
        QQuickItem* card = testing::findItem(find(QStringLiteral("dictation-focus-compact-layout")),
                                             QStringLiteral("dictation-focus-prompt-glass-card"));
        return card && card->isVisible() && card->height() > 0;
    };
    // GIVEN the desktop layout
    givenWord();
    ASSERT_TRUE(host("DictationFocusView", 1200, 760));
    EXPECT_TRUE(find(QStringLiteral("dictation-focus-prompt-slot"))->isVisible());
    // Awaited even on the first showing, because parts made before the width was known may take a
    // moment to go.
    EXPECT_TRUE(QTest::qWaitFor([&] { return compactParts() == 0; }, 5000));

    // WHEN the window narrows below 600
    window->resize(400, 760);

    // THEN the compact layout shows its card and example slot
    EXPECT_TRUE(QTest::qWaitFor(glassCardShows, 5000));
    EXPECT_GT(compactParts(), 0);
    testing::saveScreenshot(*window, QStringLiteral("surfaces_focus_compact_card.png"), 50);

    // AND widened again, the desktop card shows and the compact parts are let go
    window->resize(1200, 760);
    // Going back must release the parts again, not just hide them; a hidden card would keep the
    // count above 0.
    EXPECT_TRUE(QTest::qWaitFor([&] { return compactParts() == 0; }, 5000));
    EXPECT_TRUE(find(QStringLiteral("dictation-focus-prompt-slot"))->isVisible());
    testing::saveScreenshot(*window, QStringLiteral("surfaces_focus_desktop_again.png"), 50);
}

TEST_F(FocusViewTest, theRevealedWordNeverCoversTheAddToMyWordsButton) {
    // 400: a phone, room for the word beside the button; 200: the workspace of a 600 px window
    // beside the study panel, where the word goes above the button.
    ASSERT_FALSE(
        test::awaitOutcome(UiI18n::loadLocale(AppLocale{QStringLiteral("en"), {}, {}})).error);
    // Both widths lie below 600, so the compact layout is used each time; the trace adds the width
    // to a failure message, which would otherwise not tell the two rounds apart.
    for (const int width : {400, 200}) {
        SCOPED_TRACE(width);
        givenWord();
        ASSERT_TRUE(host("DictationFocusView", width, 760));
        QQuickItem* compact = find(QStringLiteral("dictation-focus-compact-layout"));
        ASSERT_TRUE(compact->isVisible());
        // The compact card's word and button (the hidden wide form has a word of its own).
        QQuickItem* card = nullptr;
        QQuickItem* word = nullptr;
        // Card and word are looked up anew on each poll, as they may be made or replaced while the
        // layout settles. The text is compared too, so that a word item that is still empty does
        // not end the wait.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            card = testing::findItem(compact, QStringLiteral("dictation-focus-prompt-glass-card"));
            word = card ? testing::findItem(card, QStringLiteral("dictation-prompt-word")) : nullptr;
            return word && word->isVisible() && word->property("text") == QStringLiteral("apple");
        }, 5000));
        QQuickItem* button =
            testing::findItem(card, QStringLiteral("dictation-focus-prompt-favorite-button"));
        ASSERT_TRUE(button);
        const QRectF drawnWord = testing::drawnSceneRect(word);
        const QRectF drawnButton = testing::drawnSceneRect(button);
        EXPECT_FALSE(drawnWord.intersects(drawnButton));
        const QRectF drawnCard = testing::drawnSceneRect(card);
        // Not overlapping is not enough: a word or button pushed out of the card would pass that
        // check, so both must also lie wholly inside it.
        EXPECT_TRUE(drawnCard.contains(drawnWord));
        EXPECT_TRUE(drawnCard.contains(drawnButton));
        testing::saveScreenshot(
            *window, QStringLiteral("surfaces_focus_word_and_button_%1.png").arg(width), 50);
        // The view goes before the window, as in TearDown, and the next round starts with neither.
        // The pointers of this round end here.
        view.reset();
        window.reset();
    }
}

TEST_F(FocusViewTest, aSwipeOnTheCompactLayoutMovesBetweenWordsWithoutTakingTheEvents) {
    givenWord();
    ASSERT_TRUE(host("DictationFocusView", 400, 760));
    ASSERT_TRUE(find(QStringLiteral("dictation-focus-compact-layout"))->isVisible());
    // A 100 px swipe to the left; the threshold in a 400 wide area is 64.
    QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(260, 300));
    // The first move is a short one of 20 px, the second brings the total to 260 - 160 = 100 px,
    // with only 4 px of vertical drift, so the gesture is clearly horizontal and beyond the
    // threshold.
    QTest::mouseMove(window.get(), QPoint(240, 302));
    QTest::mouseMove(window.get(), QPoint(160, 304));
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(160, 304));
    // The whole list is compared, so a second "nextWord" or any other call from the same gesture
    // fails. There is no wait: the release itself must have made the call.
    EXPECT_EQ(*calls, QStringList{QStringLiteral("nextWord")});
    // A swipe from the back edge is the page's.
    QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(20, 300));
    // This drag covers 140 - 20 = 120 px, more than the 64 needed, so its start near the left edge
    // is what keeps it from counting. The list still holds the one call of the first swipe, with
    // no "previousWord" after it.
    QTest::mouseMove(window.get(), QPoint(60, 300));
    QTest::mouseMove(window.get(), QPoint(140, 300));
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(140, 300));
    EXPECT_EQ(*calls, QStringList{QStringLiteral("nextWord")});
}

// GIVEN a 2000-letter word on the desktop layout, in the tokenized input (a long item) or, with
// the long-sentence input off, in the word field WHEN the learner types the whole answer THEN
// nothing of it is drawn outside the input slot, and the caret at its end is in sight.
class FocusViewLongAnswerTest : public FocusViewTest,
                                public ::testing::WithParamInterface<bool> {};

TEST_P(FocusViewLongAnswerTest, staysInsideTheInputSlotWithItsCaretInSight) {
    const bool tokenized = GetParam();
    // One run of letters with no space in it, so there is no word boundary at which the line could
    // break.
    const QString word(2000, QLatin1Char('w'));
    state().setWordList({surfaceWord(word, {}, QStringLiteral("n. 长词"))});
    state().currentIndex = 0;
    // Both settings are made before host(), because they decide which input the view builds and
    // which object name to look for below.
    display().showOriginalOnJump = false;
    display().longSentenceEnabled = tokenized;
    ASSERT_TRUE(host("DictationFocusView", 1200, 760));
    QQuickItem* slot = find(QStringLiteral("dictation-focus-input-slot"));
    QQuickItem* field = tokenized ? find(QStringLiteral("article-double-layer-input-0"))
                                  : find(QStringLiteral("focusModeInput"));
    ASSERT_TRUE(field && slot);
    ASSERT_TRUE(field->isVisible());
    QQuickItem* editor = editorOf(field);
    editor->forceActiveFocus();
    // The focus has to be settled before the first picture is taken, or its own drawing would
    // count as a change made by the text.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->hasActiveFocus(); }, 5000));
    // Slot and caret are both compared in scene coordinates, since the editor may be moved or
    // scrolled inside the slot.
    const QRectF slotBox = slot->mapRectToScene(QRectF(0, 0, slot->width(), slot->height()));
    const QImage before = window->grabWindow();

    commit(editor, word);
    ASSERT_EQ(editor->property("text").toString(), word);
    // One frame draws the new text; what that frame sets off, such as scrolling to the caret, is
    // handled by the events and shown by the second frame.
    testing::waitForFrame(*window);
    QCoreApplication::processEvents();
    testing::waitForFrame(*window);
    const QImage after = window->grabWindow();
    testing::saveScreenshot(*window, tokenized ? QStringLiteral("surfaces_focus_long_token.png")
                                               : QStringLiteral("surfaces_focus_long_word.png"),
                            50);

    // The first row to compare lies clear of the slot's lower edge, where a fraction of a pixel
    // may be blended: a bottom of 500.4 gives 501 + 1 = 502. Scene units are used as image rows,
    // which holds at a device pixel ratio of 1.
    const int below = static_cast<int>(std::ceil(slotBox.bottom())) + 1;
    // If the slot reached the bottom of the window the loop would have no rows and the check would
    // pass without looking at anything.
    ASSERT_LT(below, after.height());
    int changedRows = 0;
    for (int y = below; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            // One differing pixel is enough for a row, so the count is of rows and not of pixels.
            // The full width is scanned, so text that spills out below and to the side is found as
            // well.
            if (after.pixel(x, y) != before.pixel(x, y)) {
                ++changedRows;
                break;
            }
        }
    }
    EXPECT_EQ(changedRows, 0);
    // cursorRectangle is in the editor's own coordinates; mapping it to the scene takes in any
    // scrolling, so a caret at the end of the text but out of view lands outside the slot.
    const QRectF caret = editor->mapRectToScene(editor->property("cursorRectangle").toRectF());
    // The whole caret must be inside, with one pixel of slack on each side for rounding.
    EXPECT_TRUE(slotBox.adjusted(-1, -1, 1, 1).contains(caret))
        << caret.y() << " in " << slotBox.y() << ".." << slotBox.bottom();
    // AND the right answer is marked right against the word
    auto* letters = qobject_cast<DoubleLayerDisplay*>(
        testing::findItem(field, QStringLiteral("double-layer-colored-text")));
    ASSERT_TRUE(letters);
    int wrong = 0;
    for (const DictationTextSpan& span : letters->spans()) {
        // Spans are counted, not letters, so a single mismatch span of any length makes the sum
        // nonzero.
        wrong += span.colour == QColor(kDictationMismatchColour) ? 1 : 0;
    }
    EXPECT_EQ(wrong, 0);
}

// The generator turns the parameter into a readable suffix, so the runs end in /tokenized and
// /word instead of /0 and /1. The suffixes must differ from each other.
INSTANTIATE_TEST_SUITE_P(InputKinds, FocusViewLongAnswerTest, ::testing::Values(true, false),
                         [](const auto& info) {
                             return info.param ? std::string("tokenized") : std::string("word");
                         });

TEST_F(FocusViewTest, anAnswerThatStopsShortOfTheWordIsMarkedWrongUnderReview) {
    // GIVEN orange, with "orang" typed: every typed letter matches while typing
    state().setWordList({surfaceWord(QStringLiteral("orange"))});
    state().currentIndex = 0;
    ASSERT_TRUE(host("DictationFocusView", 1200, 760));
    QQuickItem* field = find(QStringLiteral("focusModeInput"));
    ASSERT_TRUE(field);
    auto* letters = qobject_cast<DoubleLayerDisplay*>(
        testing::findItem(field, QStringLiteral("double-layer-colored-text")));
    ASSERT_TRUE(letters);
    commit(editorOf(field), QStringLiteral("orang"));
    // Reads the colours from the display item each time it is called, so the same count serves
    // before and during the review.
    const auto wrongLetters = [&] {
        int wrong = 0;
        for (const DictationTextSpan& span : letters->spans()) {
            wrong += span.colour == QColor(kDictationMismatchColour) ? 1 : 0;
        }
        return wrong;
    };
    // "orang" agrees with "orange" in all five places; the missing sixth letter is no mismatch
    // while the learner may still type it.
    EXPECT_EQ(wrongLetters(), 0);

    // WHEN the answer was checked wrong and its review runs
    state().reviewState.reviewActive = true;
    state().reviewState.reviewedAnswerCorrect = false;
    // Sent after both fields are set, so whatever reads the state on this signal finds a running
    // review with a wrong result, not half of the change. The index and the word stay the same.
    state().notifyCurrentWordChanged();

    // THEN the letters show as wrong
    EXPECT_TRUE(QTest::qWaitFor([&] { return wrongLetters() == 5; }, 3000)) << wrongLetters();
    testing::saveScreenshot(*window, QStringLiteral("surfaces_focus_short_answer_review.png"), 50);
}

TEST_F(FocusViewTest, theCharacterCountShowsUnderTheFieldUntilTheWordIsTyped) {
    givenWord();
    display().showCharHint = true;
    ASSERT_TRUE(host("DictationFocusView", 1200, 760));
    QQuickItem* hint = find(QStringLiteral("dictation-focus-character-count-hint"));
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->isVisible());
    commit(editorOf(find(QStringLiteral("focusModeInput"))), QStringLiteral("apple"));
    // The item is looked up on each poll because the view may destroy it or merely hide it, and
    // both count as gone. The pointer from above could be dangling by now.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* item = find(QStringLiteral("dictation-focus-character-count-hint"));
        return !item || !item->isVisible();
    }, 5000));
}

TEST_F(FocusViewTest, thePromptRecordIsRebuiltOnlyWhenItChanges) {
    givenWord();
    display().showOriginal = false;
    QQuickItem* view = host("DictationFocusView", 1200, 760);
    auto* model = qobject_cast<FocusViewModel*>(view->property("model").value<QObject*>());
    ASSERT_TRUE(model);
    // Taken after hosting, so the builds needed to show the view are not counted, whatever their
    // number.
    const int builds = model->promptBuilds();
    QQuickItem* editor = editorOf(find(QStringLiteral("focusModeInput")));
    commit(editor, QStringLiteral("a"));
    commit(editor, QStringLiteral("p"));
    // "a" and "ap" are both beginnings of "apple", so the prompt has nothing new to show and the
    // counter must stand still.
    EXPECT_EQ(model->promptBuilds(), builds);
    EXPECT_FALSE(model->promptShowWord());
    commit(editor, QStringLiteral("plx"));
    // The text is now "applx": the fifth letter is x where e is due. That first mismatch reveals
    // the word although showOriginal is off, and it costs one build, not one for each of the three
    // letters added.
    EXPECT_EQ(model->promptBuilds(), builds + 1);
    EXPECT_TRUE(model->promptShowWord());
    EXPECT_TRUE(model->promptHasFeedback());
}

TEST_F(FocusViewTest, theCardShowsASecurePictureThroughTheSecureImageView) {
    // GIVEN the secure-image session on the stand-in and a word with the demo's secure picture
    ASSERT_NO_FATAL_FAILURE(givenSecurePictureWord());
    // Listening starts before the view is created, because warnings about a picture's source come
    // up while it loads.
    testing::QmlWarningCollector warnings(&engine);

    // WHEN the focus view shows it
    ASSERT_TRUE(host("DictationFocusView", 1200, 760));
    auto* side = find(QStringLiteral("dictation-prompt-image"));
    ASSERT_TRUE(side);

    // THEN the picture is drawn by the secure view (red on its left half, blue on its right),
    // with no unknown-protocol warning
    QQuickItem* picture = nullptr;
    // Being visible is not enough, as the item is there before the picture is. Status 1 is
    // Image.Ready, and a painted width above 0 means that there are pixels to sample.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        picture = testing::findItem(side, QStringLiteral("secure-image-picture"));
        return picture && picture->isVisible() && picture->property("status").toInt() == 1 &&
               picture->property("paintedWidth").toDouble() > 0;
    }, 10000));
    testing::saveScreenshot(*window, QStringLiteral("surfaces_prompt_secure_picture.png"), 200);
    const QImage shot = window->grabWindow();
    const double painted = picture->property("paintedWidth").toDouble();
    // The samples are placed by the painted width, not the item's width, as the picture may leave
    // empty margins in its item. With 200 px painted they lie 50 px to each side of the centre, in
    // the middle of each half and away from the seam.
    const QPointF centre = picture->mapToScene(QPointF(picture->width() / 2, picture->height() / 2));
    const QColor left = shot.pixelColor((centre - QPointF(painted / 4, 0)).toPoint());
    const QColor right = shot.pixelColor((centre + QPointF(painted / 4, 0)).toPoint());
    // Wide limits instead of exact colours, since scaling and colour conversion can shift the
    // values a little.
    EXPECT_GT(left.red(), 180);
    EXPECT_LT(left.blue(), 80);
    EXPECT_GT(right.blue(), 180);
    EXPECT_LT(right.red(), 80);
    EXPECT_TRUE(warnings.warnings().filter(QStringLiteral("secure-image")).isEmpty())
        << warnings.warnings().join(QLatin1Char('\n')).toStdString();
    // The default picture must not exist at all, so it cannot be lying hidden under the secure
    // one.
    EXPECT_FALSE(find(QStringLiteral("dictation-default-word-image")));

    view.reset();
}

TEST_F(FocusViewTest, theCardLoadsItsSecurePictureWhenBuiltOffScreen) {
    // GIVEN the secure-image session on the stand-in and a word with the demo's secure picture
    ASSERT_NO_FATAL_FAILURE(givenSecurePictureWord());

    // WHEN the focus view is built hidden, as under a page that covers it
    QQuickItem* hosted = hostSource(
        "import QtQuick\nimport Corvanta.DictationSurfaces\n"
        "DictationFocusView { visible: false; width: parent ? parent.width : 0;"
        " height: parent ? parent.height : 0 }",
        1200, 760);
    ASSERT_TRUE(hosted);
    // The card sets no visibility of its own here: isVisible() takes in the parents, so hiding the
    // root is enough to make it false. The assertion makes sure that the picture really loads in a
    // hidden view.
    QQuickItem* card = find(QStringLiteral("dictation-focus-prompt-slot"));
    ASSERT_TRUE(card);
    ASSERT_FALSE(card->isVisible());

    // THEN its picture arrives all the same, and is there as soon as the view shows
    const auto arrived = [&] {
        QQuickItem* picture = testing::findItem(card, QStringLiteral("secure-image-picture"));
        return picture && picture->property("status").toInt() == 1 /* Image.Ready */ &&
               picture->property("paintedWidth").toDouble() > 0;
    };
    EXPECT_TRUE(QTest::qWaitFor(arrived, 10000));
    hosted->setVisible(true);
    EXPECT_TRUE(card->isVisible());
    // Checked without a wait: showing the view must not start the loading again, or the status
    // would leave Ready for a while.
    EXPECT_TRUE(arrived());
    view.reset();
}

TEST_F(FocusViewTest, aPressWhileTypingOnlyTakesTheFocusAndTheNextOpensTheSettings) {
    givenWord();
    QList<int> tabs;
    DictationPageActions actions;
    actions.openSettingsTab = [&tabs](int tab) { tabs << tab; };
    session->dependencies().setPageActions(std::move(actions));
    // The model is used without a view, so press, tap and cancel come in exactly the order written
    // here. As a local it is gone before TearDown releases the session it points to.
    FocusViewModel model;
    model.setSession(session.get());
    // GIVEN the answer field focused: the press began while typing
    state().inputState->answerFocusNode->requestFocus();
    model.promptPressed();
    // The focus is dropped between press and tap, as the press itself would do in the view. A
    // model that looked at the focus only on the tap would find none and open the settings, so the
    // press has to remember it.
    state().inputState->answerFocusNode->unfocus();
    model.promptTapped();
    EXPECT_TRUE(tabs.isEmpty());
    // WHEN the next press begins with the field unfocused
    model.promptPressed();
    // This press began without focus, so the tap reports once. The earlier blocked press must not
    // carry over to this one.
    model.promptTapped();
    EXPECT_EQ(tabs, QList<int>{2});
    // A cancelled tap opens nothing.
    model.promptPressed();
    model.promptTapCancelled();
    // The tap after a cancel has no press of its own, so the list must still hold the single entry
    // from before.
    model.promptTapped();
    EXPECT_EQ(tabs, QList<int>{2});
}

class ListSurfaceTest : public testing::SurfaceSession {
protected:
    // Takes 1 to 5 as `revealed`. The window starts at row 0 and the last revealed row is active:
    // with 3, rows 0 to 2 are shown and row 2 is active. Row 0 holds a right answer, row 1 the
    // wrong "banan", and the others are empty.
    void givenListOfWords(int revealed) {
        QList<WordData> words;
        const char* texts[] = {"apple", "banana", "cherry", "date", "elderberry"};
        for (const char* text : texts) {
            words << surfaceWord(QString::fromUtf8(text), QStringLiteral("/x/"), QStringLiteral("水果"));
        }
        state().setWordList(words);
        state().modeState->activeMode = QStringLiteral("list");
        // One answer for each word has to exist before rows are written by index below.
        state().inputState->listAnswers = QStringList(words.size(), QString());
        state().inputState->listAnswers[0] = QStringLiteral("apple");
        state().inputState->listAnswers[1] = QStringLiteral("banan");
        state().modeState->listWindowStart = 0;
        state().modeState->listWindowCount = revealed;
        state().inputState->activeListIndex = revealed - 1;
        state().currentIndex = revealed - 1;
    }
};

TEST_F(ListSurfaceTest, theLiveFieldFollowsTheActiveRowAndKeepsItsFocus) {
    // GIVEN three revealed rows, the third active
    givenListOfWords(3);
    ASSERT_TRUE(host("DictationListSurface", 1100, 700));
    ASSERT_TRUE(find(QStringLiteral("dictation-list-row-0")));
    ASSERT_TRUE(find(QStringLiteral("dictationListActiveRow")));
    // Row 3 must not be built at all, for its presence would mean that words beyond the window of
    // three are already in the list.
    EXPECT_FALSE(find(QStringLiteral("dictation-list-row-3")));
    QQuickItem* field = find(QStringLiteral("list-mode-active-editor"));
    ASSERT_TRUE(field);
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->isVisible(); }, 5000));

    // WHEN the learner types into it
    editorOf(field)->forceActiveFocus();
    commit(editorOf(field), QStringLiteral("che"));
    // THEN the row keeps the answer through the list controller
    EXPECT_EQ(state().inputState->listAnswers[2], QStringLiteral("che"));
    testing::saveScreenshot(*window, QStringLiteral("surfaces_list.png"), 80);

    // WHEN the active row moves up
    const qreal before = field->mapToScene({0, 0}).y();
    // The index is written before the revision is raised, so a view that answers the revision
    // reads the new row.
    state().inputState->activeListIndex = 1;
    state().bumpListSurfaceRevision();
    // THEN the same field moved over row 1 and still has the focus
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->mapToScene({0, 0}).y() < before - 20; }, 5000));
    EXPECT_EQ(find(QStringLiteral("list-mode-active-editor")), field);
    EXPECT_TRUE(editorOf(field)->hasActiveFocus());
    QTest::keyClick(window.get(), Qt::Key_Return);
    // currentIndex is still 2, so "submitRow:1" shows that the field submits the active row and
    // not the current word.
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls->contains(QStringLiteral("submitRow:1")); }, 5000));
}

TEST_F(ListSurfaceTest, aPressOnAnotherRowWhileTypingMovesTheFieldWithoutLosingFocus) {
    givenListOfWords(3);
    ASSERT_TRUE(host("DictationListSurface", 1100, 700));
    QQuickItem* field = find(QStringLiteral("list-mode-active-editor"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->isVisible(); }, 5000));
    // A ListView builds rows beyond its visible area when cacheBuffer is above 0; the surface is
    // expected to keep only those in sight.
    EXPECT_EQ(find(QStringLiteral("list-mode-word-list"))->property("cacheBuffer").toInt(), 0);
    // WHEN the learner presses row 0's answer while the field has the focus
    editorOf(field)->forceActiveFocus();
    // The press must happen while the session knows that the learner is typing, so its own focus
    // node is awaited first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return state().inputState->answerFocusNode->hasFocus(); }, 5000));
    QQuickItem* area = find(QStringLiteral("list-answer-area-0"));
    ASSERT_TRUE(area);
    const QPoint centre = area->mapToScene(QPointF(area->width() / 2, area->height() / 2)).toPoint();
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre);
    // THEN the session selects that row and the field keeps its focus
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls->contains(QStringLiteral("selectRow:0")); }, 5000));
    // The recording list mode only notes the selection and leaves activeListIndex at 2, so what is
    // checked is the request and the focus: the mouse press on another item must not take it away.
    EXPECT_TRUE(editorOf(field)->hasActiveFocus());
}

TEST_F(ListSurfaceTest, aFinalWrongAnswerShowsTheCorrectWordBesideIt) {
    givenListOfWords(3);
    ASSERT_TRUE(host("DictationListSurface", 1100, 700));
    QQuickItem* wrong = find(QStringLiteral("list-wrong-answer-1"));
    ASSERT_TRUE(wrong);
    // The correct word fades in, so the wait is for an opacity close to 1 and not just for the
    // item to be visible. Row 1 is not the active one, so its "banan" counts as final.
    EXPECT_TRUE(QTest::qWaitFor([&] { return wrong->opacity() > 0.99; }, 3000));
    // Row 0 has the same item, as its answer was given too, but "apple" is right, so it stays
    // hidden.
    QQuickItem* right = find(QStringLiteral("list-wrong-answer-0"));
    ASSERT_TRUE(right);
    EXPECT_FALSE(right->isVisible());
}

class ArticleViewTest : public testing::SurfaceSession {
protected:
    // Read by the base SetUp, so the session already has the recorded look-ups when a test body
    // begins.
    bool withDictionary() const override { return true; }
    void givenArticle() {
        QList<WordData> sentences{surfaceWord(QStringLiteral("The cat sat on the mat."), {},
                                              QStringLiteral("猫坐在垫子上。")),
                                  surfaceWord(QStringLiteral("It was happy."), {},
                                              QStringLiteral("它很开心。")),
                                  surfaceWord(QStringLiteral("Then it slept."), {},
                                              QStringLiteral("然后它睡了。"))};
        // Differs from the sentence only in its lower-case first letter.
        sentences[0].inputValue = QStringLiteral("the cat sat on the mat.");
        // A stored comparison for the second sentence: a right word, a wrong one typed as "wsa",
        // and one whose `correct` is a string instead of a boolean, so the transcript has to cope
        // with both types.
        sentences[1].setShowWords(
            {Json{{"letter", "It"}, {"input_letter", "It"}, {"correct", true}},
             Json{{"letter", "was"}, {"input_letter", "wsa"}, {"correct", false}},
             Json{{"letter", "happy"}, {"input_letter", "hap"}, {"correct", "yes"}}});
        state().setWordList(sentences);
        state().modeState->isArticle = true;
        state().modeState->articleShowWrongInput = true;
        // The third sentence is the one being typed, which leaves the first two as the part
        // already reached.
        state().currentIndex = 2;
    }
};

TEST_F(ArticleViewTest, theTranscriptShowsTheSentencesReachedAndATapSelectsOne) {
    givenArticle();
    ASSERT_TRUE(host("DictationArticleView", 1000, 700));
    ASSERT_TRUE(find(QStringLiteral("article-sentence-review-0")));
    QQuickItem* second = find(QStringLiteral("article-sentence-review-1"));
    ASSERT_TRUE(second);
    // Sentence 2 is current and belongs to the input region, so it must not show up in the
    // transcript.
    EXPECT_FALSE(find(QStringLiteral("article-sentence-review-2")));
    // The name gives sentence and word, both counted from 0: 1-1 is "was" in the second sentence,
    // for which "wsa" was typed.
    EXPECT_TRUE(find(QStringLiteral("article-transcript-wrong-input-1-1"))->isVisible());
    EXPECT_TRUE(find(QStringLiteral("article-input-region")));
    testing::saveScreenshot(*window, QStringLiteral("surfaces_article.png"), 80);

    testing::clickCentre(window.get(), second);
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls->contains(QStringLiteral("selectSentence:1")); }, 5000));
}

TEST_F(ArticleViewTest, aDragAcrossWordsOpensTheActionMenuOnTheSelectionAndAClickDoesNot) {
    givenArticle();
    state().modeState->articleFurthestIndex = 2;
    ASSERT_TRUE(host("DictationArticleView", 1000, 700));
    // Words are counted from 0 within their sentence: 1 is "cat", 2 "sat", 3 "on" and 4 "the". The
    // drag below therefore runs from "cat" to "on".
    QQuickItem* cat = find(QStringLiteral("article-transcript-token-0-1"));
    QQuickItem* on = find(QStringLiteral("article-transcript-token-0-3"));
    QQuickItem* menu = find(QStringLiteral("article-sentence-menu-0"));
    ASSERT_TRUE(cat && on && menu);
    const auto centre = [&](QQuickItem* item) {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    };

    // A press that moves exactly 4 px is still a click: the sentence, no menu.
    const QPoint start = centre(cat);
    QTest::mousePress(window.get(), Qt::LeftButton, {}, start);
    QTest::mouseMove(window.get(), start + QPoint(4, 0));
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, start + QPoint(4, 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls->contains(QStringLiteral("selectSentence:0")); }, 5000));
    EXPECT_FALSE(menu->property("routeOpen").toBool());
    EXPECT_FALSE(find(QStringLiteral("article-transcript-selection-0-1"))->isVisible());

    // The click above left "selectSentence:0" in the list; without clearing it, the check that the
    // drag selects no sentence would fail.
    calls->clear();
    QTest::mousePress(window.get(), Qt::LeftButton, {}, start);
    // This first step of 10 px is past the 4 px that still count as a click, so the drag has begun
    // before the pointer jumps to its goal.
    QTest::mouseMove(window.get(), start + QPoint(10, 0));
    QTest::mouseMove(window.get(), centre(on));
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, centre(on));
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("routeOpen").toBool(); }, 5000));
    EXPECT_FALSE(calls->contains(QStringLiteral("selectSentence:0")));
    // The pointer went from "cat" to "on" in one jump, so "sat" is marked only if the selection
    // fills the range between its ends. "the", just after the end, must stay unmarked.
    EXPECT_TRUE(find(QStringLiteral("article-transcript-selection-0-2"))->isVisible());
    EXPECT_FALSE(find(QStringLiteral("article-transcript-selection-0-4"))->isVisible());
    QQuickItem* translate = nullptr;
    // The menu being open does not mean that its actions are laid out; an action without a width
    // has no centre worth clicking.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        translate = find(QStringLiteral("article-text-action-translate"));
        return translate && translate->isVisible() && translate->width() > 0;
    }, 5000));
    testing::saveScreenshot(*window, QStringLiteral("surfaces_article_selection_menu.png"), 200);

    // The click goes through the menu to the session's dictionary, whose search function writes
    // the text down. Words 1 to 3 come out joined by single spaces.
    testing::clickCentre(window.get(), translate);
    // The session's dictionary looks the selection up.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return calls->contains(QStringLiteral("lookUp:cat sat on")); }, 2000))
        << calls->join(QLatin1Char('|')).toStdString();
}

// Every view in the states that switch its parts on or off, with no QML warning at any time.
class SurfaceStatesTest : public testing::SurfaceSession {};

TEST_F(SurfaceStatesTest, theViewsDrawEveryStateWithoutAWarning) {
    // One collector for the whole test: it also hears what the old views say when the state
    // changes under them and when they are replaced.
    testing::QmlWarningCollector warnings(&engine);
    const QList<WordData> longSentence{surfaceWord(QStringLiteral("I like apples very much"), {},
                                                   QStringLiteral("我很喜欢苹果"))};
    state().setWordList(longSentence);
    // The long sentence: the tokenized input, in both layouts.
    ASSERT_TRUE(host("DictationFocusView", 1200, 760));
    EXPECT_TRUE(find(QStringLiteral("dictation-long-sentence-input-background"))->isVisible());
    // 420 is below 600, so the view on screen changes to its compact layout; the frame awaited
    // next lets warnings from that change come up.
    window->resize(420, 760);
    ASSERT_TRUE(testing::waitForFrame(*window));
    // Listen-only list mode.
    state().modeState->activeMode = QStringLiteral("list");
    state().modeState->listenOnlyMode = true;
    state().modeState->listWindowCount = 1;
    ASSERT_TRUE(host("DictationListSurface", 420, 700));
    // The editor is there but disabled: in listen-only mode nothing may be typed, yet its place in
    // the row remains.
    EXPECT_FALSE(find(QStringLiteral("list-mode-active-editor"))->isEnabled());
    // Paragraph mode on a phone: the input shows without the divider.
    WordData second = surfaceWord(QStringLiteral("A new one."));
    // The flag starts a new paragraph at sentence 1, so the reached sentences 0 and 1 fall into
    // paragraphs 0 and 1, and a review of paragraph 1 has to exist.
    second.newParagraph = true;
    state().setWordList({longSentence.first(), second, surfaceWord(QStringLiteral("Last."))});
    state().modeState->isArticle = true;
    state().modeState->articleShowAsParagraph = true;
    // Even with this switched off the input region is expected below; only the divider goes.
    state().modeState->articleShowInputArea = false;
    state().currentIndex = 2;
    ASSERT_TRUE(host("DictationArticleView", 420, 700));
    EXPECT_TRUE(find(QStringLiteral("article-paragraph-review-1")));
    EXPECT_TRUE(find(QStringLiteral("article-input-region"))->isVisible());
    EXPECT_FALSE(find(QStringLiteral("article-input-divider"))->isVisible());
    ASSERT_TRUE(testing::waitForFrame(*window));
    // The session's players find no sound server here; that warning is the media backend's.
    QStringList ours = warnings.warnings();
    // Only messages with this phrase are taken out; every other warning from the three views still
    // fails the test and is printed.
    ours.removeIf([](const QString& w) { return w.contains(QLatin1String("Failed to connect")); });
    EXPECT_TRUE(ours.isEmpty()) << ours.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace corvanta
