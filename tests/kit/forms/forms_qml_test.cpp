#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "p_auto_complete_state.h"
#include "p_search_field_state.h"
#include "qml_test_helpers.h"
#include "eventually.h"

namespace {

using corvanta::testing::createQmlObjectFromSource;
using corvanta::testing::findItem;
using corvanta::testing::waitForFrame;

class FormsQml : public ::testing::Test {
protected:
    void SetUp() override { m_engine.addImportPath("qrc:/"); }

    std::unique_ptr<QObject> create(const QByteArray& body) {
        return createQmlObjectFromSource(m_engine, "import QtQuick\nimport Tessera\n" + body);
    }

    // The object shown in a window, focused on its first text field.
    QQuickItem* show(const QByteArray& body) {
        m_object = create(body);
        auto* item = qobject_cast<QQuickItem*>(m_object.get());
        if (!item) {
            return nullptr;
        }
        m_window.resize(500, 400);
        item->setParentItem(m_window.contentItem());
        m_window.show();
        waitForFrame(m_window);
        return item;
    }

    void type(const char* text) {
        for (const char* c = text; *c; ++c) {
            QTest::keyClick(&m_window, *c);
        }
    }

    void click(QQuickItem* item) {
        const QPointF center = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, center.toPoint());
    }

    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QObject> m_object;
};

// GIVEN every input in its main settings WHEN each loads THEN no QML warning appears.
TEST_F(FormsQml, EveryInputLoadsWithoutWarnings) {
    const QByteArray inputs[] = {
        "PInputText { placeholder: 'Email'; icon: 'mail'; size: PSize.Small; maxLength: 6 }",
        "PInputText { value: 'x'; disabled: true; fillColor: 'white' }",
        "PInputGroup { PInputGroupAddon { text: 'A' } PInputText { PInputGroup.flex: 2 } }",
        "PSearchField { placeholder: 'Search'; height: 40; radius: 16; onClear: {} }",
        "PSearchField { placeholder: 'Preview' }",
        "PInputNumber { value: 3; min: 1; max: 100 }",
        "PInputNumber { value: 3; label: 'Count'; suffix: 's'; stepperKey: 'pill' }",
        "PAutoComplete { suggestions: ['a', 'b']; itemLabel: v => v; placeholder: 'p' }",
        "PAutoComplete { multiple: true; values: ['a']; suggestions: ['a', 'b']; "
        "itemLabel: v => v; placeholder: 'p' }",
    };
    for (const QByteArray& input : inputs) {
        SCOPED_TRACE(input.constData());
        ASSERT_NE(create(input), nullptr);
    }
}

// GIVEN the gallery page WHEN it loads under `import Tessera` THEN no QML warning appears.
TEST_F(FormsQml, GalleryLoadsWithoutWarnings) {
    QFile file(
        corvanta::testing::sourceTreePath(QStringLiteral("tessera_kit/gallery/GalleryForms.qml")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_NE(createQmlObjectFromSource(m_engine, file.readAll()), nullptr);
}

// GIVEN a group of addon, input and button WHEN laid out THEN the input is in the middle: square
// corners and no left border; the last child keeps only its right corners rounded.
TEST_F(FormsQml, GroupShapesItsChildren) {
    QQuickItem* root = show(
        "PInputGroup { width: 400\n"
        "  PInputGroupAddon { text: 'A' }\n"
        "  PInputText { objectName: 'mid'; PInputGroup.flex: 2 }\n"
        "  PInputText { objectName: 'last'; implicitWidth: 50 } }");
    ASSERT_NE(root, nullptr);
    QQuickItem* middleBox = findItem(findItem(root, "mid"), "p-input-text-box");
    QQuickItem* lastBox = findItem(findItem(root, "last"), "p-input-text-box");
    ASSERT_TRUE(middleBox && lastBox);
    EXPECT_EQ(middleBox->property("radiusTopLeft").toDouble(), 0);
    EXPECT_FALSE(middleBox->property("borderLeft").toBool());
    EXPECT_EQ(lastBox->property("radiusTopLeft").toDouble(), 0);
    EXPECT_EQ(lastBox->property("radiusTopRight").toDouble(), 6);
    EXPECT_FALSE(findItem(findItem(root, "mid"), "p-input-text-shadow")->isVisible());
    EXPECT_EQ(findItem(root, "mid")->width(),
              400 - 50 - findItem(root, "p-input-group-addon-box")->parentItem()->width());
}

// GIVEN a number field with min 1 and max 100 WHEN 250 is typed THEN 100 is reported and the text
// stays until Enter, which shows 100.
TEST_F(FormsQml, NumberCommitsOnEnter) {
    QQuickItem* root = show("PInputNumber { width: 120; value: 5; min: 1; max: 100 }");
    ASSERT_NE(root, nullptr);
    QSignalSpy changed(root, SIGNAL(changed(QVariant)));
    QQuickItem* field = findItem(root, "p-input-number-field");
    click(field);
    ASSERT_TRUE(field->hasActiveFocus());
    QTest::keyClick(&m_window, Qt::Key_A, Qt::ControlModifier);
    type("250");
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_EQ(changed.last().at(0).toDouble(), 100);
    EXPECT_EQ(field->property("text").toString(), "250");
    QTest::keyClick(&m_window, Qt::Key_Return);
    EXPECT_EQ(field->property("text").toString(), "100");
    EXPECT_FALSE(field->hasActiveFocus());
}

// GIVEN a search field with onClear and text WHEN the clear control is pressed THEN the text is
// empty before onClear runs, and the control hides.
TEST_F(FormsQml, SearchFieldClearEmptiesBeforeOnClear) {
    QQuickItem* root = show(
        "PSearchField { width: 300; height: 40; placeholder: 'Search'\n"
        "  property string seen: 'none'\n"
        "  onClear: seen = effectiveController.text }");
    ASSERT_NE(root, nullptr);
    QQuickItem* clear = findItem(root, "p-search-field-clear");
    EXPECT_FALSE(clear->isVisible());
    click(findItem(root, "p-search-field-input"));
    type("cat");
    ASSERT_TRUE(clear->isVisible());
    click(clear);
    EXPECT_EQ(root->property("seen").toString(), "");
    EXPECT_EQ(findItem(root, "p-search-field-input")->property("text").toString(), "");
    EXPECT_FALSE(clear->isVisible());
}

// GIVEN no controller and no callbacks THEN the field is the preview, unless autofocused; with
// text but no onClear THEN no clear control.
TEST_F(FormsQml, SearchFieldPreviewAndNoClearWithoutOnClear) {
    auto preview = create("PSearchField { placeholder: 'S' }");
    EXPECT_FALSE(qobject_cast<tessera::PSearchFieldState*>(preview.get())->editable());
    auto autofocused = create("PSearchField { placeholder: 'S'; autofocus: true }");
    EXPECT_TRUE(qobject_cast<tessera::PSearchFieldState*>(autofocused.get())->editable());
    QQuickItem* root = show("PSearchField { width: 300; placeholder: 'S'; onChanged: {} }");
    click(findItem(root, "p-search-field-input"));
    type("dog");
    EXPECT_FALSE(findItem(root, "p-search-field-clear")->isVisible());
}

// GIVEN a receiver of the field's onChanged that shares the field's connection lock (Qt keeps a
// pool of 131 locks, picked by address) WHEN the receiver goes THEN its destructor, which tells
// the field with that lock held, does not hang on the field asking for its handlers.
TEST_F(FormsQml, SearchFieldOutlivesAReceiverSharingItsLock) {
    auto field = create("PSearchField { placeholder: 'S'; onClear: {} }");
    auto* state = qobject_cast<tessera::PSearchFieldState*>(field.get());
    ASSERT_NE(state, nullptr);
    const auto lockOf = [](const QObject* object) { return uint(quintptr(object)) % 131; };
    std::vector<std::unique_ptr<QObject>> others;
    std::unique_ptr<QObject> receiver;
    while (!receiver && others.size() < 100000) {
        auto candidate = std::make_unique<QObject>();
        if (lockOf(candidate.get()) == lockOf(state)) {
            receiver = std::move(candidate);
        } else {
            others.push_back(std::move(candidate));
        }
    }
    ASSERT_TRUE(receiver);
    QObject::connect(state, &tessera::PSearchFieldState::changed, receiver.get(), [] {});
    receiver.reset();
    EXPECT_EVENTUALLY(state->editable(), 1000);
}

// GIVEN text suggestions WHEN the learner types THEN the popup lists the typed text first; Down
// is not needed: Enter takes the first, and a click takes any row.
TEST_F(FormsQml, AutoCompleteSuggestsAndChoosesWithKeysAndMouse) {
    QQuickItem* root = show(
        "PAutoComplete { width: 300; multiple: true; placeholder: 'Tag'\n"
        "  suggestions: ['Apple', 'Banana', 'Pineapple']; itemLabel: v => v\n"
        "  property var chosen: []\n"
        "  onSelectionChanged: values => chosen = values }");
    ASSERT_NE(root, nullptr);
    auto* state = qobject_cast<tessera::PAutoCompleteState*>(root);
    QQuickItem* input = findItem(root, "p-auto-complete-chip-input");
    click(input);
    ASSERT_TRUE(input->hasActiveFocus());
    type("app");
    ASSERT_TRUE(state->overlayVisible());
    EXPECT_EQ(state->shownSuggestions(), (QVariantList{"app", "Apple", "Pineapple"}));

    QTest::keyClick(&m_window, Qt::Key_Return);
    EXPECT_EQ(root->property("chosen").toList(), (QVariantList{"app"}));
    EXPECT_FALSE(state->overlayVisible());

    type("ban");
    ASSERT_TRUE(state->overlayVisible());
    waitForFrame(m_window);
    QQuickItem* row = findItem(m_window.contentItem(), "p-auto-complete-option-1");
    ASSERT_NE(row, nullptr);
    ASSERT_EVENTUALLY(row->isVisible() && row->width() > 0, 2000);
    waitForFrame(m_window);
    click(row);
    EXPECT_EQ(root->property("chosen").toList(), (QVariantList{"app", "Banana"}));
    EXPECT_EQ(input->property("text").toString(), "");

    // WHEN Backspace in the empty input THEN the last chip goes.
    ASSERT_EVENTUALLY(input->hasActiveFocus(), 2000);
    QTest::keyClick(&m_window, Qt::Key_Backspace);
    EXPECT_EQ(root->property("chosen").toList(), (QVariantList{"app"}));
}

}  // namespace

namespace {

// GIVEN a delegate, a check box and a text field given data that looks like markup through the
// kit's plain parts WHEN shown THEN each draws it as typed (plain text), the check box's text
// clears its box, and the field's placeholder hides once the field has text.
TEST_F(FormsQml, PlainPartsDrawMarkupAsTyped) {
    const QString picture = QStringLiteral("<img src=\"https://127.0.0.1:9/probe.png\"> <b>x</b>");
    QQuickItem* root = show(
        "import QtQuick.Controls.Basic\n"
        "Column {\n"
        "property string probe: '<img src=\"https://127.0.0.1:9/probe.png\"> <b>x</b>'\n"
        " ItemDelegate { objectName: 'delegate'; width: 300; text: parent.probe;"
        "  contentItem: PControlLabel {} }\n"
        " CheckBox { objectName: 'box'; text: parent.probe; contentItem: PControlLabel {} }\n"
        " TextField { objectName: 'field'; width: 300; focus: true;"
        "  PFieldPlaceholder { objectName: 'hint'; text: parent.parent.probe } }\n"
        "}");
    ASSERT_NE(root, nullptr);
    for (const char* name : {"delegate", "box"}) {
        QQuickItem* control = findItem(root, QLatin1String(name));
        ASSERT_NE(control, nullptr) << name;
        auto* label = control->property("contentItem").value<QQuickItem*>();
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->property("text").toString(), picture) << name;
        EXPECT_EQ(label->property("textFormat").toInt(), 0) << name;  // Text.PlainText
        EXPECT_GT(label->property("implicitWidth").toDouble(), 100) << name;
    }
    QQuickItem* box = findItem(root, QStringLiteral("box"));
    auto* indicator = box->property("indicator").value<QQuickItem*>();
    ASSERT_NE(indicator, nullptr);
    EXPECT_GE(box->property("contentItem").value<QQuickItem*>()->property("leftPadding").toDouble(),
              indicator->width());
    QQuickItem* hint = findItem(root, QStringLiteral("hint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->property("text").toString(), picture);
    EXPECT_EQ(hint->property("textFormat").toInt(), 0);
    EXPECT_TRUE(hint->isVisible());
    findItem(root, QStringLiteral("field"))->setProperty("text", QStringLiteral("a"));
    EXPECT_FALSE(hint->isVisible());
}

// GIVEN check boxes made while hidden, one with a text narrower than its box's space, and a
// narrow delegate with a long text WHEN shown THEN every check box's text starts after its box
// and is whole, and the narrow delegate's text is elided.
TEST_F(FormsQml, PlainLabelsClearTheirBoxAndElideOnlyWhenNarrow) {
    QQuickItem* root = show(
        "import QtQuick.Controls.Basic\n"
        "Item {\n"
        " width: 400; height: 200\n"
        " Column { id: boxes; visible: false\n"
        "  Repeater { model: ['W', 'Word', 'Translate']\n"
        "   CheckBox { required property string modelData; objectName: 'box-' + modelData;"
        "    text: modelData; font.pixelSize: 13; contentItem: PControlLabel {} } } }\n"
        " ItemDelegate { objectName: 'narrow'; width: 60; y: 150;"
        "  text: 'a long label that cannot fit'; contentItem: PControlLabel {} }\n"
        " Component.onCompleted: boxes.visible = true\n"
        "}");
    ASSERT_NE(root, nullptr);
    for (const char* text : {"W", "Word", "Translate"}) {
        QQuickItem* box = findItem(root, QStringLiteral("box-") + QLatin1String(text));
        ASSERT_NE(box, nullptr) << text;
        auto* label = box->property("contentItem").value<QQuickItem*>();
        auto* indicator = box->property("indicator").value<QQuickItem*>();
        ASSERT_TRUE(label && indicator) << text;
        ASSERT_EVENTUALLY(!label->property("truncated").toBool() &&
                              label->width() >= label->property("leftPadding").toDouble() +
                                                    label->property("contentWidth").toDouble(),
                          2000);
        EXPECT_GE(label->x() + label->property("leftPadding").toDouble(),
                  indicator->x() + indicator->width())
            << text;
    }
    auto* narrow = findItem(root, QStringLiteral("narrow"))->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(narrow, nullptr);
    ASSERT_EVENTUALLY(narrow->property("truncated").toBool(), 2000);
}

}  // namespace
