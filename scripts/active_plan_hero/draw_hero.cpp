// Draws active_plan_hero_background.png into the folder given as the argument: a deep blue
// ground with soft light discs, a few open-book arcs and sparkles; no text. The card lays a
// translucent blue gradient over it, so the picture only gives texture and light.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: draw_hero <folder>\n");
        return 2;
    }
    constexpr int w = 1600;
    constexpr int h = 560;
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient ground(0, 0, w, h);
    ground.setColorAt(0, QColor(0xFF6F7FF0));
    ground.setColorAt(0.55, QColor(0xFF5563E6));
    ground.setColorAt(1, QColor(0xFF3A47C9));
    p.fillRect(image.rect(), ground);

    const auto disc = [&](QPointF centre, qreal radius, QColor colour) {
        QRadialGradient light(centre, radius);
        light.setColorAt(0, colour);
        colour.setAlpha(0);
        light.setColorAt(1, colour);
        p.setPen(Qt::NoPen);
        p.setBrush(light);
        p.drawEllipse(centre, radius, radius);
    };
    disc({w * 0.86, h * 0.18}, 420, QColor(255, 255, 255, 70));
    disc({w * 0.12, h * 1.05}, 360, QColor(170, 190, 255, 80));
    disc({w * 0.55, h * 0.5}, 260, QColor(140, 120, 255, 50));

    // Open-book arcs on the right.
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 6; ++i) {
        QPen pen(QColor(255, 255, 255, 60 - i * 7), 6 - i * 0.6);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        const qreal x = w * 0.70 + i * 34;
        const qreal y = h * 0.62 - i * 16;
        QPainterPath page;
        page.moveTo(x, y);
        page.cubicTo(x + 70, y - 50, x + 150, y - 50, x + 220, y);
        page.moveTo(x + 220, y);
        page.cubicTo(x + 290, y - 50, x + 370, y - 50, x + 440, y);
        p.drawPath(page);
    }

    // Sparkles, the same every run.
    QRandomGenerator random(20261220);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 40; ++i) {
        const qreal x = random.bounded(w);
        const qreal y = random.bounded(h);
        const qreal r = 1.5 + random.bounded(3.5);
        p.setBrush(QColor(255, 255, 255, 60 + random.bounded(120)));
        p.drawEllipse(QPointF(x, y), r, r);
    }
    p.end();

    const QString path = QDir(QString::fromLocal8Bit(argv[1]))
                             .filePath(QStringLiteral("active_plan_hero_background.png"));
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}
