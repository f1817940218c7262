#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

#include "p_line_chart_painter.h"
#include "p_progress_ring_painter.h"

namespace {

using namespace tessera;

const PLineChartPainter::Colors kChart{QColor(0xE2, 0xE8, 0xF0), QColor(0x94, 0xA3, 0xB8),
                                       QColor(0x64, 0x74, 0x8B), QColor(0xFF, 0x00, 0x00),
                                       QColor(0x00, 0x00, 0xFF)};

QImage paintChart(const std::vector<PLineChartData>& data, QSize size = QSize(442, 242)) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    PLineChartPainter::paintChart(&painter, size, data, kChart);
    return image;
}

// Antialiased lines fall between pixel rows: look at the pixel and its neighbours.
template <typename Pred>
bool near(const QImage& image, int x, int y, Pred pred) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (pred(image.pixel(x + dx, y + dy)))
                return true;
        }
    }
    return false;
}

// At least half-way from white to the colour.
auto halfTowards(const QColor& color) {
    return [color](QRgb p) {
        const auto half = [](int channel, int target) {
            return std::abs(channel - target) <= (255 - target) / 2 + 1;
        };
        return p != qRgb(255, 255, 255) && half(qRed(p), color.red()) &&
               half(qGreen(p), color.green()) && half(qBlue(p), color.blue());
    };
}

bool reddish(QRgb p) {
    return qRed(p) > 200 && qGreen(p) < 150 && qBlue(p) < 150;
}
bool bluish(QRgb p) {
    return qBlue(p) > 200 && qRed(p) < 100 && qGreen(p) < 100;
}

// The plot area of 442 × 242 is (34, 8)–(434, 208).
TEST(PLineChartPainting, GridAndBaselineWithoutPoints) {
    const QImage image = paintChart({});
    // The grid line at the top of the plot, the baseline at its bottom in the axis colour.
    EXPECT_TRUE(near(image, 200, 8, halfTowards(kChart.grid)));
    EXPECT_TRUE(near(image, 200, 108, halfTowards(kChart.grid)));
    EXPECT_TRUE(near(image, 200, 208, halfTowards(kChart.axis)));
    EXPECT_FALSE(near(image, 200, 108, halfTowards(kChart.axis)));
    // Nothing drawn inside the plot between the lines.
    EXPECT_EQ(image.pixel(200, 60), qRgb(255, 255, 255));
}

TEST(PLineChartPainting, OnePointIsARingedDotWithoutArea) {
    const QImage image = paintChart({{"01", 4}});
    // The point sits at x 234 and y 208 − 4 × 200 / 5 = 48.
    EXPECT_TRUE(bluish(image.pixel(234, 48)));
    EXPECT_TRUE(reddish(image.pixel(234 + 4, 48)));
    // No area below it.
    EXPECT_EQ(image.pixel(234, 150), qRgb(255, 255, 255));
}

TEST(PLineChartPainting, TwoPointsDrawCurveAreaAndDots) {
    const QImage image = paintChart({{"01", 8}, {"02", 0}});
    // Points at (134, 8) and (334, 208); the area under the curve is tinted.
    EXPECT_TRUE(bluish(image.pixel(134, 8)));
    const QRgb area = image.pixel(140, 150);
    EXPECT_LT(qGreen(area), 255);
    EXPECT_GT(qGreen(area), 200);
    // The curve leaves the first point level (control point to its right, same height).
    EXPECT_TRUE(near(image, 150, 8, reddish));
    // Outside the points' span, no area.
    EXPECT_EQ(image.pixel(100, 150), qRgb(255, 255, 255));
}

TEST(PLineChartPainting, AllZeroValuesLieOnTheBaseline) {
    const QImage image = paintChart({{"01", 0}, {"02", 0}, {"03", 0}});
    // The curve runs along the bottom of the plot between the points.
    EXPECT_TRUE(near(image, 200, 208, reddish));
    EXPECT_EQ(image.pixel(200, 150), qRgb(255, 255, 255));
}

QImage paintRing(double progress, double size = 100) {
    QImage image(QSize(size, size), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    PProgressRingPainter::Params params;
    params.progress = progress;
    params.strokeWidth = 9;
    params.track = QColor(0xDD, 0xDD, 0xDD);
    params.primary = QColor(0x00, 0x80, 0x00);
    params.gradientEnd = QColor(0x00, 0x80, 0x00);
    params.shadow = QColor(0, 0, 0, 0);
    PProgressRingPainter::paintRing(&painter, QSizeF(size, size), params);
    return image;
}

bool greenish(QRgb p) {
    return qGreen(p) > 100 && qRed(p) < 60 && qBlue(p) < 60;
}

TEST(PProgressRingPainting, ArcGrowsClockwiseFromTheTop) {
    // Radius d = 50 − 4.5 − 4 = 41.5 around (50, 50).
    const QImage zero = paintRing(0);
    EXPECT_EQ(QColor(zero.pixel(50, 9)).rgb(), QColor(0xDD, 0xDD, 0xDD).rgb());  // track only
    EXPECT_FALSE(greenish(zero.pixel(91, 50)));

    const QImage quarter = paintRing(0.3);
    EXPECT_TRUE(greenish(quarter.pixel(91, 50)));   // 3 o'clock is inside a 108° sweep
    EXPECT_FALSE(greenish(quarter.pixel(9, 50)));   // 9 o'clock is not
    EXPECT_FALSE(greenish(quarter.pixel(50, 91)));  // nor 6 o'clock

    const QImage full = paintRing(1.0);
    for (const QPoint& p : {QPoint(91, 50), QPoint(50, 91), QPoint(9, 50)})
        EXPECT_TRUE(greenish(full.pixel(p))) << p.x() << "," << p.y();
}

TEST(PProgressRingPainting, KnobIsWhiteAtTheArcsEnd) {
    const QImage half = paintRing(0.5);
    // The arc ends at 6 o'clock: (50, 91.5).
    const QRgb knob = half.pixel(50, 91);
    EXPECT_GT(qRed(knob), 240);
    EXPECT_GT(qBlue(knob), 240);
}

TEST(PProgressRingPainting, BlurSpreadsAndKeepsPremultipliedPixelsValid) {
    QImage image(QSize(21, 21), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setPixel(10, 10, qRgba(255, 0, 0, 255));
    PProgressRingPainter::blur(image, 2);
    EXPECT_GT(qAlpha(image.pixel(13, 10)), 0);
    EXPECT_LT(qAlpha(image.pixel(10, 10)), 255);
    for (int y = 0; y < 21; ++y) {
        for (int x = 0; x < 21; ++x) {
            const QRgb p = image.pixel(x, y);
            ASSERT_LE(qRed(p), qAlpha(p));
        }
    }
}

}  // namespace
