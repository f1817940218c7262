/*
 * Compares the outline of an arrowed popup segment by segment, then checks scaling and painting.
 * Small helpers build the expected segments, so an outline reads as one list in drawing order. The
 * arrow of 20 x 10 and the radius of 14 are set nowhere here: they are the shape's defaults, and
 * changing one fails the outline and scale tests.
 */
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "app_anchored_popup_shape.h"

namespace {

using namespace tessera;
using Op = PopupPathSegment::Op;

PopupPathSegment mv(double x, double y) {
    return {Op::Move, {x, y}, {}};
}
PopupPathSegment ln(double x, double y) {
    return {Op::Line, {x, y}, {}};
}
// Takes the control point first, as QPainterPath::quadTo does, while the segment stores the end
// point first.
PopupPathSegment qd(double cx, double cy, double x, double y) {
    return {Op::Quad, {x, y}, {cx, cy}};
}
PopupPathSegment cl() {
    return {Op::Close, {}, {}};
}

TEST(AppAnchoredPopupShape, OutlinePointsPerDirection) {
    // A 100 x 60 rectangle, tip at 40, arrow 20 x 10, radius 14.
    const QRectF rect(0, 0, 100, 60);
    struct Case {
        AppAnchoredPopupDirection::Value direction;
        double arrowPosition;
        std::vector<PopupPathSegment> expected;
    };
    // The arrow's height is taken out of the rectangle: for Up the body starts at y = 10, and the
    // tip at x = 40 has its base from 30 to 50. For Left the position runs down the side, so 30
    // gives a base from y = 20 to 40.
    const Case cases[] = {
        {AppAnchoredPopupDirection::Up,
         40,
         {mv(14, 10), ln(30, 10), ln(40, 0), ln(50, 10), ln(86, 10), qd(100, 10, 100, 24),
          ln(100, 46), qd(100, 60, 86, 60), ln(14, 60), qd(0, 60, 0, 46), ln(0, 24),
          qd(0, 10, 14, 10), cl()}},
        {AppAnchoredPopupDirection::Down,
         40,
         {mv(14, 0), ln(86, 0), qd(100, 0, 100, 14), ln(100, 36), qd(100, 50, 86, 50), ln(50, 50),
          ln(40, 60), ln(30, 50), ln(14, 50), qd(0, 50, 0, 36), ln(0, 14), qd(0, 0, 14, 0), cl()}},
        {AppAnchoredPopupDirection::Left,
         30,
         {mv(24, 0), ln(86, 0), qd(100, 0, 100, 14), ln(100, 46), qd(100, 60, 86, 60), ln(24, 60),
          qd(10, 60, 10, 46), ln(10, 40), ln(0, 30), ln(10, 20), ln(10, 14), qd(10, 0, 24, 0),
          cl()}},
    };
    for (const Case& c : cases) {
        AppAnchoredPopupShape shape;
        shape.direction = c.direction;
        shape.arrowPosition = c.arrowPosition;
        EXPECT_EQ(shape.outline(rect), c.expected) << c.direction;
    }
}

TEST(AppAnchoredPopupShape, ScaleKeepsDirectionAndInnerPathIsOuter) {
    AppAnchoredPopupShape shape;
    shape.direction = AppAnchoredPopupDirection::Down;
    shape.arrowPosition = 40;
    shape.borderWidth = 1;
    const AppAnchoredPopupShape half = shape.scale(0.5);
    EXPECT_EQ(half.direction, AppAnchoredPopupDirection::Down);
    EXPECT_DOUBLE_EQ(half.arrowPosition, 20);
    EXPECT_DOUBLE_EQ(half.arrowWidth, 10);
    EXPECT_DOUBLE_EQ(half.arrowHeight, 5);
    EXPECT_DOUBLE_EQ(half.radius, 7);
    // The margins are the halved border alone; the arrow's height adds nothing to them.
    EXPECT_EQ(half.dimensions(), QMarginsF(0.5, 0.5, 0.5, 0.5));
    const QRectF rect(0, 0, 100, 60);
    EXPECT_EQ(shape.innerPath(rect), shape.outerPath(rect));
}

TEST(AppAnchoredPopupShape, PaintStrokesOnlyWithABorder) {
    const QRectF rect(0, 0, 100, 60);
    // Zero needs its own case because a QPen of width 0 still draws a one-pixel line in Qt.
    for (double width : {0.0, 2.0}) {
        QImage image(100, 60, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        AppAnchoredPopupShape shape;
        shape.arrowPosition = 40;
        shape.borderWidth = width;
        shape.borderColor = Qt::red;
        {
            // The inner scope ends the painter before the pixel is read.
            QPainter painter(&image);
            shape.paint(&painter, rect);
        }
        // The left edge of the body runs along x = 0 between the corners.
        EXPECT_EQ(qAlpha(image.pixel(0, 35)) > 0, width > 0) << width;
    }
}

}  // namespace
