#include <QInputMethodEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include "pages/dictation/article_input/tokenized_dictation_input_model.h"
#include "qml_module_import.h"
#include "qml_test_helpers.h"

CORVANTA_IMPORT_QML_MODULE(TesseraPlugin)
CORVANTA_IMPORT_QML_MODULE(Corvanta_ShellPlugin)
CORVANTA_IMPORT_QML_MODULE(Corvanta_AnswerInputPlugin)

namespace corvanta {
namespace {

class RecordingSession : public ArticleInputSession {
public:
    void onChanged(const QString& text) override { answers.append(text); }
    void onSubmitted() override { ++submits; }
    QStringList answers;
    int submits = 0;
};

void commit(QQuickItem* editor, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(editor, &event);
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

}  // namespace
}  // namespace corvanta
