#include <QImage>
#include <QPainter>
#include <QWindow>

#include <gtest/gtest.h>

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
    // Measure the title as the painter did, to find the decoration row.
    QFont title;
    title.setFamilies({"Arial", "Liberation Sans", "DejaVu Sans"});
    title.setPixelSize(NativeSplashOverlay::FontSizesFor(1280).title);
    title.setWeight(QFont::Bold);
    QFont subtitle;
    subtitle.setFamilies(
        {"Microsoft YaHei", "Noto Sans CJK SC", "Noto Sans CJK", "WenQuanYi Micro Hei"});
    subtitle.setPixelSize(NativeSplashOverlay::FontSizesFor(1280).subtitle);
    subtitle.setWeight(QFont::Bold);
    const QFontMetrics tm(title, &image);
    const QFontMetrics sm(subtitle, &image);
    const auto layout = NativeSplashOverlay::LayoutFor(
        1280, 720, Extent{tm.horizontalAdvance("Corv"), tm.height()},
        Extent{tm.horizontalAdvance("Anta"), tm.height()},
        Extent{sm.horizontalAdvance(QStringLiteral("曜衡集")), sm.height()});

    const int middle = layout.decorationTop + 9;
    EXPECT_EQ(image.pixelColor(layout.decorationLeft + 9, middle), NativeSplashOverlay::kBlue);
    EXPECT_EQ(image.pixelColor(layout.decorationLeft + 37, middle), NativeSplashOverlay::kGreen);
    EXPECT_EQ(image.pixelColor(layout.decorationLeft + 74, middle), NativeSplashOverlay::kOrange);
    // Between the shapes, and everywhere off the logo, the background is white.
    EXPECT_EQ(image.pixelColor(layout.decorationLeft + 23, middle),
              NativeSplashOverlay::kBackground);
    EXPECT_EQ(image.pixelColor(0, 0), NativeSplashOverlay::kBackground);
    EXPECT_EQ(image.pixelColor(1279, 719), NativeSplashOverlay::kBackground);

    // Some of the title's ink is blue on the left half and orange on the right half.
    auto hasColour = [&](int x0, int x1, int y0, int y1, const QColor& colour) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (image.pixelColor(x, y) == colour) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(hasColour(layout.titleX, layout.antaX, layout.titleY,
                          layout.titleY + layout.titleHeight, NativeSplashOverlay::kBlue));
    EXPECT_TRUE(hasColour(layout.antaX, 1280, layout.titleY, layout.titleY + layout.titleHeight,
                          NativeSplashOverlay::kOrange));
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
