#include <QImage>
#include <QPainter>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "native_splash_overlay.h"

namespace {

using corvanta::host::NativeSplashOverlay;
using Extent = NativeSplashOverlay::TextExtent;

struct FontCase {
    int width;
    int title;
    int subtitle;
};

class SplashFontSizesTest : public ::testing::TestWithParam<FontCase> {};

TEST_P(SplashFontSizesTest, FollowTheClientWidth) {
    const auto sizes = NativeSplashOverlay::FontSizesFor(GetParam().width);
    EXPECT_EQ(sizes.title, GetParam().title);
    EXPECT_EQ(sizes.subtitle, GetParam().subtitle);
}

INSTANTIATE_TEST_SUITE_P(Widths, SplashFontSizesTest,
                         ::testing::Values(FontCase{300, 36, 20}, FontCase{799, 36, 20},
                                           FontCase{800, 40, 32}, FontCase{960, 48, 38},
                                           FontCase{1000, 48, 40}, FontCase{3840, 48, 40}),
                         [](const auto& info) {
                             return "width" + std::to_string(info.param.width);
                         });

TEST(SplashLayout, CentresTheLogoBlock) {
    // Title halves 100 and 110 wide, 40 high; the Chinese name 90 × 30.
    const auto layout =
        NativeSplashOverlay::LayoutFor(1280, 720, Extent{100, 40}, Extent{110, 38}, Extent{90, 30});
    EXPECT_EQ(layout.titleX, (1280 - 210) / 2);
    EXPECT_EQ(layout.titleHeight, 40);
    EXPECT_EQ(layout.titleY, (720 - 30 - 40 - 68) / 2);
    EXPECT_EQ(layout.antaX, layout.titleX + 100);
    EXPECT_EQ(layout.decorationLeft, (1280 - 92) / 2);
    EXPECT_EQ(layout.decorationTop, layout.titleY + 40 + 20);
    EXPECT_EQ(layout.subtitleX, (1280 - 90) / 2);
    EXPECT_EQ(layout.subtitleY, layout.titleY + 40 + 68);
}

TEST(SplashLayout, NeverRisesAboveTheTopAndCutsANarrowTitleOnBothSides) {
    // GIVEN a client area lower than the logo block and narrower than the title
    const auto layout =
        NativeSplashOverlay::LayoutFor(150, 100, Extent{100, 40}, Extent{110, 40}, Extent{90, 30});
    EXPECT_EQ(layout.titleY, 0);
    // (150 − 210) / 2 truncates toward zero.
    EXPECT_EQ(layout.titleX, -30);
    EXPECT_EQ(layout.subtitleY, 40 + 68);
}

TEST(SplashPaint, DrawsTheDotsAndThePillInTheBrandColours) {
    QImage image(1280, 720, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        NativeSplashOverlay::Paint(painter, image.size());
    }
    const auto layout = NativeSplashOverlay::LayoutForClient(1280, 720);

    const int middle = layout.decorationTop + 9;
    EXPECT_EQ(image.pixelColor(layout.decorationLeft + 9, middle), NativeSplashOverlay::kBlue);
    EXPECT_EQ(image.pixelColor(layout.decorationLeft + 37, middle), NativeSplashOverlay::kGreen);
    EXPECT_EQ(image.pixelColor(layout.decorationLeft + 74, middle), NativeSplashOverlay::kOrange);
    // Between the shapes, and everywhere off the logo, the background is white.
    EXPECT_EQ(image.pixelColor(layout.decorationLeft + 23, middle),
              NativeSplashOverlay::kBackground);
    EXPECT_EQ(image.pixelColor(0, 0), NativeSplashOverlay::kBackground);
    EXPECT_EQ(image.pixelColor(1279, 719), NativeSplashOverlay::kBackground);

    // The texts' ink lies in their boxes, each centred, in their colours: blue on the title's
    // left half, orange on its right half, the ink colour for the Chinese name.
    struct Ink {
        int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
        void add(int x, int y) {
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    };
    Ink blue, orange, chinese, elsewhere;
    const int titleBottom = layout.titleY + layout.titleHeight;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (colour == NativeSplashOverlay::kBackground) {
                continue;
            }
            if (y >= layout.decorationTop && y < layout.decorationTop + 18) {
                continue;
            }
            if (colour == NativeSplashOverlay::kBlue) {
                blue.add(x, y);
            } else if (colour == NativeSplashOverlay::kOrange) {
                orange.add(x, y);
            } else if (colour == NativeSplashOverlay::kInk) {
                chinese.add(x, y);
            } else if (y < layout.titleY || (y >= titleBottom && y < layout.subtitleY)) {
                elsewhere.add(x, y);  // antialiased edges may lie anywhere inside the boxes
            }
        }
    }
    EXPECT_EQ(elsewhere.right, -1) << "ink outside the texts at x " << elsewhere.left;
    ASSERT_GE(blue.right, 0);
    ASSERT_GE(orange.right, 0);
    ASSERT_GE(chinese.right, 0);
    EXPECT_GE(blue.left, layout.titleX);
    EXPECT_LT(blue.right, layout.antaX);
    EXPECT_GE(orange.left, layout.antaX);
    EXPECT_GE(blue.top, layout.titleY);
    EXPECT_LT(std::max(blue.bottom, orange.bottom), titleBottom);
    // The glyphs' side bearings are a few pixels: the title's ink is centred to within them.
    EXPECT_NEAR(blue.left - 0, 1279 - orange.right, 8);
    EXPECT_GE(chinese.top, layout.subtitleY);
    EXPECT_NEAR(chinese.left, 1279 - chinese.right, 4);
    // Bold 48 and 40 pixel texts: caps about 34 pixels high, the Chinese name about 38.
    EXPECT_GT(blue.bottom - blue.top, 30);
    EXPECT_GT(chinese.bottom - chinese.top, 32);
    EXPECT_GT(chinese.right - chinese.left, 110);
    image.save(QStringLiteral("native_splash_1280x720.png"));
}

TEST(NativeSplashOverlay, CreateNeedsAParentAndIsIdempotent) {
    NativeSplashOverlay overlay;
    EXPECT_FALSE(overlay.Create(nullptr, 100, 100));

    QWindow parent;
    parent.resize(300, 200);
    ASSERT_TRUE(overlay.Create(&parent, 300, 200));
    QWindow* first = overlay.window();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(overlay.Create(&parent, 10, 10));
    EXPECT_EQ(overlay.window(), first);
    EXPECT_EQ(first->geometry(), QRect(0, 0, 300, 200));
    // Clicks reach the view beneath.
    EXPECT_TRUE(first->flags().testFlag(Qt::WindowTransparentForInput));

    overlay.Resize(640, 480);
    EXPECT_EQ(first->geometry(), QRect(0, 0, 640, 480));
    overlay.Destroy();
    EXPECT_EQ(overlay.window(), nullptr);
    overlay.Resize(10, 10);  // nothing to resize any more
}

}  // namespace
