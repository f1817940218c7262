// The application on a real X server, with a render thread: the root view is made once. The
// offscreen platform draws on the UI thread, one frame at a time, so it never shows what a
// desktop does when two frames are swapped before the UI thread turns.
#include "app_end_to_end.h"
#include "virtual_display.h"

namespace corvanta {
namespace {

class RootViewOnDisplay : public AppEndToEnd {};

int rootViews(QQuickWindow& window) {
    return int(testing::findItems(window.contentItem(), QStringLiteral("corvanta-root-view")).size());
}

TEST_F(RootViewOnDisplay, theRootViewIsMadeOnceOnARealDisplay) {
    if (testing::onVirtualDisplay()) {
        // The run on the display: a fresh start and a few more frames for a late second view.
        ASSERT_NO_FATAL_FAILURE(signInAsDemo());
        for (int frame = 0; frame < 10; ++frame) {
            window->update();
            testing::waitForFrame(*window, 1000);
        }
        ASSERT_EQ(rootViews(*window), 1);
        // What a second view showed: one tap on "Start dictation" closes the mode settings (the
        // opening step taps it once and waits for the panel to go), and one tap on the back
        // arrow leaves the page.
        ASSERT_NO_FATAL_FAILURE(openFirstSection(QStringLiteral("everyday-english-words"),
                                                 QStringLiteral("Everyday English Words"), 1280));
        EXPECT_FALSE(shown(QStringLiteral("dictation-settings-start-button")));
        click(QStringLiteral("dictation-back-button"));
        EXPECT_TRUE(waitFor([&] { return location() == sectionEnteredFrom; }, 10000))
            << location().toStdString();
        EXPECT_FALSE(shown(QStringLiteral("dictation-page")));
        return;
    }
    // GIVEN a virtual X server WHEN this test runs again there, as on a desktop THEN it passes
    testing::runOnVirtualDisplay(
        QStringLiteral("RootViewOnDisplay.theRootViewIsMadeOnceOnARealDisplay"));
}

}  // namespace
}  // namespace corvanta
