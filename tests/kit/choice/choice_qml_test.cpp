#include <QCoreApplication>
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include "qml_test_helpers.h"

namespace {

using namespace corvanta::testing;

// One window holding a page item made from QML source; the page reports what it was given.
struct Page : ShownQmlItem {
    using ShownQmlItem::ShownQmlItem;
    QVariantList reported() { return root->property("reported").toList(); }
};

TEST(ChoiceQml, GalleryLoadsWithoutWarnings) {
    const QString path =
        corvanta::testing::sourceTreePath(QStringLiteral("tessera_kit/gallery/GalleryChoice.qml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    Page page(file.readAll());
    ASSERT_TRUE(page.root);
    EXPECT_TRUE(page.item("gallery-choice-speed-slider"));
    EXPECT_TRUE(page.item("select-button-option-Table"));
}

const QByteArray kSelect = R"(
import QtQuick
import Tessera
Item {
    width: 400; height: 100
    property var reported: []
    PSelectButton {
        value: "table"
        options: ["table", "cards", "list"]
        optionLabel: v => v.toUpperCase()
        onChanged: v => parent.reported = parent.reported.concat([v])
    }
}
)";

const char* const kSelectInRow = R"(
import QtQuick
import QtQuick.Layouts
import Tessera
GridLayout {
    property bool longLabels: false
    width: 520
    columns: 2
    PText { text: "Practice mode"; Layout.fillWidth: true; elide: Text.ElideRight }
    PSelectButton {
        objectName: "row-select"
        value: "focus"
        options: ["focus", "list", "listen"]
        optionLabel: parent.longLabels ? (v => ({focus: "Focus", list: "List", listen: "Listen"})[v])
                                       : (v => ({focus: "F", list: "L", listen: "Li"})[v])
        Layout.minimumWidth: 0
        Layout.maximumWidth: parent.width
        clip: true
    }
}
)";

// GIVEN a segmented choice beside a label that fills its row WHEN the row has room THEN the
// choice is as wide as its options, so that none of them is cut.
TEST(ChoiceQml, SelectButtonInARowKeepsEveryOptionWhole) {
    Page page(kSelectInRow);
    ASSERT_TRUE(page.root);
    QQuickItem* select = page.item("row-select");
    waitForFrame(page.window);
    // The labels change, as on a change of language.
    page.root->setProperty("longLabels", true);
    waitForFrame(page.window);
    QQuickItem* last = page.item("select-button-option-Listen");
    ASSERT_TRUE(select && last);
    const QPointF end = last->mapToItem(select, QPointF(last->width(), 0));
    EXPECT_GE(select->width() + 0.5, end.x() + 4) << select->width() << " " << end.x();
}

TEST(ChoiceQml, SelectButtonReportsOnlyUnselectedOptionsByTapAndKeys) {
    Page page(kSelect);
    ASSERT_TRUE(page.root);
    QQuickItem* table = page.item("select-button-option-TABLE");
    QQuickItem* cards = page.item("select-button-option-CARDS");
    QQuickItem* list = page.item("select-button-option-LIST");
    ASSERT_TRUE(table && cards && list);
    // WHEN the selected option is tapped THEN nothing is reported
    page.click(table);
    EXPECT_TRUE(page.reported().isEmpty());
    // WHEN an unselected one is tapped THEN it is reported
    page.click(cards);
    // WHEN a focused unselected option gets Space, and a focused selected one Enter
    list->forceActiveFocus();
    QTest::keyClick(&page.window, Qt::Key_Space);
    table->forceActiveFocus();
    QTest::keyClick(&page.window, Qt::Key_Return);
    // THEN only the unselected options arrive, in order
    EXPECT_EQ(page.reported(), (QVariantList{"cards", "list"}));
}

const QByteArray kSwitches = R"(
import QtQuick
import Tessera
Item {
    width: 400; height: 300
    property var reported: []
    PInputSwitch {
        objectName: "plain"
        value: false
        onChanged: v => parent.reported = parent.reported.concat([v])
    }
    PInputSwitch {
        objectName: "readonly"
        y: 40
        value: true
    }
    PInputSwitch {
        objectName: "tile"
        y: 80; width: 300
        value: true
        description: "Only a description"
        onChanged: v => parent.reported = parent.reported.concat(["tile", v])
    }
}
)";

TEST(ChoiceQml, SwitchTogglesByKeyAndTileButNotWithoutHandler) {
    Page page(kSwitches);
    ASSERT_TRUE(page.root);
    QQuickItem* plain = page.item("plain");
    QQuickItem* readOnly = page.item("readonly");
    QQuickItem* tile = page.item("tile");
    ASSERT_TRUE(plain && readOnly && tile);
    EXPECT_DOUBLE_EQ(plain->width(), 40);
    // WHEN the focused plain switch gets Space THEN it reports the new value
    plain->forceActiveFocus();
    QTest::keyClick(&page.window, Qt::Key_Space);
    // WHEN the switch without a handler is tapped THEN nothing happens
    page.click(readOnly);
    // WHEN the tile is tapped away from its switch THEN it reports the opposite value
    QTest::mouseClick(&page.window, Qt::LeftButton, {},
                      tile->mapToScene(QPointF(30, tile->height() / 2)).toPoint());
    EXPECT_EQ(page.reported(), (QVariantList{true, "tile", false}));
    EXPECT_TRUE(tile->property("isTile").toBool());
    EXPECT_FALSE(readOnly->property("interactive").toBool());
}

const QByteArray kDropdowns = R"(
import QtQuick
import Tessera
Item {
    width: 800; height: 600
    property var reported: []
    PDropdown {
        objectName: "dropdown"
        x: 100; y: 40; width: 240
        value: "b"
        options: ["a", "b", "c"]
        optionLabel: v => "Option " + v
        onChanged: v => parent.reported = parent.reported.concat([v])
    }
    PDropdown {
        objectName: "disabled"
        x: 400; y: 40; width: 240
        value: "a"
        options: ["a", "b"]
        optionLabel: v => "Option " + v
        disabled: true
        onChanged: v => parent.reported = parent.reported.concat(["disabled", v])
    }
}
)";

TEST(ChoiceQml, DropdownOpensAndReportsThePickedOption) {
    Page page(kDropdowns);
    ASSERT_TRUE(page.root);
    QQuickItem* dropdown = page.item("dropdown");
    ASSERT_TRUE(dropdown);
    EXPECT_DOUBLE_EQ(dropdown->height(), 40);
    EXPECT_EQ(dropdown->property("triggerLabel").toString(), "Option b");
    // WHEN the trigger is tapped THEN the list of every option opens
    page.click(dropdown);
    auto surface = [&] { return page.item("app-anchored-popup-surface"); };
    ASSERT_TRUE(page.settle([&] { return surface() && surface()->opacity() > 0.99; }));
    QQuickItem* option = findItem(surface(), "app-popup-menu-option-2");
    ASSERT_TRUE(option);
    EXPECT_DOUBLE_EQ(option->height(), 48);
    // WHEN the third row is chosen THEN the callback gets its value and the popup closes
    page.click(option);
    ASSERT_TRUE(page.settle([&] { return !page.reported().isEmpty(); }));
    EXPECT_EQ(page.reported(), QVariantList{"c"});
    EXPECT_EQ(dropdown->property("editableText").toString(), "Option c");
    EXPECT_TRUE(page.settle([&] { return surface() == nullptr; }));
}

TEST(ChoiceQml, DisabledDropdownNeverOpens) {
    Page page(kDropdowns);
    ASSERT_TRUE(page.root);
    QQuickItem* disabled = page.item("disabled");
    ASSERT_TRUE(disabled);
    EXPECT_DOUBLE_EQ(disabled->opacity(), 0.6);
    QQuickItem* menu = findItem(disabled, "p-dropdown-menu");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->property("label").toString(), "Disabled");
    // WHEN tapped, and given Space and Enter with focus THEN no popup appears
    page.click(disabled);
    menu->forceActiveFocus();
    QTest::keyClick(&page.window, Qt::Key_Space);
    QTest::keyClick(&page.window, Qt::Key_Return);
    page.settle([] { return false; });
    EXPECT_EQ(page.item("app-anchored-popup-surface"), nullptr);
    EXPECT_TRUE(page.reported().isEmpty());
}

const QByteArray kSliders = R"(
import QtQuick
import Tessera
Item {
    width: 800; height: 600
    property var reported: []
    property real stopValue: 1
    PSlider {
        objectName: "stops"
        width: 200
        min: 1; max: 3
        value: parent.stopValue
        stops: [1, 2, 3]
        stopLabels: ["one", "two", "three"]
        sliderKey: "stops-track"
        stopLabelKey: s => "stop-" + s
        onChanged: v => { parent.reported = parent.reported.concat([v]); parent.stopValue = v }
    }
    PSlider {
        objectName: "readonly"
        y: 100; width: 200
        min: 1; max: 3
        value: 2
        stops: [1, 2, 3]
        stopLabels: ["one", "two", "three"]
        sliderKey: "readonly-track"
        stopLabelKey: s => "ro-stop-" + s
    }
    PSlider {
        objectName: "continuous"
        y: 200; width: 200
        min: 0; max: 10
        value: 12
        sliderKey: "continuous-track"
        onChanged: v => {}
    }
    PLabeledSlider {
        objectName: "labeled"
        y: 300; width: 200
        title: "Speed"
        valueText: "x 1.0"
        min: 0.5; max: 3
        value: 1
        stops: [0.5, 1, 3]
        sliderKey: "labeled-track"
        onChanged: v => {}
    }
}
)";

TEST(ChoiceQml, DraggingTheSliderReportsOnlyStopsAndLandsOnTheNearest) {
    Page page(kSliders);
    ASSERT_TRUE(page.root);
    QQuickItem* track = page.item("stops-track");
    ASSERT_TRUE(track);
    const double y = track->mapToScene(QPointF(0, track->height() / 2)).y();
    auto at = [&](double fraction) {
        return track->mapToScene(QPointF(fraction * track->width(), 0)).toPoint() +
               QPoint(0, int(y) - int(track->mapToScene(QPointF(0, 0)).y()));
    };
    // WHEN the thumb is pressed at the start and dragged through the track to 85 %
    QTest::mousePress(&page.window, Qt::LeftButton, {}, at(0.02));
    for (double f : {0.2, 0.4, 0.55, 0.7, 0.85})
        QTest::mouseMove(&page.window, at(f));
    QTest::mouseRelease(&page.window, Qt::LeftButton, {}, at(0.85));
    // THEN every report is a stop value, and the last is the stop nearest to the release
    const QVariantList reported = page.reported();
    ASSERT_FALSE(reported.isEmpty());
    for (const QVariant& v : reported)
        EXPECT_TRUE(v.toDouble() == 1 || v.toDouble() == 2 || v.toDouble() == 3) << v.toDouble();
    EXPECT_DOUBLE_EQ(reported.last().toDouble(), 3);
    EXPECT_DOUBLE_EQ(track->property("value").toDouble(), 2);  // index of stop 3
}

TEST(ChoiceQml, StopLabelTapReportsItsStopEvenWhereTheThumbIs) {
    Page page(kSliders);
    ASSERT_TRUE(page.root);
    QQuickItem* first = page.item("stop-1");
    QQuickItem* last = page.item("stop-3");
    ASSERT_TRUE(first && last);
    // The ends are pinned to the track's edges.
    EXPECT_DOUBLE_EQ(first->x(), 0);
    EXPECT_DOUBLE_EQ(last->x() + last->width(), 200);
    // WHEN the label of the stop under the thumb, then the last one, is tapped
    page.click(first);
    page.click(last);
    // THEN both stops are reported exactly
    EXPECT_EQ(page.reported(), (QVariantList{1.0, 3.0}));
}

TEST(ChoiceQml, ReadOnlySliderIgnoresDragAndLabels) {
    Page page(kSliders);
    ASSERT_TRUE(page.root);
    QQuickItem* track = page.item("readonly-track");
    QQuickItem* label = page.item("ro-stop-3");
    ASSERT_TRUE(track && label);
    EXPECT_FALSE(track->isEnabled());
    page.click(label);
    QTest::mousePress(&page.window, Qt::LeftButton, {}, page.centreOf(track));
    QTest::mouseMove(&page.window, page.centreOf(label));
    QTest::mouseRelease(&page.window, Qt::LeftButton, {}, page.centreOf(label));
    EXPECT_TRUE(page.reported().isEmpty());
    EXPECT_DOUBLE_EQ(track->property("value").toDouble(), 1);
}

TEST(ChoiceQml, ContinuousValueBeyondMaxDrawsTheThumbAtMax) {
    Page page(kSliders);
    ASSERT_TRUE(page.root);
    QQuickItem* track = page.item("continuous-track");
    ASSERT_TRUE(track);
    EXPECT_DOUBLE_EQ(track->property("visualPosition").toDouble(), 1.0);
    QQuickItem* labeled = page.item("labeled");
    ASSERT_TRUE(labeled);
    EXPECT_EQ(labeled->property("indicatorLabel").toString(), "x 1.0");
}

}  // namespace
