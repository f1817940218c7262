/*
 * Checks the icon size rule on its own, then loads small QML scenes into a real window to test
 * taps, buttons and spacing. Each scene goes through show(), which has to run before items are
 * looked up or clicked. Handlers in the QML count their calls in root properties, and the tests
 * read those counters back after sending mouse clicks.
 */
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "p_empty_state_item.h"
#include "qml_test_helpers.h"

namespace {

using corvanta::testing::findItem;
using tessera::PEmptyStateItem;

// A width of 0 and an infinite one both mean no usable width and share one size. Otherwise the
// size is a share of the width, 32% at 400 and 24% at 600, up to a cap: 24% of 2000 would be 480,
// but the result is 240.
TEST(PEmptyStateItem, IconSizeFromAvailableWidth) {
    struct Case {
        double width, size;
    };
    const Case cases[] = {
        {0, 220.8},  {std::numeric_limits<double>::infinity(), 220.8}, {400, 128}, {600, 144},
        {2000, 240},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(PEmptyStateItem::iconSizeFor(c.width), c.size, 1e-9) << c.width;
}

// Members are destroyed in reverse order, so the engine, declared first, outlives the object
// created with it.
class PEmptyStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Needed before any scene loads, or the line "import Tessera" that show() adds may not
        // resolve.
        m_engine.addImportPath("qrc:/");
        m_window.resize(600, 500);
    }

    // Puts the two imports before the body, so callers pass just the root element. Returns null if
    // no item could be created, which callers must assert on before using the result. A second
    // call in one test would destroy the first scene, since m_object is replaced.
    QQuickItem* show(const QByteArray& body) {
        m_object = corvanta::testing::createQmlObjectFromSource(
            m_engine, "import QtQuick\nimport Tessera\n" + body);
        auto* root = qobject_cast<QQuickItem*>(m_object.get());
        if (!root)
            return nullptr;
        // Sets the visual parent only; m_object keeps ownership of the item.
        root->setParentItem(m_window.contentItem());
        m_window.show();
        // Positions and sizes are read right after this, so a frame has to pass first for the
        // layout to settle. A failure here is recorded, but the root is still returned.
        EXPECT_TRUE(corvanta::testing::waitForFrame(m_window));
        return root;
    }

    // The point is in the item's own coordinates; the scene's coordinates are those of the window,
    // which is where the click is sent.
    void click(QQuickItem* item, QPointF local) {
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, item->mapToScene(local).toPoint());
    }

    void clickCentre(QQuickItem* item) {
        click(item, QPointF(item->width() / 2, item->height() / 2));
    }

    QQmlEngine m_engine;
    std::unique_ptr<QObject> m_object;
    QQuickWindow m_window;
};

TEST_F(PEmptyStateTest, RetryOnlyStateRetriesOnATapAnywhere) {
    // GIVEN an empty state with retry and back handlers but no tap handler
    QQuickItem* root = show(R"(
        Item {
            width: 600; height: 500
            property int retries: 0
            property int backs: 0
            PEmptyState {
                objectName: "state"; anchors.fill: parent
                icon: "cloud_off"; iconKey: "empty-icon"; message: "Nothing here"
                onRetry: parent.retries++
                onBack: parent.backs++
            }
        }
    )");
    ASSERT_NE(root, nullptr);
    QQuickItem* state = findItem(root, "state");
    QQuickItem* retryButton = findItem(root, "p-empty-state-retry");
    QQuickItem* backButton = findItem(root, "p-empty-state-back");
    ASSERT_NE(retryButton, nullptr);
    ASSERT_NE(backButton, nullptr);
    // A 600 wide area gives 144, as in the size table above.
    EXPECT_EQ(findItem(root, "empty-icon")->property("size").toDouble(), 144);

    // WHEN the empty corner of the area, the retry button and the back button are clicked
    click(state, QPointF(590, 490));
    // Both buttons lie over the tappable area, so their clicks must not reach it too. The corner
    // and the retry button make 2 retries; a click leaking through either button would raise the
    // count.
    clickCentre(retryButton);
    clickCentre(backButton);

    // THEN the area and the button each retry once, and back runs once
    EXPECT_EQ(root->property("retries").toInt(), 2);
    EXPECT_EQ(root->property("backs").toInt(), 1);
    const QPointF backAt = backButton->mapToItem(state, QPointF(0, 0));
    EXPECT_DOUBLE_EQ(backAt.x(), 20);
    EXPECT_DOUBLE_EQ(backAt.y(), 20);
}

TEST_F(PEmptyStateTest, TapHandlerWinsOverRetryForTheArea) {
    QQuickItem* root = show(R"(
        Item {
            width: 600; height: 500
            property int taps: 0
            property int retries: 0
            PEmptyState {
                objectName: "state"; anchors.fill: parent; icon: "inbox"
                onTap: parent.taps++
                onRetry: parent.retries++
            }
        }
    )");
    ASSERT_NE(root, nullptr);
    // A corner far from the icon, so the click lands on the area itself. With both handlers set,
    // it must run just one of them.
    click(findItem(root, "state"), QPointF(10, 490));
    EXPECT_EQ(root->property("taps").toInt(), 1);
    EXPECT_EQ(root->property("retries").toInt(), 0);
}

TEST_F(PEmptyStateTest, WithoutHandlersShowsNoButtonsAndNoMessageGap) {
    // GIVEN an empty state with an icon only, its width left open
    QQuickItem* root = show(R"(
        PEmptyState { icon: "inbox"; iconKey: "bare-icon" }
    )");
    ASSERT_NE(root, nullptr);

    // THEN the icon takes the unbounded size, nothing else shows, and taps do nothing
    QQuickItem* icon = findItem(root, "bare-icon");
    EXPECT_NEAR(icon->property("size").toDouble(), 220.8, 1e-9);
    // Without a handler the button must be absent from the item tree, not merely hidden.
    EXPECT_EQ(findItem(root, "p-empty-state-retry"), nullptr);
    EXPECT_EQ(findItem(root, "p-empty-state-back"), nullptr);
    EXPECT_FALSE(root->property("areaTappable").toBool());
    // The height equals the icon's alone, so a missing message leaves no 40 px gap behind.
    EXPECT_NEAR(root->implicitHeight(), icon->height(), 1e-9);
}

TEST_F(PEmptyStateTest, MessageSitsFortyBelowTheIconAndActionEightBelowIt) {
    QQuickItem* root = show(R"(
        PEmptyState {
            width: 400; icon: "inbox"; iconKey: "icon"; message: "No words yet"
            action: Component { Rectangle { objectName: "action"; width: 80; height: 30 } }
        }
    )");
    ASSERT_NE(root, nullptr);
    QQuickItem* icon = findItem(root, "icon");
    QQuickItem* message = findItem(root, "p-empty-state-message");
    QQuickItem* action = findItem(root, "action");
    ASSERT_NE(action, nullptr);
    EXPECT_DOUBLE_EQ(icon->height(), 128);
    // Edges are mapped into the root's coordinates before they are subtracted, because the items
    // may have different parents.
    const double iconBottom = icon->mapToItem(root, QPointF(0, icon->height())).y();
    const double messageTop = message->mapToItem(root, QPointF(0, 0)).y();
    const double messageBottom = message->mapToItem(root, QPointF(0, message->height())).y();
    EXPECT_DOUBLE_EQ(messageTop - iconBottom, 40);
    EXPECT_DOUBLE_EQ(action->mapToItem(root, QPointF(0, 0)).y() - messageBottom, 8);
}

}  // namespace
