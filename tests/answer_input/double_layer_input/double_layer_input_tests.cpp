#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QPainter>
#include <QTextLayout>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

#include "qml_module_import.h"
#include "qml_test_helpers.h"
#include "services/section_recorder/auto_typing_recorder_controller.h"
#include "viewmodels/text_input/double_layer_display.h"

CORVANTA_IMPORT_QML_MODULE(Tessera)
CORVANTA_IMPORT_QML_MODULE(Corvanta_AnswerInput)

namespace corvanta {
namespace {

// A page whose focus answer field is `field`; the run never gets past its first wait here.
class FieldPage : public RecorderTypingTarget {
public:
    explicit FieldPage(QObject* field) : m_field(field) {}
    bool isMounted() const override { return true; }
    QList<WordData> wordList() const override { return {}; }
    qsizetype currentWordIndex() const override { return 0; }
    QString targetWord() const override { return QStringLiteral("apple"); }
    void jumpToWord(qsizetype) override {}
    void setAnswerText(const QString&) override {}
    void submit() override {}
    bool isReviewInProgress() const override { return false; }
    void stopReview() override {}
    QObject* answerField() const override { return m_field; }

private:
    QObject* m_field;
};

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

TEST_F(DoubleLayerInputOnScreen, editingCompleteSubmitsOnceWithoutANewlineAndKeepsTheFocus) {
    input->setProperty("submitOnEditingComplete", true);
    QSignalSpy changed(input, SIGNAL(changed(QString)));
    QSignalSpy submitted(input, SIGNAL(submitted(QString)));
    QSignalSpy completed(input, SIGNAL(editingComplete()));
    commit(QStringLiteral("cat"));
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(completed.count(), 1);
    ASSERT_EQ(submitted.count(), 1);
    EXPECT_EQ(submitted.first().at(0).toString(), QStringLiteral("cat"));
    EXPECT_EQ(editorText(), QStringLiteral("cat"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(editor->hasActiveFocus());
    // A composition swallows the done key: nothing completes or submits.
    compose(QStringLiteral("s"));
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(completed.count(), 1);
    EXPECT_EQ(submitted.count(), 1);
}

TEST_F(DoubleLayerInputOnScreen, theUnderlineIsAtLeast400WideButNeverWiderThanTheField) {
    input->setProperty("showUnderline", true);
    input->setProperty("targetText", QStringLiteral("cat"));
    EXPECT_DOUBLE_EQ(display->underlineWidth(), 360);
    input->setWidth(600);
    EXPECT_DOUBLE_EQ(display->underlineWidth(), 400);
    auto* underline = testing::findItem(input, QStringLiteral("double-layer-input-underline"));
    ASSERT_TRUE(underline);
    EXPECT_DOUBLE_EQ(underline->width(), 400);
}

TEST_F(DoubleLayerInputOnScreen, whileTheRecorderTypesThereIsNoHintAndABlinkingCaretAfterTheText) {
    editor->setFocus(false);
    window.contentItem()->forceActiveFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->hasActiveFocus(); }, 2000));
    ASSERT_TRUE(display->hintShown());
    // GIVEN the process's recorder typing its first word into the page's field
    QObject pageField;
    QObject otherField;
    FieldPage page(&pageField);
    AutoTypingRecorderController* recorder = AutoTypingRecorderController::instance();
    WordData word;
    word.word = QStringLiteral("apple");
    QCoro::Task<> run = recorder->startRecording(150, {{word, true, word.word}},
                                                 QStringLiteral("Unit"), 1.0, &page);
    ASSERT_TRUE(recorder->isTyping());
    // THEN a field filled from another controller shows nothing of it, the page's own does
    input->setProperty("answerField", QVariant::fromValue(&otherField));
    EXPECT_FALSE(input->property("autoTyping").toBool());
    EXPECT_TRUE(display->hintShown());
    input->setProperty("answerField", QVariant::fromValue(&pageField));
    EXPECT_TRUE(input->property("autoTyping").toBool());
    EXPECT_FALSE(display->hintShown());
    EXPECT_DOUBLE_EQ(display->property("endPadding").toReal(), 0);
    // 40 x 0.82 = 32.8 high, 3 wide from size 36 on.
    EXPECT_DOUBLE_EQ(display->simulatedCaretHeight(), 32.8);
    EXPECT_DOUBLE_EQ(display->simulatedCaretWidth(), 3);
    auto* caret = testing::findItem(input, QStringLiteral("simulated-blinking-caret"));
    ASSERT_TRUE(caret);
    editor->setProperty("text", QStringLiteral("ap"));
    // The bar is on right after a change and follows the last letter.
    EXPECT_TRUE(caret->isVisible());
    const QPointF end = display->textEnd();
    EXPECT_GT(end.x(), display->width() / 2);
    EXPECT_NEAR(caret->parentItem()->y() + caret->parentItem()->height() / 2, end.y(), 1);
    testing::saveScreenshot(window, QStringLiteral("double_layer_input_auto_typing.png"), 50);

    // WHEN the run stops THEN the field is the learner's again
    recorder->stop();
    EXPECT_FALSE(input->property("autoTyping").toBool());
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.isReady(); }, 2000));
}

// What the display paints, and the same text laid out whole in one colour as a text item would.
QImage paintedBy(DoubleLayerDisplay& display) {
    QImage image(display.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    display.paint(&painter);
    return image;
}

QImage paintedWhole(const DoubleLayerDisplay& display, const QString& text, const QColor& colour) {
    QImage image(display.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QTextLayout layout(text, display.property("font").value<QFont>());
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(display.width() - display.endPadding());
    layout.endLayout();
    QPainter painter(&image);
    painter.setPen(colour);
    layout.draw(&painter, QPointF(0, std::max<qreal>(0, (display.height() - line.height()) / 2)));
    return image;
}

TEST_F(DoubleLayerInputOnScreen, anEmojiTypedOrPastedStaysOneWholeLetter) {
    const QString apple = QString::fromUtf8("\xF0\x9F\x8D\x8E");
    input->setProperty("targetText", apple + apple + apple);
    const auto typedLetters = [&] {
        return display->spans().size();
    };
    // WHEN a key delivers the emoji as its text
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, apple);
    QCoreApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, apple);
    QCoreApplication::sendEvent(editor, &release);
    // THEN it is one letter, drawn whole as a text item draws it
    EXPECT_EQ(editorText(), apple);
    EXPECT_EQ(typedLetters(), 1);
    EXPECT_EQ(paintedBy(*display), paintedWhole(*display, apple, QColor(0xFF5B6CFF)));

    // WHEN the input method commits a second one and a third is pasted
    commit(apple);
    QGuiApplication::clipboard()->setText(apple);
    QTest::keyClick(editor->window(), Qt::Key_V, Qt::ControlModifier);
    // THEN the field holds three whole emoji, each one matching letter
    EXPECT_EQ(editorText(), apple + apple + apple);
    ASSERT_EQ(typedLetters(), 3);
    for (const DictationTextSpan& span : display->spans()) {
        EXPECT_EQ(span.text, apple);
        EXPECT_EQ(span.colour, QColor(0xFF5B6CFF));
    }
    EXPECT_EQ(paintedBy(*display),
              paintedWhole(*display, apple + apple + apple, QColor(0xFF5B6CFF)));
    testing::saveScreenshot(window, QStringLiteral("double_layer_emoji.png"), 50);
}

TEST_F(DoubleLayerInputOnScreen, aGivenAnswerThatStopsShortOfTheWordIsMarkedWrong) {
    // GIVEN "app" typed for apple: three matching letters, nothing for the missing ones
    commit(QStringLiteral("app"));
    const auto colours = [&] {
        QString out;
        for (const DictationTextSpan& span : display->spans()) {
            out += span.colour == QColor(kDictationMismatchColour) ? QLatin1Char('x')
                                                                   : QLatin1Char('m');
        }
        return out;
    };
    EXPECT_EQ(colours(), QStringLiteral("mmm"));
    // WHEN it stands as the given answer THEN it is wrong all through
    input->setProperty("answerGiven", true);
    EXPECT_EQ(colours(), QStringLiteral("xxx"));
    EXPECT_EQ(paintedBy(*display),
              paintedWhole(*display, QStringLiteral("app"), QColor(kDictationMismatchColour)));
}

TEST_F(DoubleLayerInputOnScreen, disablingAFocusedFieldTakesItsFocusAway) {
    ASSERT_TRUE(editor->hasActiveFocus());
    input->setEnabled(false);
    EXPECT_FALSE(editor->hasActiveFocus());
}

TEST(DoubleLayerUnderline, widthRule) {
    struct Case {
        qreal available, cap, target, text, expected;
    };
    const qreal unbounded = std::numeric_limits<qreal>::infinity();
    for (const Case& c : {Case{600, 600, 60, 0, 400}, Case{350, 350, 60, 0, 350},
                          Case{600, 0, 500, 20, 503}, Case{600, 300, 60, 0, 300},
                          Case{unbounded, 0, 60, 0, 400}, Case{unbounded, unbounded, 60, 450, 453},
                          Case{600, -5, 0, 0, 400}}) {
        EXPECT_DOUBLE_EQ(doubleLayerUnderlineWidth(c.available, c.cap, c.target, c.text),
                         c.expected)
            << c.available << " " << c.cap << " " << c.target << " " << c.text;
    }
}

// Fields sharing a group ignore presses on each other; any other press is outside.
TEST(DoubleLayerInputTapRegion, aPressOutsideTheGroupReachesOnlyTheFocusedField) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    auto root = testing::createQmlObjectFromSource(engine, R"(
        import QtQuick
        import Corvanta.AnswerInput
        Rectangle {
            width: 400; height: 300; color: "white"
            property int outsideOfA: 0
            QtObject { id: sentence }
            DoubleLayerInput {
                objectName: "a"; x: 20; y: 20; width: 160
                tapRegionGroup: sentence
                tapOutsideAction: () => outsideOfA++
            }
            DoubleLayerInput { objectName: "b"; x: 220; y: 20; width: 160; tapRegionGroup: sentence }
            DoubleLayerInput { objectName: "c"; x: 20; y: 150; width: 160 }
        })");
    ASSERT_TRUE(root);
    QQuickWindow window;
    auto* item = qobject_cast<QQuickItem*>(root.get());
    item->setParentItem(window.contentItem());
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(testing::waitForFrame(window));
    const auto editorOf = [item](const char* name) {
        return testing::findItem(testing::findItem(item, QString::fromLatin1(name)),
                                 QStringLiteral("double-layer-editor"));
    };
    QQuickItem* a = editorOf("a");
    QQuickItem* c = editorOf("c");
    const auto centreOf = [](QQuickItem* target) {
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    };

    // GIVEN a focused WHEN its group mate is pressed THEN that is no press outside
    a->forceActiveFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return a->hasActiveFocus(); }, 2000));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centreOf(editorOf("b")));
    EXPECT_EQ(root->property("outsideOfA").toInt(), 0);
    // WHEN the empty page is pressed THEN a hears of it (and keeps its own way of reacting)
    a->forceActiveFocus();
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(300, 280));
    EXPECT_EQ(root->property("outsideOfA").toInt(), 1);

    // GIVEN c focused and without an action WHEN the page is pressed THEN it unfocuses
    c->forceActiveFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->hasActiveFocus(); }, 2000));
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(300, 280));
    EXPECT_FALSE(c->hasActiveFocus());
    // An unfocused field hears nothing.
    EXPECT_EQ(root->property("outsideOfA").toInt(), 1);
}

}  // namespace
}  // namespace corvanta
