#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "qml_test_helpers.h"

namespace {

using namespace corvanta::testing;

// A window with one menu holding every entry kind.
const QByteArray kMenu = R"(
import QtQuick
import Tessera

Item {
    width: 800; height: 600
    property var chosen: undefined
    property int closedCount: 0
    property alias menu: menu

    AppAnchoredPopupMenu {
        id: menu
        objectName: "menu"
        x: 100; y: 40
        label: "Export"
        transitionDuration: 0
        child: Rectangle { implicitWidth: 90; implicitHeight: 32; color: "steelblue" }
        items: [
            AppPopupMenuItem { objectName: "copy"; value: "copy"; label: "Copy"; icon: "content_copy" },
            AppPopupMenuItem { objectName: "paste"; value: "paste"; label: "A much longer paste label"; selected: true },
            AppPopupMenuDivider { objectName: "divider"; height: 12 },
            AppPopupMenuItem { objectName: "off"; value: "off"; label: "Disabled"; enabled: false },
            AppPopupMenuContent { options: ["a", "b", "c"]; selectedOption: "b"; optionLabel: v => v.toUpperCase() },
            AppPopupMenuContent { minHeight: 20; content: Rectangle { objectName: "custom"; implicitWidth: 50; implicitHeight: 20 } }
        ]
        onSelected: value => parent.chosen = value
        onOpenChanged: open => { if (!open) parent.closedCount++ }
    }
}
)";

// Frames and queued calls only in `settle`: the popup opens with no transition here.
struct Shown : ShownQmlItem {
    explicit Shown(const QByteArray& source = kMenu, QSize size = {800, 600})
        : ShownQmlItem(source, size) {}
    QQuickItem* surface() { return findItem(window.contentItem(), "app-anchored-popup-surface"); }
    // Shown, and placed with the size it measured (the second layout of the popup).
    bool placed() {
        QQuickItem* it = surface();
        return it && it->opacity() > 0.99 &&
               it->property("measuredHeight").toDouble() ==
                   it->property("naturalHeight").toDouble();
    }
};

TEST(AppAnchoredPopupMenuQml, ClickOpensChooseClosesWithTheValue) {
    Shown s;
    ASSERT_TRUE(s.root);
    // WHEN the anchor is clicked
    QTest::mouseClick(&s.window, Qt::LeftButton, {}, QPoint(140, 55));
    ASSERT_TRUE(s.settle([&] { return s.placed(); }));
    QQuickItem* surface = s.surface();
    // THEN the surface opens below the anchor (6 px gap) with every entry drawn
    EXPECT_DOUBLE_EQ(surface->y(), 40 + 32 + 6);
    EXPECT_TRUE(findItem(surface, "custom"));
    EXPECT_TRUE(findItem(surface, "app-popup-menu-option-2"));
    // AND once ready the divider spans the row
    QQuickItem* divider = findItem(surface, "divider");
    ASSERT_TRUE(divider);
    QQuickItem* copy = findItem(surface, "copy");
    ASSERT_TRUE(copy);
    EXPECT_DOUBLE_EQ(divider->width(), copy->width());
    EXPECT_GT(divider->width(), 0);

    // WHEN an item is chosen THEN its value arrives and the popup closes
    const QPointF centre = copy->mapToScene(QPointF(copy->width() / 2, copy->height() / 2));
    QTest::mouseClick(&s.window, Qt::LeftButton, {}, centre.toPoint());
    ASSERT_TRUE(s.settle([&] { return s.root->property("closedCount").toInt() == 1; }));
    EXPECT_EQ(s.root->property("chosen").toString(), "copy");
    EXPECT_TRUE(s.settle([&] { return s.surface() == nullptr; }));
}

TEST(AppAnchoredPopupMenuQml, KeysOpenAndEscapeDismissesWithoutAChoice) {
    Shown s;
    ASSERT_TRUE(s.root);
    QQuickItem* menu = findItem(s.root, "menu");
    ASSERT_TRUE(menu);
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        menu->forceActiveFocus();
        // WHEN the focused anchor gets the key THEN the popup opens
        QTest::keyClick(&s.window, key);
        ASSERT_TRUE(s.settle([&] { return s.placed(); })) << key;
        // WHEN Escape is pressed THEN it closes with no value
        QTest::keyClick(&s.window, Qt::Key_Escape);
        ASSERT_TRUE(s.settle([&] { return s.surface() == nullptr; })) << key;
    }
    EXPECT_EQ(s.root->property("closedCount").toInt(), 2);
    EXPECT_FALSE(s.root->property("chosen").isValid());
}

TEST(AppAnchoredPopupMenuQml, OptionRowChoosesItsValue) {
    Shown s;
    ASSERT_TRUE(s.root);
    QTest::mouseClick(&s.window, Qt::LeftButton, {}, QPoint(140, 55));
    ASSERT_TRUE(s.settle([&] { return s.placed(); }));
    QQuickItem* option = findItem(s.surface(), "app-popup-menu-option-2");
    ASSERT_TRUE(option);
    const QPointF centre = option->mapToScene(QPointF(option->width() / 2, option->height() / 2));
    QTest::mouseClick(&s.window, Qt::LeftButton, {}, centre.toPoint());
    ASSERT_TRUE(s.settle([&] { return s.root->property("closedCount").toInt() == 1; }));
    EXPECT_EQ(s.root->property("chosen").toString(), "c");
}

// A short window with a card near its top whose menu holds a section's eight entries and two
// dividers, "delete" last; below the card, under where the menu opens, lies a button with a
// TapHandler.
QByteArray sectionMenuNearTheTop() {
    QByteArray entries;
    for (int i = 0; i < 7; ++i) {
        const QByteArray n = QByteArray::number(i);
        entries += "AppPopupMenuItem { objectName: 'entry" + n + "'; value: 'entry" + n +
                   "'; label: 'Entry " + n + "' },\n";
        if (i == 3 || i == 6) {
            entries += "AppPopupMenuDivider { height: 16 },\n";
        }
    }
    return R"(
import QtQuick
import Tessera
Item {
    width: 480; height: 400
    property var chosen: undefined
    property int pageTaps: 0
    Rectangle {
        objectName: "page-button"
        x: 0; y: 150; width: 480; height: 250
        color: "white"
        TapHandler { onTapped: parent.parent.pageTaps++ }
    }
    AppAnchoredPopupMenu {
        objectName: "menu"
        x: 20; y: 60; width: 200; height: 80
        transitionDuration: 0
        child: Rectangle { color: "lightsteelblue" }
        onSelected: value => parent.chosen = value
        items: [
)" + entries +
           R"(
            AppPopupMenuItem { objectName: "delete"; value: "delete"; label: "Delete" }
        ]
    }
}
)";
}

// GIVEN a section card's menu near the top of a short window, room on neither side of the card
// WHEN it opens THEN it lies inside the window with every entry shown, and a tap on its last
// entry chooses it, and only it: the page's button under the menu sees no tap.
TEST(AppAnchoredPopupMenuQml, AMenuWithRoomOnNeitherSideShowsEveryEntryInTheWindow) {
    Shown s(sectionMenuNearTheTop(), {480, 400});
    ASSERT_TRUE(s.root);
    s.click(s.item("menu"));
    ASSERT_TRUE(s.settle([&] { return s.placed(); }));
    const QRectF window(0, 0, 480, 400);
    const QRectF surface = drawnSceneRect(s.surface());
    EXPECT_TRUE(window.contains(surface)) << surface.y() << " " << surface.height();
    for (const char* name : {"entry0", "entry6", "delete"}) {
        QQuickItem* entry = findItem(s.surface(), name);
        ASSERT_TRUE(entry) << name;
        const QRectF at = drawnSceneRect(entry);
        EXPECT_TRUE(surface.contains(at)) << name << " " << at.y() << " in " << surface.y();
    }
    saveScreenshot(s.window, QStringLiteral("section_menu_near_the_top.png"), 50);

    s.click(findItem(s.surface(), "delete"));
    ASSERT_TRUE(s.settle([&] { return s.surface() == nullptr; }));
    EXPECT_EQ(s.root->property("chosen").toString(), "delete");
    EXPECT_EQ(s.root->property("pageTaps").toInt(), 0);
    // The page's button takes taps again once the menu is gone.
    s.click(s.item("page-button"));
    EXPECT_TRUE(s.settle([&] { return s.root->property("pageTaps").toInt() == 1; }));
}

// GIVEN a menu taller than its window WHEN it opens THEN it fills the window and scrolls to its
// last entry, which then takes a tap.
TEST(AppAnchoredPopupMenuQml, AMenuTallerThanTheWindowScrollsToItsLastEntry) {
    Shown s(sectionMenuNearTheTop(), {480, 240});
    ASSERT_TRUE(s.root);
    s.click(s.item("menu"));
    ASSERT_TRUE(s.settle([&] { return s.placed(); }));
    const QRectF surface = drawnSceneRect(s.surface());
    EXPECT_TRUE(QRectF(0, 0, 480, 240).contains(surface)) << surface.y() << " " << surface.height();
    EXPECT_TRUE(s.surface()->property("scrolls").toBool());
    auto* viewport = findItem(s.surface(), "app-anchored-popup-viewport");
    ASSERT_TRUE(viewport);
    viewport->setProperty("contentY", viewport->property("contentHeight").toReal() -
                                          viewport->height());
    QQuickItem* last = findItem(s.surface(), "delete");
    ASSERT_TRUE(last);
    ASSERT_TRUE(s.settle([&] {
        return drawnSceneRect(viewport).contains(drawnSceneRect(last));
    }));
    s.click(last);
    ASSERT_TRUE(s.settle([&] { return s.surface() == nullptr; }));
    EXPECT_EQ(s.root->property("chosen").toString(), "delete");
}

}  // namespace

namespace {

TEST(AppAnchoredPopupMenuQml, ControllerShowsAndHidesTheNonModalPopup) {
    QQmlEngine engine;
    engine.addImportPath("qrc:/");
    auto object = createQmlObjectFromSource(engine, R"(
import QtQuick
import Tessera

Item {
    width: 800; height: 600
    property alias controller: controller
    property int openCount: 0
    AppAnchoredPopupMenuController { id: controller }
    AppAnchoredPopupMenu {
        x: 300; y: 500
        controller: controller
        openOnTap: false
        child: AppPopupMenuIconTrigger { icon: "more_vert" }
        items: [ AppPopupMenuContent { content: Rectangle { implicitWidth: 120; implicitHeight: 300 } } ]
        onOpenChanged: open => { if (open) parent.openCount++ }
    }
}
)");
    auto* root = qobject_cast<QQuickItem*>(object.get());
    ASSERT_TRUE(root);
    QQuickWindow window;
    window.resize(800, 600);
    root->setParentItem(window.contentItem());
    window.show();
    waitForFrame(window);
    QObject* controller = root->property("controller").value<QObject*>();
    ASSERT_TRUE(controller);

    // WHEN the controller opens the non-modal popup THEN its surface shows once measured
    QMetaObject::invokeMethod(controller, "openNonModal");
    auto hoverSurface = [&] {
        return findItem(window.contentItem(), "app-anchored-popup-hover-surface");
    };
    for (int i = 0; i < 20 && !(hoverSurface() && hoverSurface()->opacity() > 0.99); ++i) {
        waitForFrame(window, 200);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(hoverSurface());
    EXPECT_DOUBLE_EQ(hoverSurface()->opacity(), 1.0);
    EXPECT_EQ(root->property("openCount").toInt(), 1);
    // An open content entry always scrolls; above the anchor the arrow points down.
    EXPECT_TRUE(hoverSurface()->property("scrolls").toBool());
    EXPECT_LT(hoverSurface()->y(), 500);

    // WHEN the controller closes it THEN the surface goes away
    QMetaObject::invokeMethod(controller, "close");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(hoverSurface());
}

}  // namespace
