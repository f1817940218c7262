#include <QInputMethodEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "qml_module_import.h"
#include "qml_test_helpers.h"
#include "viewmodels/text_input/double_layer_display.h"

CORVANTA_IMPORT_QML_MODULE(Corvanta_AnswerInputPlugin)

namespace corvanta {
namespace {

// The real answer field in an offscreen window, fed by input-method events.
class DoubleLayerInputOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        engine.addImportPath(QStringLiteral("qrc:/"));
        root = testing::createQmlObjectFromSource(engine, R"(
            import QtQuick
            import Corvanta.AnswerInput
            Rectangle {
                width: 420; height: 140; color: "white"
                DoubleLayerInput {
                    objectName: "input"
                    anchors.centerIn: parent
                    width: 360
                    fontSize: 40
                    targetText: "apple"
                    hintText: "a…"
                }
            })");
        ASSERT_TRUE(root);
        auto* item = qobject_cast<QQuickItem*>(root.get());
        item->setParentItem(window.contentItem());
        window.resize(420, 140);
        window.show();
        ASSERT_TRUE(testing::waitForFrame(window));
        input = testing::findItem(item, QStringLiteral("input"));
        editor = testing::findItem(item, QStringLiteral("double-layer-editor"));
        display = qobject_cast<DoubleLayerDisplay*>(
            testing::findItem(item, QStringLiteral("double-layer-colored-text")));
        ASSERT_TRUE(input && editor && display);
        editor->forceActiveFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->hasActiveFocus(); }, 2000));
    }

    void compose(const QString& preedit) {
        QList<QInputMethodEvent::Attribute> attributes{
            {QInputMethodEvent::TextFormat, 0, static_cast<int>(preedit.size()), QVariant()}};
        QInputMethodEvent event(preedit, attributes);
        QCoreApplication::sendEvent(editor, &event);
    }
    void commit(const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(editor, &event);
    }
    QString editorText() const { return editor->property("text").toString(); }

    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QObject> root;
    QQuickItem* input = nullptr;
    QQuickItem* editor = nullptr;
    DoubleLayerDisplay* display = nullptr;
};

TEST_F(DoubleLayerInputOnScreen, aCompositionIsUnderlinedAndNeitherReportedNorSubmitted) {
    QSignalSpy changed(input, SIGNAL(changed(QString)));
    QSignalSpy submitted(input, SIGNAL(submitted(QString)));
    // GIVEN "a" typed, then "pp" composing after it
    commit(QStringLiteral("a"));
    ASSERT_EQ(changed.count(), 1);
    compose(QStringLiteral("pp"));
    // THEN the layer draws text + preedit with the preedit underlined, and nothing is reported
    EXPECT_EQ(editorText(), QStringLiteral("a"));
    EXPECT_EQ(display->shownText(), QStringLiteral("app"));
    EXPECT_TRUE(display->hasActiveComposingRange());
    QString underline;
    for (const DictationTextSpan& span : display->spans()) {
        underline += span.underlined ? QLatin1Char('_') : QLatin1Char('.');
    }
    EXPECT_EQ(underline, QStringLiteral(".__"));
    EXPECT_TRUE(input->property("composing").toBool());
    testing::saveScreenshot(window, QStringLiteral("double_layer_input_composing.png"), 50);
    // WHEN Enter is pressed while composing THEN nothing is submitted
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(submitted.count(), 0);
    EXPECT_EQ(changed.count(), 1);
    // WHEN the composition is committed THEN the text is reported once
    commit(QStringLiteral("pp"));
    EXPECT_EQ(editorText(), QStringLiteral("app"));
    EXPECT_FALSE(display->hasActiveComposingRange());
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.last().at(0).toString(), QStringLiteral("app"));
}

TEST_F(DoubleLayerInputOnScreen, theDoneKeySubmitsOnceAndKeepsTheFocusAndTheText) {
    QSignalSpy changed(input, SIGNAL(changed(QString)));
    QSignalSpy submitted(input, SIGNAL(submitted(QString)));
    commit(QStringLiteral("aple"));
    QTest::keyClick(&window, Qt::Key_Return);
    ASSERT_EQ(submitted.count(), 1);
    EXPECT_EQ(submitted.first().at(0).toString(), QStringLiteral("aple"));
    EXPECT_EQ(editorText(), QStringLiteral("aple"));
    EXPECT_EQ(editor->property("cursorPosition").toInt(), 4);
    EXPECT_TRUE(editor->hasActiveFocus());
    // The newline rewrite reports the text once more, after the submit, and nothing else.
    EXPECT_EQ(changed.count(), 2);
    testing::saveScreenshot(window, QStringLiteral("double_layer_input_marked.png"), 50);
}

TEST_F(DoubleLayerInputOnScreen, theHintShowsOnlyWhileEmptyAndUnfocused) {
    EXPECT_FALSE(display->hintShown());
    editor->setFocus(false);
    window.contentItem()->forceActiveFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->hasActiveFocus(); }, 2000));
    EXPECT_TRUE(display->hintShown());
    // A text of the empty-field marker alone is an empty input.
    editor->setProperty("text", QString(QChar(0x2063)));
    EXPECT_TRUE(display->hintShown());
    testing::saveScreenshot(window, QStringLiteral("double_layer_input_hint.png"), 50);
}

}  // namespace
}  // namespace corvanta
