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

}  // namespace
