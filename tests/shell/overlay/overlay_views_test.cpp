#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <QCoro/QCoroTask>

#include "app_dialogs.h"
#include "app_info_message.h"
#include "app_processing_controller.h"
#include "overlay_fakes.h"
#include "qml_test_helpers.h"

namespace corvanta {
namespace {

using testing::createQmlObjectFromSource;
using testing::findItem;

// A window with the root overlays around a page that counts its clicks.
const QByteArray kRootView = R"(
import QtQuick
import Corvanta.Shell
Window {
    width: 1000
    height: 700
    visible: true
    property int pageClicks: 0
    AppRootOverlays {
        objectName: "root-overlays"
        anchors.fill: parent
        page: MouseArea {
            objectName: "page"
            onClicked: pageClicks += 1
        }
    }
}
)";

class OverlayViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.addImportPath("qrc:/");
        object = createQmlObjectFromSource(engine, kRootView);
        ASSERT_TRUE(object);
        window = qobject_cast<QQuickWindow*>(object.get());
        ASSERT_TRUE(window);
        ASSERT_TRUE(testing::waitForFrame(*window));
    }

    void TearDown() override { AppProcessingController::instance()->cancelAll(); }

    QQuickItem* item(const char* name) { return findItem(window->contentItem(), name); }

    void click(QQuickItem* target) {
        ASSERT_TRUE(target);
        const QPoint point =
            target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, point);
    }

    void settleFrames() {
        QCoreApplication::processEvents();
        testing::waitForFrame(*window);
    }

    QQmlEngine engine;
    std::unique_ptr<QObject> object;
    QQuickWindow* window = nullptr;
};

TEST_F(OverlayViewsTest, BarrierBlocksClicksUntilTheBlockingTaskCloses) {
    // GIVEN a blocking task
    auto task = AppProcessingController::instance()->show("Saving", {.blocksInteraction = true});
    settleFrames();
    ASSERT_TRUE(item("global-processing-barrier")->isVisible());
    EXPECT_TRUE(item("global-processing-card")->isVisible());

    // WHEN the page is clicked THEN the click does not reach it
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(500, 600));
    EXPECT_EQ(object->property("pageClicks").toInt(), 0);

    // WHEN the task closes THEN the page takes clicks again
    task->close();
    settleFrames();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(500, 600));
    EXPECT_EQ(object->property("pageClicks").toInt(), 1);
    EXPECT_FALSE(item("global-processing-card")->isVisible());
}

// GIVEN a task whose message changes WHEN it reads "Preparing practice audio 3/20", wide and
// narrow THEN the card shows it whole.
TEST_F(OverlayViewsTest, TheCardShowsAChangingMessageWhole) {
    auto task = AppProcessingController::instance()->show("Preparing practice audio");
    settleFrames();
    for (int width : {1280, 800}) {
        SCOPED_TRACE(width);
        window->resize(width, 700);
        for (int step = 1; step <= 3; ++step) {
            task->update({.message = QStringLiteral("Preparing practice audio %1/20").arg(step)});
            settleFrames();
        }
        QQuickItem* message = item("global-processing-message");
        ASSERT_TRUE(message);
        EXPECT_EQ(message->property("text").toString(), QStringLiteral("Preparing practice audio 3/20"));
        EXPECT_FALSE(message->property("truncated").toBool());
        EXPECT_LE(testing::drawnSceneRect(message).width(), message->width() + 0.5);
        testing::saveScreenshot(*window, QStringLiteral("processing_card_%1.png").arg(width), 100);
    }
}

TEST_F(OverlayViewsTest, CloseControlCancelsOnlyTheShownDismissibleTask) {
    // GIVEN a non-dismissible blocking task hidden by a dismissible one
    auto* controller = AppProcessingController::instance();
    auto older = controller->show("Importing", {.dismissible = false, .blocksInteraction = true});
    auto newer = controller->show("Exporting");
    settleFrames();

    // WHEN the close control is clicked
    click(item("global-processing-close"));
    settleFrames();

    // THEN only the newer task is cancelled; the older one returns without a close control
    EXPECT_TRUE(newer->isCancelled());
    EXPECT_FALSE(older->isCancelled());
    EXPECT_EQ(controller->message(), "Importing");
    EXPECT_FALSE(item("global-processing-close")->isVisible());
    EXPECT_TRUE(item("global-processing-barrier")->isVisible());
}

TEST_F(OverlayViewsTest, ToastAppearsAndItsCloseButtonRemovesIt) {
    // GIVEN a message
    AppInfoMessage::showInfo("Saved");
    const QString id = AppInfoMessage::controller()->messages().last().id();
    settleFrames();

    // WHEN its close button is clicked
    QQuickItem* close = findItem(window->contentItem(), "app-toast-close-" + id);
    ASSERT_TRUE(close);
    // The card slides in from the right edge first.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return close->mapToScene(QPointF(close->width(), 0)).x() <= window->width(); }));
    click(close);

    // THEN the controller no longer holds it
    EXPECT_TRUE(AppInfoMessage::controller()->messages().isEmpty());
}

class ConfirmDialogTest : public OverlayViewsTest,
                          public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        OverlayViewsTest::SetUp();
        setAppDialogTimerFactory(timers.factory());
    }
    void TearDown() override {
        setAppDialogTimerFactory(nullptr);
        OverlayViewsTest::TearDown();
    }

    testing::FakeTimers timers;
};

TEST_P(ConfirmDialogTest, AnswersAfterTheSettle) {
    // GIVEN an open confirm dialog
    std::optional<bool> answer;
    auto pending = showAppConfirm(item("page"), "删除", "确定删除？", "确定");
    pending.then([&](bool value) { answer = value; });
    settleFrames();
    QQuickItem* confirm = item("app-confirm-confirm");
    ASSERT_TRUE(confirm);

    // WHEN it is answered in the case's way
    const QByteArray way = GetParam();
    if (way == "confirm") {
        click(confirm);
    } else if (way == "cancel") {
        click(item("app-confirm-cancel"));
    } else if (way == "escape") {
        // The page under the dialog keeps the focus, as an answer field does.
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        item("page")->forceActiveFocus();
        QTest::keyClick(window, Qt::Key_Escape);
    } else {
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    }
    QCoreApplication::processEvents();

    // THEN the answer waits for the settle, and only the confirm button gives true
    EXPECT_FALSE(answer.has_value());
    timers.advance(239);
    QCoreApplication::processEvents();
    EXPECT_FALSE(answer.has_value());
    timers.advance(1);
    QCoreApplication::processEvents();
    timers.advance(80);
    QCoreApplication::processEvents();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, way == "confirm");
}

INSTANTIATE_TEST_SUITE_P(Ways, ConfirmDialogTest,
                         ::testing::Values("confirm", "cancel", "outside", "escape"));

// GIVEN a confirm dialog over another while the page holds the focus WHEN Escape is pressed
// THEN only the top-most closes; the next Escape closes the one under it.
TEST_F(ConfirmDialogTest, EscapeClosesOnlyTheTopMostDialog) {
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    std::optional<bool> lower;
    std::optional<bool> upper;
    auto first = showAppConfirm(item("page"), "a", "m", "ok");
    first.then([&](bool value) { lower = value; });
    settleFrames();
    auto second = showAppConfirm(item("page"), "b", "m", "ok");
    second.then([&](bool value) { upper = value; });
    settleFrames();
    const auto openDialogs = [&] {
        int open = 0;
        for (QQuickItem* confirm :
             testing::findItems(window->contentItem(), QStringLiteral("app-confirm-confirm"))) {
            open += confirm->isVisible() ? 1 : 0;
        }
        return open;
    };
    ASSERT_EQ(openDialogs(), 2);
    const auto escapeAndSettle = [&] {
        item("page")->forceActiveFocus();
        QTest::keyClick(window, Qt::Key_Escape);
        QCoreApplication::processEvents();
        for (int step = 0; step < 4; ++step) {
            timers.advance(100);
            QCoreApplication::processEvents();
        }
    };

    escapeAndSettle();
    ASSERT_TRUE(upper.has_value());
    EXPECT_FALSE(*upper);
    EXPECT_FALSE(lower.has_value());
    EXPECT_EQ(openDialogs(), 1);

    escapeAndSettle();
    ASSERT_TRUE(lower.has_value());
    EXPECT_FALSE(*lower);
    EXPECT_EQ(openDialogs(), 0);
}

TEST_F(OverlayViewsTest, DialogClosesWhenItsOwnerPageIsGone) {
    // GIVEN a dialog whose owner page the router reports as gone after a while
    testing::FakeTimers timers;
    setAppDialogTimerFactory(timers.factory());
    bool ownerCurrent = true;
    setAppPageOwnerGuardProvider([&](QQuickItem*) { return [&] { return ownerCurrent; }; });
    std::optional<bool> answer;
    auto pending = showAppConfirm(item("page"), "t", "m", "ok");
    pending.then([&](bool value) { answer = value; });
    settleFrames();
    ASSERT_TRUE(item("app-confirm-confirm"));

    // WHEN the page leaves and the 100 ms check runs, then the settle passes
    ownerCurrent = false;
    timers.advance(100);
    QCoreApplication::processEvents();
    timers.advance(240);
    QCoreApplication::processEvents();
    timers.advance(80);
    QCoreApplication::processEvents();

    // THEN the dialog has closed with no confirmation
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(*answer);
    setAppPageOwnerGuardProvider(nullptr);
    setAppDialogTimerFactory(nullptr);
}

TEST(AppDialogLayoutTest, LimitsDialogAndSheetSizes) {
    EXPECT_DOUBLE_EQ(AppDialogLayout::contentMaxWidth(400.0), 352);
    EXPECT_DOUBLE_EQ(AppDialogLayout::dialogMaxWidth(400.0), 480);
    EXPECT_DOUBLE_EQ(AppDialogLayout::contentMaxWidth(20.0), 0);
    EXPECT_TRUE(std::isinf(AppDialogLayout::contentMaxWidth(QVariant())));

    AppSheetConstraints wide;
    wide.minHeight = 550;
    wide.maxHeight = 900;
    wide.maxWidth = 640;
    const AppSheetConstraints limited = AppDialogLayout::bottomSheetConstraints(600, wide);
    EXPECT_DOUBLE_EQ(limited.minHeight, 520);
    EXPECT_DOUBLE_EQ(limited.maxHeight, 520);
    EXPECT_DOUBLE_EQ(limited.maxWidth, 640);
    EXPECT_DOUBLE_EQ(AppDialogLayout::bottomSheetConstraints(600, std::nullopt).maxHeight, 520);
    EXPECT_DOUBLE_EQ(AppDialogLayout::bottomSheetConstraints(50, std::nullopt).maxHeight, 0);
}

}  // namespace
}  // namespace corvanta
