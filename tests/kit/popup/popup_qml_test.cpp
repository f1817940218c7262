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
