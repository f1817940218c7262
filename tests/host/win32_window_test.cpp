/*
 * Checks the pixel arithmetic of ScaledWindowRect, then drives a real Win32Window against a
 * FakeHostPlatform. A test sets the fake's DPI or theme value first, calls Create, and then reads
 * the result from the window or from the fake's recorded title bar state. The platform is declared
 * before the window, so it is destroyed after the window that was built on it. Events are sent
 * synchronously where a test needs the effect at once; the closing test runs the real event loop.
 */
#include <QResizeEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include "platform/fake_host_platform.h"
#include "win32_window.h"

namespace {

using corvanta::host::FakeHostPlatform;
using corvanta::host::ScaledWindowRect;
using corvanta::host::Win32Window;

struct DpiCase {
    int dpi;
    QRect outer;
};

class ScaledWindowRectTest : public ::testing::TestWithParam<DpiCase> {};

// Origin and size are both multiplied by dpi / 96 and fractions are dropped: at 120 the factor is
// 1.25, so 10 becomes 12.5 and then 12, while 1280 × 720 becomes 1600 × 900.
TEST_P(ScaledWindowRectTest, ScalesOriginAndOuterSizeByDpiOverNinetySix) {
    EXPECT_EQ(ScaledWindowRect(QPoint(10, 10), QSize(1280, 720), GetParam().dpi), GetParam().outer);
}

INSTANTIATE_TEST_SUITE_P(Dpis, ScaledWindowRectTest,
                         ::testing::Values(DpiCase{96, QRect(10, 10, 1280, 720)},
                                           DpiCase{120, QRect(12, 12, 1600, 900)},
                                           DpiCase{144, QRect(15, 15, 1920, 1080)},
                                           // 1.75: 17.5 and 2240 × 1260, truncated.
                                           DpiCase{168, QRect(17, 17, 2240, 1260)}),
                         [](const auto& info) { return std::to_string(info.param.dpi) + "dpi"; });

TEST(Win32Window, CreatesAtTheMonitorsScaleWithItsTitle) {
    FakeHostPlatform platform;
    platform.dpi = 144;
    Win32Window window(platform);

    ASSERT_TRUE(window.Create(QStringLiteral("Corvanta"), {10, 10}, {1280, 720}));

    EXPECT_EQ(window.outerGeometryInDevicePixels(), QRect(15, 15, 1920, 1080));
    ASSERT_NE(window.GetHandle(), nullptr);
    EXPECT_EQ(window.GetHandle()->title(), QStringLiteral("Corvanta"));
    EXPECT_FALSE(window.GetClientArea().isEmpty());
}

TEST(Win32Window, TitleBarFollowsTheSystemThemeAndItsChanges) {
    struct Case {
        std::optional<std::uint32_t> appsUseLightTheme;
        std::optional<bool> dark;
    };
    // An empty second value means that no title bar entry may be recorded at all, which differs
    // from an entry of false.
    const Case cases[] = {{0u, true}, {1u, false}, {std::nullopt, std::nullopt}};
    for (const Case& c : cases) {
        FakeHostPlatform platform;
        platform.appsUseLightTheme = c.appsUseLightTheme;
        Win32Window window(platform);
        ASSERT_TRUE(window.Create(QStringLiteral("Corvanta"), {10, 10}, {640, 360}));
        auto& titleBars = platform.state->darkTitleBars;
        if (c.dark.has_value()) {
            // The count comes first because operator[] inserts false for a missing handle, which
            // would let the light case pass with nothing recorded.
            ASSERT_EQ(titleBars.count(window.GetHandle()), 1u);
            EXPECT_EQ(titleBars[window.GetHandle()], *c.dark);
        } else {
            // Unreadable: the title bar keeps the system default.
            EXPECT_TRUE(titleBars.empty());
        }
    }

    // WHEN the user switches to dark while the window is open
    FakeHostPlatform platform;
    platform.appsUseLightTheme = 1u;
    Win32Window window(platform);
    ASSERT_TRUE(window.Create(QStringLiteral("Corvanta"), {10, 10}, {640, 360}));
    // Changed only after Create, so the dark value can't come from the window's initial setup.
    platform.appsUseLightTheme = 0u;
    QEvent themeChange(QEvent::ThemeChange);
    QCoreApplication::sendEvent(window.GetHandle(), &themeChange);

    // THEN the next theme change applies it
    EXPECT_TRUE(platform.state->darkTitleBars[window.GetHandle()]);
}

TEST(Win32Window, ChildContentFillsTheClientAreaThroughResizes) {
    FakeHostPlatform platform;
    Win32Window window(platform);
    ASSERT_TRUE(window.Create(QStringLiteral("Corvanta"), {10, 10}, {640, 360}));
    auto* content = new QWindow;
    window.SetChildContent(content);
    EXPECT_EQ(content->parent(), window.GetHandle());
    EXPECT_EQ(content->geometry(), window.GetClientArea());

    window.GetHandle()->resize(800, 500);
    // Sent by hand so that the layout has run before the check below, without waiting for the
    // platform to deliver its own resize event.
    QResizeEvent resize(QSize(800, 500), QSize(640, 360));
    QCoreApplication::sendEvent(window.GetHandle(), &resize);

    EXPECT_EQ(content->geometry(), QRect(0, 0, 800, 500));
}

TEST(Win32Window, ClosingEndsTheLoopOnlyWhenQuitOnCloseIsSet) {
    for (const bool quitOnClose : {true, false}) {
        FakeHostPlatform platform;
        Win32Window window(platform);
        ASSERT_TRUE(window.Create(QStringLiteral("Corvanta"), {10, 10}, {640, 360}));
        window.SetQuitOnClose(quitOnClose);
        window.Show();

        bool loopEnded = false;
        // A zero timer fires only once exec() is running, so the close happens inside the loop it
        // may have to end.
        QTimer::singleShot(0, [&] { window.GetHandle()->close(); });
        // A fallback so the check can't hang: ends the loop after the close has been handled.
        QTimer::singleShot(500, [&] { QCoreApplication::exit(7); });
        // The exit code tells who ended the loop: 0 is a normal quit after the close, 7 is the
        // fallback timer.
        loopEnded = QCoreApplication::exec() == 0;

        EXPECT_EQ(loopEnded, quitOnClose);
        // The handle is gone after a close in both rounds, whether or not the loop ended with it.
        EXPECT_EQ(window.GetHandle(), nullptr);
    }
}

}  // namespace
