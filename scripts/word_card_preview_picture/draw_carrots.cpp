// Draws the notification page's preview picture: three carrots on a soft background.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// Paints a vertical gradient, a flat ellipse as the ground and three carrots, then saves them as
// one WebP file at the path given as the argument. drawCarrot works in its own turned frame and
// restores the painter, so the calls in main do not affect each other's position.
constexpr int kWidth = 480;
constexpr int kHeight = 360;

// One carrot hanging from its top, tilted by `tilt` degrees, with three leaves above it.
void drawCarrot(QPainter& p, QPointF top, double length, double width, double tilt) {
    p.save();
    // From here the origin is the carrot's top: leaves grow into negative y, the root into
    // positive y. A positive tilt swings the tip to the left.
    p.translate(top);
    p.rotate(tilt);

    const QColor leaf(0x4C, 0xAF, 0x50);
    p.setPen(Qt::NoPen);
    for (const double turn : {-28.0, 0.0, 28.0}) {
        p.save();
        p.rotate(turn);
        QPainterPath blade;
        blade.moveTo(0, 0);
        blade.cubicTo(-width * 0.35, -length * 0.25, -width * 0.15, -length * 0.45, 0,
                      -length * 0.5);
        blade.cubicTo(width * 0.15, -length * 0.45, width * 0.35, -length * 0.25, 0, 0);
        // A factor of 100 keeps the colour, so just the two side leaves get darker.
        p.setBrush(leaf.darker(turn == 0 ? 100 : 115));
        p.drawPath(blade);
        p.restore();
    }

    QPainterPath body;
    body.moveTo(-width / 2, 0);
    body.cubicTo(-width / 2, length * 0.35, -width * 0.12, length * 0.85, 0, length);
    body.cubicTo(width * 0.12, length * 0.85, width / 2, length * 0.35, width / 2, 0);
    body.closeSubpath();
    QLinearGradient shade(-width / 2, 0, width / 2, 0);
    shade.setColorAt(0, QColor(0xFF, 0x9A, 0x3C));
    shade.setColorAt(1, QColor(0xE8, 0x6A, 0x10));
    p.setBrush(shade);
    p.drawPath(body);

    QPen groove(QColor(0xC8, 0x55, 0x0A), 3, Qt::SolidLine, Qt::RoundCap);
    p.setPen(groove);
    for (const double at : {0.22, 0.42, 0.62}) {
        // Grooves shrink towards the tip: for width 64, half is about 17.5 at 0.22 and 8.5 at
        // 0.62.
        const double half = width / 2 * (1 - at) * 0.7;
        p.drawLine(QPointF(-half, length * at), QPointF(half * 0.2, length * at + 6));
    }
    p.restore();
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: draw_carrots <out.webp>\n");
        return 2;
    }
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, QColor(0xFF, 0xF7, 0xED));
    sky.setColorAt(1, QColor(0xFE, 0xE7, 0xC8));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF5, 0xD0, 0xA0));
    p.drawEllipse(QPointF(kWidth / 2.0, kHeight - 40), 190, 34);

    drawCarrot(p, QPointF(185, 120), 190, 64, 16);
    drawCarrot(p, QPointF(300, 118), 190, 66, -16);
    // Drawn last so that it lies over the two tilted carrots.
    drawCarrot(p, QPointF(242, 105), 215, 76, 0);
    p.end();
    // A failed save shows up in the exit code alone.
    return image.save(QString::fromLocal8Bit(argv[1]), "WEBP", 85) ? 0 : 1;
}
