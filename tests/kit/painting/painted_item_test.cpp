#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <ostream>

#include "p_painted_item.h"
#include "qml_test_helpers.h"

namespace {

// A rounded box with a gradient, an antialiased curve and text: edges that any change in the
// painter's hints, scale or the node's filtering would move.
void paintSample(QPainter* painter, const QSizeF& size, int look) {
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, QColor(30, 120, 200, 230));
    gradient.setColorAt(1, QColor(200, 40, 90, 160 + look * 20));
    painter->setPen(QPen(QColor(20, 20, 20, 200), 1.5));
    painter->setBrush(gradient);
    painter->drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 9.3, 9.3);
    QPainterPath curve(QPointF(0, size.height() * 0.7));
    curve.cubicTo(size.width() * 0.3, 0, size.width() * 0.6, size.height(), size.width(),
                  size.height() * 0.2 * look);
    painter->strokePath(curve, QPen(Qt::white, 2.2));
    painter->drawText(QRectF(QPointF(), size), Qt::AlignCenter, QStringLiteral("Ag 字"));
}

class Reference : public QQuickPaintedItem {
public:
    void paint(QPainter* painter) override { paintSample(painter, size(), look); }
    int look = 0;
};

class Subject : public tessera::PPaintedItem {
public:
    void paint(QPainter* painter) override { paintSample(painter, size(), look); }
    int look = 0;

protected:
    QByteArray lookKey() const override { return QByteArray::number(look); }
};

struct Case {
    const char* name;
    QPointF position;
    QSizeF size;
    bool antialiasing;
    bool smooth;
    double opacity;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class PaintedItemPixels : public ::testing::TestWithParam<Case> {};

// Two items of one kind side by side, the second 190 to the right of the first.
template <typename ItemT>
struct Shown {
    explicit Shown(const Case& c) {
        window.resize(400, 200);
        window.setColor(QColor(250, 248, 240));
        for (int i = 0; i < 2; ++i) {
            ItemT& item = items[i];
            item.setParentItem(window.contentItem());
            item.setPosition(c.position + QPointF(190 * i, 0));
            item.setSize(c.size);
            item.setAntialiasing(c.antialiasing);
            item.setSmooth(c.smooth);
            item.setOpacity(c.opacity);
        }
        window.show();
        corvanta::testing::waitForFrame(window);
    }
    void resize(const QSizeF& size) {
        for (ItemT& item : items) {
            item.setSize(size);
        }
    }
    void setSecondLook(int look) {
        items[1].look = look;
        items[1].update();
    }
    QImage grab() {
        corvanta::testing::waitForFrame(window);
        return window.grabWindow();
    }
    QQuickWindow window;
    ItemT items[2];
};

// GIVEN the same painting in Qt's painted item and in the kit's (which shares the image of equal
// looks), at whole and fractional positions and sizes, with and without smoothing, WHEN shown,
// resized, then one of two repainted in another look, THEN the windows' pixels are the same each
// time.
TEST_P(PaintedItemPixels, matchQtsPaintedItem) {
    const Case c = GetParam();
    Shown<Reference> reference(c);
    Shown<Subject> subject(c);
    const QImage first = reference.grab();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(subject.grab(), first);

    reference.resize(c.size + QSizeF(17.4, 9.6));
    subject.resize(c.size + QSizeF(17.4, 9.6));
    const QImage resized = reference.grab();
    EXPECT_NE(resized, first);
    EXPECT_EQ(subject.grab(), resized);

    reference.setSecondLook(1);
    subject.setSecondLook(1);
    const QImage repainted = reference.grab();
    EXPECT_NE(repainted, resized);
    EXPECT_EQ(subject.grab(), repainted);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, PaintedItemPixels,
    ::testing::Values(
        Case{"whole", {10, 12}, {120, 80}, true, true, 1.0},
        Case{"fractional", {10.4, 12.7}, {120.6, 80.3}, true, true, 1.0},
        Case{"halvesUnantialiasedTranslucent", {7.5, 3.25}, {99.5, 61.5}, false, true, 0.6},
        Case{"nearestFiltering", {7.3, 3.8}, {99.2, 61.7}, true, false, 1.0},
        Case{"narrowerThanHalfAPoint", {0, 0}, {0.4, 30}, true, true, 1.0}),
    [](const auto& info) { return std::string(info.param.name); });

struct StripCase {
    const char* name;
    QPointF position;
    double stripWidth;
};

void PrintTo(const StripCase& c, std::ostream* out) {
    *out << c.name;
}

class PaintedItemStrip : public ::testing::TestWithParam<StripCase> {};

// A wide item in a parent that clips it to a strip at its left, as a chart's fixed axis is.
struct Strip {
    Strip(const StripCase& c, double drawnWidth) {
        window.resize(300, 120);
        window.setColor(QColor(250, 248, 240));
        clip.setParentItem(window.contentItem());
        clip.setPosition(c.position);
        clip.setSize(QSizeF(c.stripWidth, 100));
        clip.setClip(true);
        item.setParentItem(&clip);
        item.setSize(QSizeF(260.6, 90.2));
        item.setAntialiasing(true);
        item.setDrawnWidth(drawnWidth);
        window.show();
        corvanta::testing::waitForFrame(window);
    }
    QImage grab() {
        corvanta::testing::waitForFrame(window);
        return window.grabWindow();
    }
    QQuickWindow window;
    QQuickItem clip;
    Subject item;
};

// GIVEN a wide painted item clipped to a strip WHEN it paints only the strip's width, and then a
// wider one THEN the window shows the same pixels as with the item painted whole.
TEST_P(PaintedItemStrip, showsWhatTheWholeItemShows) {
    const StripCase c = GetParam();
    Strip whole(c, -1);
    Strip part(c, c.stripWidth);
    const QImage expected = whole.grab();
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(part.grab(), expected);

    whole.clip.setWidth(c.stripWidth + 40);
    part.clip.setWidth(c.stripWidth + 40);
    part.item.setDrawnWidth(c.stripWidth + 40);
    const QImage wider = whole.grab();
    EXPECT_NE(wider, expected);
    EXPECT_EQ(part.grab(), wider);
}

INSTANTIATE_TEST_SUITE_P(
    Strips, PaintedItemStrip,
    ::testing::Values(StripCase{"whole", {10, 10}, 36}, StripCase{"fractional", {10.4, 9.7}, 36.6},
                      StripCase{"nearlyTheWholeItem", {0, 0}, 250}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
