/*
 * Loads small QML scenes in an 800 × 600 window and checks the geometry, colours and click
 * handling of dialogs, cards, messages and toasts. Scene takes the QML text and, for toasts, a
 * controller owned by the test; ToastScene supplies the fixed toast stack on top of it. Items are
 * found by object name and clicked through the window. The toast tests fill the controller first,
 * build the scene over it, then wait for the entry animation to reach progress 1 before they
 * click.
 */
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "p_toast_controller.h"
#include "p_toast_stack.h"
#include "qml_test_helpers.h"
#include "eventually.h"

namespace {

using corvanta::testing::createQmlObjectFromSource;
using corvanta::testing::findItem;
using namespace std::chrono_literals;

// A window holding one QML scene; `controller` is the scene's "toasts".
struct Scene : corvanta::testing::ShownQmlItem {
    // The controller goes in through the engine callback because the QML source names `toasts` as
    // a context property. Scenes without a controller leave the name undefined.
    explicit Scene(const QByteArray& source, QObject* controller = nullptr)
        : ShownQmlItem(source, QSize(800, 600), [controller](QQmlEngine& engine) {
              if (controller) {
                  engine.rootContext()->setContextProperty("toasts", controller);
              }
          }) {}
    // The result is passed to QTest::mouseClick on the window, so callers round it with toPoint()
    // first.
    QPointF centreOf(QQuickItem* item) const { return corvanta::testing::settledCentre(item); }
};

TEST(PDialogQml, HeaderRowPaddingAndCloseButtonFollowTheParameters) {
    // GIVEN a dialog with a text header, a footer and a close handler, and two without
    Scene scene(R"(
        import QtQuick
        import Tessera
        Item {
            width: 800; height: 600
            property int closes: 0
            PDialog {
                objectName: "full"; availableWidth: 800
                header: "Title"
                content: Rectangle { implicitHeight: 40 }
                footer: Rectangle { implicitHeight: 30; height: 30 }
                onClose: parent.closes++
            }
            PDialog {
                objectName: "bare"; y: 300; availableWidth: 300
                content: Rectangle { height: 40 }
            }
        }
    )");
    ASSERT_TRUE(scene.root);
    QQuickItem* full = scene.item("full");
    QQuickItem* bare = scene.item("bare");
    // THEN the full dialog is 500 wide and its close button is live
    EXPECT_DOUBLE_EQ(full->width(), 500);
    // The available 300 less 40 on each side leaves 220; the full dialog has 800 to work with and
    // stops at its 500 limit.
    EXPECT_DOUBLE_EQ(bare->width(), 220);
    QQuickItem* fullClose = findItem(full, "p-dialog-close");
    ASSERT_NE(fullClose, nullptr);
    EXPECT_FALSE(fullClose->property("effectiveDisabled").toBool());
    EXPECT_EQ(findItem(full, "p-dialog-title")->property("text").toString(), "Title");
    // the content sits 26 above the footer, and 24 above the edge without one
    QQuickItem* content = findItem(full, "p-dialog-content");
    QQuickItem* footer = findItem(full, "p-dialog-footer");
    // Measured from the bottom edge of the content to the top of the footer, so the check holds
    // whatever height the header row takes.
    EXPECT_DOUBLE_EQ(footer->y() - (content->y() + content->height()), 26);
    QQuickItem* bareContent = findItem(bare, "p-dialog-content");
    EXPECT_DOUBLE_EQ(bare->height() - (bareContent->y() + bareContent->height()), 24);
    // the header-less dialog still has its close button at the right, disabled without handler
    QQuickItem* bareClose = findItem(bare, "p-dialog-close");
    EXPECT_TRUE(bareClose->isVisible());
    EXPECT_TRUE(bareClose->property("effectiveDisabled").toBool());
    // The button's top right corner is mapped into the dialog, since its own x is relative to its
    // direct parent. It must end 24 short of the dialog's right edge.
    const QPointF closeRight = bareClose->mapToItem(bare, QPointF(bareClose->width(), 0));
    EXPECT_DOUBLE_EQ(closeRight.x(), bare->width() - 24);

    // WHEN the live close button is clicked
    QTest::mouseClick(&scene.window, Qt::LeftButton, {}, scene.centreOf(fullClose).toPoint());
    EXPECT_EQ(scene.root->property("closes").toInt(), 1);
}

TEST(PCardQml, TitleGapAndPaddingPlaceTheBody) {
    Scene scene(R"(
        import QtQuick
        import Tessera
        Column {
            width: 300
            PCard {
                objectName: "titled"; width: 300; horizontalPadding: 14; verticalPadding: 12
                radius: 10; borderSide: ({ color: "#ff0000", width: 1 })
                title: PText { text: "Heading" }
                content: Rectangle { objectName: "titledBody"; height: 20 }
            }
            PCard {
                objectName: "plain"; width: 300; padding: 16
                child: Rectangle { objectName: "plainBody"; height: 20 }
                shadows: [{ color: "#22000000", offsetX: 0, offsetY: 4, blur: 12 }]
            }
        }
    )");
    ASSERT_TRUE(scene.root);
    QQuickItem* titled = scene.item("titled");
    QQuickItem* titledBody = scene.item("titledBody");
    // value(0) gives null for an empty child list instead of reading out of range, so a title that
    // was not created is reported by the assertion below.
    QQuickItem* heading = findItem(titled, "p-card-title")->childItems().value(0);
    ASSERT_NE(heading, nullptr);
    const QPointF bodyAt = titledBody->mapToItem(titled, QPointF(0, 0));
    EXPECT_DOUBLE_EQ(bodyAt.x(), 14);
    // Top padding 12, then the heading, then a gap of 8. The heading's height is read from the
    // item because it depends on the font in use.
    EXPECT_DOUBLE_EQ(bodyAt.y(), 12 + heading->height() + 8);
    EXPECT_DOUBLE_EQ(titledBody->width(), 300 - 28);
    // The same sum as above, plus the body's 20 and the bottom padding of 12.
    EXPECT_DOUBLE_EQ(titled->height(), 12 + heading->height() + 8 + 20 + 12);

    QQuickItem* plainBody = scene.item("plainBody");
    // A card without a title has no gap to add, so the body starts right at the padding of 16.
    EXPECT_DOUBLE_EQ(plainBody->mapToItem(scene.item("plain"), QPointF(0, 0)).y(), 16);
}

TEST(PMessageQml, LoadsWithTheSeverityColours) {
    Scene scene(R"(
        import QtQuick
        import Tessera
        PMessage { width: 400; severity: PSeverity.Warning; text: "Heads up"; icon: "info" }
    )");
    ASSERT_TRUE(scene.root);
    // The icon's colour is taken as the reference and the text must match it; the actual shade is
    // not checked here.
    const QColor content = scene.item("p-message-icon")->property("color").value<QColor>();
    EXPECT_EQ(scene.item("p-message-text")->property("color").value<QColor>(), content);
    EXPECT_EQ(scene.item("p-message-text")->property("text").toString(), "Heads up");
}

// A toast stack over the window, fed by a controller the test holds.
struct ToastScene : Scene {
    // An animationDuration of 40 keeps entry and exit short, so the waits in the tests normally
    // end early.
    explicit ToastScene(tessera::PToastController* controller)
        : Scene(R"(
            import QtQuick
            import Tessera
            PToast { width: 800; height: 600; controller: toasts; animationDuration: 40 }
        )",
                controller) {}
    tessera::PToastStack* stack() const { return qobject_cast<tessera::PToastStack*>(root); }
};

TEST(PToastQml, CloseButtonRemovesTheToastAndItsCardLeavesAfterTheExit) {
    // GIVEN two toasts, one repeated
    tessera::PToastController controller;
    // A duration of a minute keeps the timeout from removing a toast while the test is still
    // waiting on animations, so only the click can make it go.
    controller.show("app-toast-0", "Saved", std::nullopt, tessera::PSeverity::Success, 60000ms);
    controller.show("app-toast-1", "Failed", QString("Network"), tessera::PSeverity::Danger,
                    60000ms);
    // Same title, detail and severity as the one before, so it is counted on the card of
    // app-toast-1 and gets no message of its own.
    controller.show("app-toast-2", "Failed", QString("Network"), tessera::PSeverity::Danger,
                    60000ms);
    // The controller is declared before the scene and so destroyed after it; the scene holds only
    // a plain pointer to it.
    ToastScene scene(&controller);
    ASSERT_TRUE(scene.root);
    QQuickItem* first = scene.item("app-toast-0");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(scene.item("app-toast-1"), nullptr);
    // The count badge shows only on the repeated toast; the one shown once keeps its badge hidden.
    EXPECT_TRUE(scene.item("app-toast-count-app-toast-1")->isVisible());
    EXPECT_FALSE(scene.item("app-toast-count-app-toast-0")->isVisible());
    // the stack is 420 wide and 16 from the top right
    QQuickItem* column = scene.item("app-toast-stack");
    EXPECT_DOUBLE_EQ(column->width(), 420);
    // The right edge lies at 784, which puts the left edge of the 420 wide stack at 364.
    EXPECT_DOUBLE_EQ(column->x() + column->width(), 800 - 16);
    ASSERT_EVENTUALLY_EQ(first->property("progress").toDouble(), 1.0, 20000);

    // WHEN its close button is clicked
    QQuickItem* close = scene.item("app-toast-close-app-toast-0");
    QTest::mouseClick(&scene.window, Qt::LeftButton, {}, scene.centreOf(close).toPoint());
    // THEN the controller drops it and the card goes once its exit has played
    EXPECT_EQ(controller.messages().size(), 1);
    // The message is already gone from the controller at this point, but the card outlives it
    // while the exit animation plays, so its removal has to be waited for.
    ASSERT_EVENTUALLY(scene.item("app-toast-0") == nullptr, 20000);
    EXPECT_NE(scene.item("app-toast-1"), nullptr);
}

TEST(PToastQml, TapOnTheBodyExpandsAndPinsOnlyAToastWithDetail) {
    tessera::PToastController controller;
    controller.show("plain", "Saved", std::nullopt, tessera::PSeverity::Info, 60000ms);
    // Four lines of detail give the expanded view something to scroll, while "plain" has no detail
    // at all and so nothing to expand.
    controller.show("long", "Failed", QString("Line one\nLine two\nLine three\nLine four"),
                    tessera::PSeverity::Danger, 60000ms);
    ToastScene scene(&controller);
    ASSERT_TRUE(scene.root);
    ASSERT_EVENTUALLY_EQ(scene.item("long")->property("progress").toDouble(), 1.0, 20000);

    // WHEN each body is tapped
    QTest::mouseClick(&scene.window, Qt::LeftButton, {},
                      scene.centreOf(scene.item("app-toast-body-plain")).toPoint());
    // The centre is looked up only after the first click, so any shift in layout caused by that
    // tap is taken into account.
    QTest::mouseClick(&scene.window, Qt::LeftButton, {},
                      scene.centreOf(scene.item("app-toast-body-long")).toPoint());
    // THEN only the one with a detail shows it whole, scrollable, and stops timing out
    EXPECT_FALSE(scene.stack()->isKeptVisible("plain"));
    EXPECT_TRUE(scene.stack()->hasTimer("plain"));
    EXPECT_TRUE(scene.stack()->isKeptVisible("long"));
    // Being kept visible goes with having no timer: the pinned toast has lost its own, while the
    // plain one is still counting down.
    EXPECT_FALSE(scene.stack()->hasTimer("long"));
    // Two items can carry the detail, and expanding swaps them: the scrolling one appears and the
    // collapsed one is hidden.
    EXPECT_TRUE(scene.item("app-toast-detail-scroll-long")->isVisible());
    EXPECT_FALSE(scene.item("app-toast-detail-long")->isVisible());
}

}  // namespace
