#include <QInputMethodEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "pages/dictation/article_input/tokenized_dictation_input_model.h"
#include "qml_module_import.h"
#include "qml_test_helpers.h"

CORVANTA_IMPORT_QML_MODULE(Tessera)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Shell)
CORVANTA_IMPORT_QML_MODULE(Corvanta_AnswerInput)

namespace corvanta {
namespace {

class RecordingSession : public ArticleInputSession {
public:
    void onChanged(const QString& text) override { answers.append(text); }
    void onSubmitted() override { ++submits; }
    void onFavoriteToken(const LongSentenceToken& token) override { favourites.append(token.text); }
    QStringList answers;
    QStringList favourites;
    int submits = 0;
};

// The view alone in an offscreen window.
struct TokenizedView {
    // In a scrolling page, the page is the input's viewport.
    explicit TokenizedView(int width = 560, int height = 260, bool inPage = false) {
        engine.addImportPath(QStringLiteral("qrc:/"));
        root = testing::createQmlObjectFromSource(engine, QStringLiteral(R"(
            import QtQuick
            import Corvanta.AnswerInput
            %3 {
                id: page
                width: %1; height: %2; %5
                TokenizedDictationInput {
                    id: tokens; objectName: "tokens"; x: 20; y: 20; width: %1 - 40
                    viewport: %4
                }
            })").arg(width).arg(height)
                .arg(inPage ? QStringLiteral("Flickable") : QStringLiteral("Rectangle"))
                .arg(inPage ? QStringLiteral("page") : QStringLiteral("null"))
                .arg(inPage ? QStringLiteral("contentHeight: tokens.height + 40")
                            : QStringLiteral("color: \"#F3F4FA\"")).toUtf8());
        item = qobject_cast<QQuickItem*>(root.get());
        item->setParentItem(window.contentItem());
        window.resize(width, height);
        window.show();
        view = testing::findItem(item, QStringLiteral("tokens"));
        model = qobject_cast<TokenizedDictationInputModel*>(
            view->property("inputModel").value<QObject*>());
        model->setSession(session);
    }
    QQuickItem* find(const QString& name) const { return testing::findItem(item, name); }
    QQuickItem* editor(int index) const {
        return testing::findItem(find(QStringLiteral("article-double-layer-input-%1").arg(index)),
                                 QStringLiteral("double-layer-editor"));
    }
    bool focus(int index) {
        editor(index)->forceActiveFocus();
        return QTest::qWaitFor([&] { return model->isFocused(index); }, 2000);
    }
    QPoint centreOf(QQuickItem* target) const {
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }

    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QObject> root;
    QQuickItem* item = nullptr;
    QQuickItem* view = nullptr;
    TokenizedDictationInputModel* model = nullptr;
    std::shared_ptr<RecordingSession> session = std::make_shared<RecordingSession>();
};

void commit(QQuickItem* editor, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(editor, &event);
}

// Key by key, as a learner types (the window has no keyClicks of its own).
void typeKeys(QQuickWindow& window, const QString& text) {
    for (const QChar ch : text) {
        QTest::keyClick(&window, ch.toLatin1());
    }
}

TEST(TokenizedInputView, typingASpaceMovesToTheNextWordAndEnterSubmitsOnce) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    auto root = testing::createQmlObjectFromSource(engine, R"(
        import QtQuick
        import Corvanta.AnswerInput
        Rectangle {
            width: 560; height: 200; color: "#F3F4FA"
            TokenizedDictationInput {
                objectName: "tokens"; x: 20; y: 20; width: 520
            }
        })");
    ASSERT_TRUE(root);
    QQuickWindow window;
    auto* rootItem = qobject_cast<QQuickItem*>(root.get());
    rootItem->setParentItem(window.contentItem());
    window.resize(560, 200);
    window.show();
    auto* view = testing::findItem(rootItem, QStringLiteral("tokens"));
    ASSERT_TRUE(view);
    auto* model = qobject_cast<TokenizedDictationInputModel*>(
        view->property("inputModel").value<QObject*>());
    ASSERT_TRUE(model);
    auto session = std::make_shared<RecordingSession>();
    model->setSession(session);
    model->setAutoAdvanceOnCorrect(true);
    model->setShowOriginal(false);
    model->setSentence(QStringLiteral("Hello, brave world!"));
    ASSERT_TRUE(testing::waitForFrame(window));

    // GIVEN the first token focused
    QQuickItem* first = testing::findItem(rootItem, QStringLiteral("article-double-layer-input-0"));
    ASSERT_TRUE(first);
    auto* firstEditor = testing::findItem(first, QStringLiteral("double-layer-editor"));
    firstEditor->forceActiveFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->isFocused(0); }, 2000));
    // WHEN "helo" and a space arrive from the input method
    commit(firstEditor, QStringLiteral("helo "));
    // THEN the space moved the focus past the comma and the word stayed without it
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->isFocused(2); }, 2000));
    EXPECT_EQ(model->fieldText(0), QStringLiteral("helo"));
    EXPECT_EQ(firstEditor->property("text").toString(), QStringLiteral("helo"));
    EXPECT_EQ(model->tokenClass(0), QStringLiteral("no-line-letter"));
    EXPECT_EQ(session->answers.back(), QStringLiteral("helo,!"));

    auto* second = testing::findItem(
        testing::findItem(rootItem, QStringLiteral("article-double-layer-input-2")),
        QStringLiteral("double-layer-editor"));
    ASSERT_TRUE(second && second->hasActiveFocus());
    // The echo guard of the last publish lapses once the event has been handled.
    QCoreApplication::processEvents();
    commit(second, QStringLiteral("brave"));
    // Auto-advance on a correct word.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->isFocused(3); }, 2000));
    testing::saveScreenshot(window, QStringLiteral("tokenized_input_typing.png"), 100);

    // WHEN Enter is pressed THEN the sentence is submitted once and the field keeps the focus
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(session->submits, 1);
    EXPECT_TRUE(model->isFocused(3));
}

// The next sentence reuses the boxes when its tokens break into the same lines; every box then
// shows, hints and compares with its new token.
TEST(TokenizedInputView, theNextSentenceInTheSameBoxesShowsAndComparesItsOwnWords) {
    TokenizedView on;
    on.model->setAutoAdvanceOnCorrect(true);
    on.model->setShowFirstLetterHint(true);
    on.model->setSentence(QStringLiteral("one two six."));
    ASSERT_TRUE(testing::waitForFrame(on.window));
    QQuickItem* firstBox = on.find(QStringLiteral("article-dictation-token-0"));
    ASSERT_TRUE(on.focus(0));
    typeKeys(on.window, QStringLiteral("one tw"));
    // WHEN the next sentence, as long word for word, comes
    on.model->setSentence(QStringLiteral("Big dog ran."));
    ASSERT_TRUE(testing::waitForFrame(on.window));
    ASSERT_EQ(on.find(QStringLiteral("article-dictation-token-0")), firstBox);
    // THEN each box holds its new word: compared with, hinted and shown under it
    const QStringList words{QStringLiteral("Big"), QStringLiteral("dog"), QStringLiteral("ran")};
    for (int i = 0; i < words.size(); ++i) {
        QQuickItem* field = on.find(QStringLiteral("article-double-layer-input-%1").arg(i));
        EXPECT_EQ(field->property("targetText").toString().toStdString(), words[i].toStdString());
        EXPECT_EQ(field->property("hintText").toString().toStdString(),
                  (words[i].left(1) + QStringLiteral("...")).toStdString());
        QQuickItem* answer = on.find(QStringLiteral("article-dictation-answer-%1").arg(i));
        EXPECT_EQ(answer->childItems().at(0)->property("text").toString().toStdString(),
                  words[i].toStdString());
        EXPECT_TRUE(on.editor(i)->property("text").toString().isEmpty()) << i;
    }
    // AND the right word typed is right
    ASSERT_TRUE(on.focus(0));
    typeKeys(on.window, QStringLiteral("Big"));
    EXPECT_EQ(on.model->tokenClass(0), QStringLiteral("letter"));
    EXPECT_TRUE(on.model->isFocused(1));
    testing::saveScreenshot(on.window, QStringLiteral("tokenized_input_next_sentence.png"), 100);
}

// Each right word moves the box on by itself; the space typed after it then ends the word.
TEST(TokenizedInputView, aSentenceTypedWithSpacesPutsEachWordInItsBox) {
    TokenizedView on(720, 260);
    on.model->setAutoAdvanceOnCorrect(true);
    on.model->setShowOriginal(false);
    on.model->setSentence(QStringLiteral("The city opened two new parks this week."));
    ASSERT_TRUE(testing::waitForFrame(on.window));
    ASSERT_TRUE(on.focus(0));
    const QString typed = QStringLiteral("The city opened two new parks this week");
    typeKeys(on.window, typed);
    const QStringList words = typed.split(QLatin1Char(' '));
    for (int i = 0; i < words.size(); ++i) {
        EXPECT_EQ(on.model->fieldText(i).toStdString(), words[i].toStdString());
        EXPECT_EQ(on.model->tokenClass(i), QStringLiteral("letter")) << i;
    }
    EXPECT_EQ(on.session->answers.back(), QStringLiteral("The city opened two new parks this week."));
    testing::saveScreenshot(on.window, QStringLiteral("tokenized_input_typed_with_spaces.png"), 100);
}

TEST(TokenizedInputView, thePhoneticLineAndTheTranslationFollowTheConfig) {
    TokenizedView on;
    ArticleInputConfig config;
    config.session = on.session;
    config.sentence = QStringLiteral("Good morning");
    config.phonetic = QStringLiteral(" /ɡʊd/ ");
    config.showPhonetic = true;
    config.translation = QStringLiteral(" 早上好 ");
    config.showTranslation = false;
    config.showOriginalAfterFill = true;
    config.showOriginal = false;
    on.model->setConfig(config);
    ASSERT_TRUE(testing::waitForFrame(on.window));

    QQuickItem* phonetic = on.find(QStringLiteral("article-dictation-phonetic"));
    ASSERT_TRUE(phonetic);
    EXPECT_TRUE(phonetic->isVisible());
    EXPECT_EQ(phonetic->property("text").toString(), QString::fromUtf8("/ɡʊd/"));
    const auto shownTranslation = [&on]() -> QQuickItem* {
        for (QQuickItem* found :
             testing::findItems(on.item, QStringLiteral("article-dictation-translation"))) {
            if (found->isVisible()) {
                return found;
            }
        }
        return nullptr;
    };
    QQuickItem* translation = shownTranslation();
    ASSERT_TRUE(translation);
    EXPECT_EQ(translation->property("text").toString(), QString::fromUtf8("早上好"));
    QQuickItem* tokens = on.find(QStringLiteral("article-multiline-input"));
    // Below the tokens, keeping its place while hidden until the last word is typed in full.
    EXPECT_GT(translation->mapToScene({}).y(), tokens->mapToScene({}).y());
    EXPECT_DOUBLE_EQ(translation->opacity(), 0);
    on.model->tokenChanged(1, QStringLiteral("mornin"), 0);
    EXPECT_DOUBLE_EQ(translation->opacity(), 0);
    QCoreApplication::processEvents();
    on.model->tokenChanged(1, QStringLiteral("morning"), 0);
    EXPECT_DOUBLE_EQ(translation->opacity(), 1);
    testing::saveScreenshot(on.window, QStringLiteral("tokenized_input_translation.png"), 100);

    // In the compact focus layout the translation comes before the tokens.
    config.showTranslationBeforeInput = true;
    on.model->setConfig(config);
    ASSERT_TRUE(testing::waitForFrame(on.window));
    translation = shownTranslation();
    ASSERT_TRUE(translation);
    EXPECT_LT(translation->mapToScene({}).y(), tokens->mapToScene({}).y());
}

TEST(TokenizedInputView, theEyeAndStarButtonsActOnTheFocusedTokenAndLeaveItTheFocus) {
    TokenizedView on;
    on.model->setShowOriginal(false);
    on.model->setSentence(QStringLiteral("Hello, world!"));
    ASSERT_TRUE(testing::waitForFrame(on.window));
    ASSERT_TRUE(on.focus(2));
    QQuickItem* eye = on.find(QStringLiteral("article-dictation-token-original-hit-target-2"));
    QQuickItem* star = on.find(QStringLiteral("article-dictation-token-favorite-hit-target-2"));
    ASSERT_TRUE(eye && star);
    EXPECT_TRUE(eye->isVisible());
    EXPECT_FALSE(star->isVisible());
    // The other token shows neither button.
    EXPECT_FALSE(on.find(QStringLiteral("article-dictation-token-original-hit-target-0"))->isVisible());

    // WHEN the eye is pressed THEN the answer shows and the field keeps the focus
    QTest::mouseClick(&on.window, Qt::LeftButton, {}, on.centreOf(eye));
    EXPECT_TRUE(on.model->shouldShowAnswer(2));
    EXPECT_TRUE(on.editor(2)->hasActiveFocus());
    ASSERT_TRUE(QTest::qWaitFor([&] { return star->isVisible(); }, 2000));
    EXPECT_EQ(on.find(QStringLiteral("article-dictation-token-original-toggle-2"))
                  ->property("text").toString(), QStringLiteral("visibility_off"));
    testing::saveScreenshot(on.window, QStringLiteral("tokenized_input_answer_shown.png"), 100);

    // WHEN the star is pressed THEN the session is asked for the token's favourite
    QTest::mouseClick(&on.window, Qt::LeftButton, {}, on.centreOf(star));
    EXPECT_EQ(on.session->favourites, QStringList{QStringLiteral("world")});
    EXPECT_TRUE(on.editor(2)->hasActiveFocus());
}

TEST(TokenizedInputView, aPressOutsideTheSentenceUnfocusesItsTokensButAnotherTokenDoesNot) {
    TokenizedView on;
    on.model->setSentence(QStringLiteral("one two"));
    ASSERT_TRUE(testing::waitForFrame(on.window));
    ASSERT_TRUE(on.focus(0));
    // A press on the other token moves the focus there; neither counts as outside.
    QTest::mouseClick(&on.window, Qt::LeftButton, {}, on.centreOf(on.editor(1)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return on.model->isFocused(1); }, 2000));
    QTest::mouseClick(&on.window, Qt::LeftButton, {}, QPoint(540, 250));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !on.editor(1)->hasActiveFocus(); }, 2000));
    EXPECT_FALSE(on.model->isFocused(1));
}

TEST(TokenizedInputView, theSingleLineRowBringsTheFocusedTokenIntoView) {
    TokenizedView on(360, 200);
    ArticleInputConfig config;
    config.session = on.session;
    config.sentence = QStringLiteral("one two three four five six seven eight");
    config.singleLineInput = true;
    on.model->setConfig(config);
    ASSERT_TRUE(testing::waitForFrame(on.window));
    QQuickItem* row = on.find(QStringLiteral("article-single-line-scroll"));
    ASSERT_TRUE(row && row->isVisible());
    EXPECT_FALSE(on.find(QStringLiteral("article-multiline-input"))->isVisible());
    EXPECT_DOUBLE_EQ(row->height(), on.view->property("tokenViewportHeight").toReal());
    ASSERT_TRUE(on.find(QStringLiteral("article-single-line-item-0")));
    ASSERT_TRUE(on.focus(4));
    // Centred: the row scrolls right, and the token ends up inside the viewport.
    ASSERT_TRUE(QTest::qWaitFor([&] { return row->property("contentX").toReal() > 100; }, 2000));
    QQuickItem* token = on.find(QStringLiteral("article-dictation-token-4"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const qreal x = token->mapToItem(row, QPointF()).x();
        return x >= 0 && x + token->width() <= row->width();
    }, 2000));
    testing::saveScreenshot(on.window, QStringLiteral("tokenized_input_single_line.png"), 100);
}

TEST(TokenizedInputView, aLongArticleKeepsOnlyTheLinesNearItsViewportLive) {
    TokenizedView on(560, 240, true);
    QQuickItem* item = on.item;
    TokenizedDictationInputModel* model = on.model;
    QStringList words;
    for (int i = 0; i < 300; ++i) {
        words << QStringLiteral("word%1").arg(i);
    }
    model->setSentence(words.join(QLatin1Char(' ')));
    ASSERT_TRUE(testing::waitForFrame(on.window));
    EXPECT_GT(model->lineCount(), 50);
    // Lines take their full height whether live or not.
    EXPECT_GT(testing::findItem(item, QStringLiteral("tokens"))->height(), 50 * 80);
    EXPECT_TRUE(testing::findItem(item, QStringLiteral("article-dictation-token-0")));
    EXPECT_FALSE(testing::findItem(item, QStringLiteral("article-dictation-token-250")));
    // A live line beyond the viewport is made but hidden, out of every frame's passes.
    const auto token = [&](int index) {
        return testing::findItem(item, QStringLiteral("article-dictation-token-%1").arg(index));
    };
    const int belowView = model->lineTokens(3).value(0, -1);
    ASSERT_TRUE(token(belowView));
    EXPECT_FALSE(token(belowView)->isVisible());
    EXPECT_TRUE(token(0)->isVisible());

    // WHEN the focus moves to a token far below THEN its line comes alive and its field has it
    model->keyEvent(249, Qt::Key_Down, Qt::NoModifier, false, false);
    QQuickItem* far = testing::findItem(item, QStringLiteral("article-double-layer-input-250"));
    ASSERT_TRUE(far);
    QQuickItem* editor = testing::findItem(far, QStringLiteral("double-layer-editor"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->hasActiveFocus(); }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->isFocused(250); }, 2000));
    EXPECT_TRUE(far->isVisible());

    // WHEN the page scrolls THEN the lines it reaches come alive and typed text is kept; the
    // typing moves no line, so the lines' bindings are not told of one
    QSignalSpy lineMoves(model, &TokenizedDictationInputModel::focusedLineChanged);
    model->tokenChanged(120, QStringLiteral("word120"), 0);
    EXPECT_EQ(lineMoves.count(), 0);
    const qreal lineY = model->lineOfToken(120) * (item->property("contentHeight").toReal() /
                                                   model->lineCount());
    item->setProperty("contentY", lineY);
    QQuickItem* middle = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        middle = testing::findItem(item, QStringLiteral("article-double-layer-input-120"));
        return middle != nullptr;
    }, 2000));
    EXPECT_EQ(testing::findItem(middle, QStringLiteral("double-layer-editor"))
                  ->property("text").toString(), QStringLiteral("word120"));
}

}  // namespace
}  // namespace corvanta
