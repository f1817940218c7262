#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "fake_timers.h"
#include "app_anchored_popup_menu_controller.h"
#include "app_anchored_popup_menu_state.h"
#include "qml_test_helpers.h"

namespace {

using namespace tessera;

// A menu whose anchor sits in a shown window, so that the open sequence can measure it.
struct MenuFixture {
    QQuickWindow window;
    QQuickItem anchor;
    AppAnchoredPopupMenuState state;
    corvanta::testing::FakeTimers clock;
    QSignalSpy opened{&state, &AppAnchoredPopupMenuState::openChanged};
    QSignalSpy modal{&state, &AppAnchoredPopupMenuState::modalRequested};
    QSignalSpy closeRequests{&state, &AppAnchoredPopupMenuState::modalCloseRequested};
    QSignalSpy chosen{&state, &AppAnchoredPopupMenuState::selected};

    MenuFixture() {
        window.resize(800, 600);
        anchor.setParentItem(window.contentItem());
        anchor.setPosition({100, 50});
        anchor.setSize({80, 30});
        state.setAnchor(&anchor);
        state.setTimerFactory(clock.factory<tessera::KitTimer>());
        window.show();
        corvanta::testing::waitForFrame(window);
    }
};

TEST(AppAnchoredPopupMenuState, ModalOpensOnceAndReportsTheChoice) {
    MenuFixture f;
    // WHEN the anchor is activated twice quickly
    f.state.openMenu();
    f.state.openMenu();
    // THEN one popup is asked for, against the anchor's rectangle in the window
    ASSERT_EQ(f.modal.size(), 1);
    EXPECT_EQ(f.modal.at(0).at(0).toRectF(), QRectF(100, 50, 80, 30));
    EXPECT_TRUE(f.state.routeOpen());
    ASSERT_EQ(f.opened.size(), 1);
    EXPECT_TRUE(f.opened.at(0).at(0).toBool());

    // WHEN it closes with a value THEN closed is reported before the value arrives
    f.state.finishModal(QStringLiteral("copy"), true);
    ASSERT_EQ(f.opened.size(), 2);
    EXPECT_FALSE(f.opened.at(1).at(0).toBool());
    ASSERT_EQ(f.chosen.size(), 1);
    EXPECT_EQ(f.chosen.at(0).at(0).toString(), "copy");

    // WHEN it opens again and is dismissed THEN closed is reported but nothing is selected
    f.state.openMenu();
    f.state.finishModal({}, false);
    EXPECT_EQ(f.opened.size(), 4);
    EXPECT_EQ(f.chosen.size(), 1);
}

TEST(AppAnchoredPopupMenuState, AnAnchorWithoutSizeDoesNotBlockLaterOpens) {
    MenuFixture f;
    f.anchor.setSize({0, 0});
    // WHEN opened while the anchor has no size, and it still has none a frame later
    f.state.openMenu();
    EXPECT_TRUE(f.state.isOpening());
    QCoreApplication::processEvents();
    // THEN nothing opens and the menu is no longer "opening"
    EXPECT_EQ(f.modal.size(), 0);
    EXPECT_FALSE(f.state.isOpening());
    // AND once laid out, it opens
    f.anchor.setSize({80, 30});
    f.state.openMenu();
    EXPECT_EQ(f.modal.size(), 1);
}

TEST(AppAnchoredPopupMenuState, DisabledMenuOpensOnlyThroughOpenNonModal) {
    MenuFixture f;
    AppAnchoredPopupMenuController controller;
    f.state.setController(&controller);
    f.state.setEnabled(false);
    controller.open();
    f.state.openMenu();
    EXPECT_EQ(f.modal.size(), 0);
    EXPECT_FALSE(f.state.hoverShown());
    controller.openNonModal();
    EXPECT_TRUE(f.state.hoverShown());
}

TEST(AppAnchoredPopupMenuController, OpenNonModalClosesTheModalPopupFirstAndTargetsTheLast) {
    MenuFixture first;
    MenuFixture second;
    AppAnchoredPopupMenuController controller;
    first.state.setController(&controller);
    second.state.setController(&controller);
    // GIVEN the second menu's modal popup shows
    controller.open();
    ASSERT_EQ(second.modal.size(), 1);
    EXPECT_EQ(first.modal.size(), 0);
    // WHEN openNonModal runs THEN the modal popup is asked to close before the hover popup shows
    controller.openNonModal();
    EXPECT_EQ(second.closeRequests.size(), 1);
    EXPECT_TRUE(second.state.hoverShown());
    EXPECT_FALSE(first.state.hoverShown());
    // WHEN the first attaches again it becomes the target; close reaches every menu
    first.state.setController(nullptr);
    first.state.setController(&controller);
    controller.open();
    EXPECT_EQ(first.modal.size(), 1);
    controller.close();
    EXPECT_FALSE(second.state.hoverShown());
    EXPECT_EQ(first.closeRequests.size(), 1);
    // WHEN a menu is disposed THEN it detaches and reports nothing more
    second.state.dispose();
    EXPECT_EQ(controller.attachedCount(), 1);
}

TEST(AppAnchoredPopupMenuState, HoverCloseWaits140MsAndSparesAnInteractivePopup) {
    MenuFixture f;
    f.state.setOpenOnHover(true);
    f.state.setHoverInteractive(true);
    // GIVEN the pointer entered the anchor
    f.state.setAnchorHovered(true);
    ASSERT_TRUE(f.state.hoverShown());
    // WHEN it moves from the anchor into the popup before the timer fires
    f.state.setAnchorHovered(false);
    EXPECT_EQ(f.clock.latest().intervalMs, 140);
    f.state.setPopupHovered(true);
    f.clock.latest().fire();
    // THEN the popup stays
    EXPECT_TRUE(f.state.hoverShown());
    // WHEN it leaves the popup too THEN the popup hides when the timer fires
    f.state.setPopupHovered(false);
    EXPECT_TRUE(f.state.hoverShown());
    f.clock.latest().fire();
    EXPECT_FALSE(f.state.hoverShown());
    ASSERT_EQ(f.opened.size(), 2);
    EXPECT_FALSE(f.opened.at(1).at(0).toBool());
    // WHEN the pointer re-enters the anchor before a pending close fires THEN it stays
    f.state.setAnchorHovered(true);
    f.state.setAnchorHovered(false);
    f.state.setAnchorHovered(true);
    f.clock.latest().fire();
    EXPECT_TRUE(f.state.hoverShown());
}

TEST(AppAnchoredPopupMenuState, BlankLabels) {
    struct Case {
        QString label;
        bool blank;
    };
    const Case cases[] = {{"", true},
                          {" \t\n", true},
                          {QString(QChar(0x3000)) + QChar(0xFEFF), true},
                          {" Export ", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(AppAnchoredPopupMenuState::isBlankLabel(c.label), c.blank)
            << c.label.toStdString();
    }
}

}  // namespace
