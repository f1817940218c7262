// Draws book-cover-01.webp ... book-cover-26.webp into the folder given as the argument.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <array>
#include <cstdio>

namespace {

// Renders 26 numbered covers one at a time and saves each as WebP before starting the next. The
// number alone decides a cover: it picks the palette, seeds the random generator and sets how many
// spines stand on the right and where they begin. Layers are painted back to front, from gradient,
// glows and wave to spines, open book and sparkles, so moving a block changes what covers what.
// The wave's height also places the spines.
constexpr int kWidth = 912;
constexpr int kHeight = 400;

// Colours are 0xAARRGGBB. from and to are the ends of the background gradient; to also serves as
// the darker ink for spine bands and page lines, and accent colours every second spine and the
// sparkles.
struct Palette {
    QRgb from;
    QRgb to;
    QRgb accent;
};

// Hues walk the colour wheel; pictures 17 (illustrated), 20 (listening), 21 (everyday) and 23
// (review) keep the tones their books are known by.
const std::array<Palette, 26> kPalettes{{
    {0xFF8E7BFF, 0xFF5B6CFF, 0xFFFFD36E}, {0xFF61D8A8, 0xFF1FA67F, 0xFFFFF3B0},
    {0xFFFF829B, 0xFFE04A70, 0xFFFFE2A8}, {0xFF78ADFF, 0xFF3F6FE8, 0xFFBDF2FF},
    {0xFFFFB867, 0xFFEE7F2C, 0xFFFFF0C2}, {0xFF5FD3E6, 0xFF1B8FB8, 0xFFE4FFF9},
    {0xFFB58CFF, 0xFF7A4FE0, 0xFFFFC9E6}, {0xFFA3D977, 0xFF5C9E2E, 0xFFFFF6B8},
    {0xFFFF9A8A, 0xFFD9534A, 0xFFFFE9C9}, {0xFF7FC8FF, 0xFF2E7BD1, 0xFFFFE08A},
    {0xFFF7A6D8, 0xFFC8549C, 0xFFFFF0F8}, {0xFF8FE3C8, 0xFF2FA58C, 0xFFDAF7FF},
    {0xFFFFCF6E, 0xFFE09A1F, 0xFFFFF8E0}, {0xFF9CA9FF, 0xFF4E5BD9, 0xFFB6FFE8},
    {0xFFFF8FB1, 0xFFE8507D, 0xFFFFE7B3}, {0xFF6ED3FF, 0xFF2A8FD6, 0xFFFFF2A0},
    {0xFFFFB27A, 0xFFF0683C, 0xFFFFF1D6}, {0xFF9EE08E, 0xFF3F9E4A, 0xFFFFF7C4},
    {0xFFC49BFF, 0xFF8251E8, 0xFFFFE0F0}, {0xFF5CC9C2, 0xFF1F8D8F, 0xFFFFF0B8},
    {0xFF7EB6FF, 0xFF4A7BF7, 0xFFFFFFFF}, {0xFFFFA3A3, 0xFFE25D6E, 0xFFFFF4D6},
    {0xFF9B8CFF, 0xFF6A5AE0, 0xFFFFE38F}, {0xFF86D9F0, 0xFF3393C9, 0xFFFFF1F1},
    {0xFFFFC48A, 0xFFE3843C, 0xFFDDF5FF}, {0xFFB3E58C, 0xFF67A83C, 0xFFFFE9F5},
}};

// Replaces the alpha stored in the palette entry, which is 0xFF there, and keeps its red, green
// and blue.
QColor withAlpha(QRgb rgb, int alpha) {
    QColor colour = QColor::fromRgba(rgb);
    colour.setAlpha(alpha);
    return colour;
}

// number must be 1 to 26, since it indexes kPalettes without a bounds check. The painter needs a
// canvas of kWidth by kHeight.
void drawCover(QPainter& p, int number) {
    const Palette& palette = kPalettes[number - 1];
    // A fixed seed gives a cover the same run of values each time. All later blocks draw from this
    // one generator, so adding, removing or moving a bounded call changes everything random after
    // it.
    QRandomGenerator random(static_cast<quint32>(number * 7919));

    QLinearGradient ground(0, 0, kWidth, kHeight);
    ground.setColorAt(0, QColor::fromRgba(palette.from));
    ground.setColorAt(1, QColor::fromRgba(palette.to));
    p.fillRect(0, 0, kWidth, kHeight, ground);

    // Soft light circles.
    for (int i = 0; i < 5; ++i) {
        // bounded excludes its limit, so the radius is 60 to 219. Centres lie anywhere on the
        // canvas and the circles may be cut off by its edge.
        const double radius = 60 + random.bounded(160);
        const QPointF centre(random.bounded(kWidth), random.bounded(kHeight));
        QRadialGradient glow(centre, radius);
        glow.setColorAt(0, QColor(255, 255, 255, 70));
        glow.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(centre, radius, radius);
    }

    // A wave across the lower part.
    QPainterPath wave;
    // Gives 0.62 to 0.73 of the height, so base is 248 to 292. Dividing by 100.0 rather than 100
    // keeps the fraction.
    const double base = kHeight * (0.62 + random.bounded(12) / 100.0);
    wave.moveTo(0, base);
    wave.cubicTo(kWidth * 0.3, base - 70, kWidth * 0.6, base + 60, kWidth, base - 30);
    wave.lineTo(kWidth, kHeight);
    wave.lineTo(0, kHeight);
    wave.closeSubpath();
    // No outline appears because the pen is still Qt::NoPen from the circles.
    p.setBrush(QColor(255, 255, 255, 38));
    p.drawPath(wave);

    // A row of book spines standing on the wave, on the right.
    const int spines = 4 + number % 4;
    double x = kWidth * 0.56 + (number % 3) * 20;
    for (int i = 0; i < spines; ++i) {
        const double width = 30 + random.bounded(22);
        const double height = 120 + random.bounded(110);
        // The bottom is at base + 12 whatever the height, so the spines share one floor. The
        // tallest, 229, on the highest base, 248, still has its top at 31.
        const QRectF spine(x, base - height + 12, width, height);
        const int alpha = 150 + random.bounded(90);
        p.setBrush(i % 2 == 0 ? QColor(255, 255, 255, alpha) : withAlpha(palette.accent, alpha));
        p.drawRoundedRect(spine, 6, 6);
        p.setBrush(withAlpha(palette.to, 120));
        p.drawRect(QRectF(spine.left() + 6, spine.top() + 18, spine.width() - 12, 6));
        p.drawRect(QRectF(spine.left() + 6, spine.bottom() - 30, spine.width() - 12, 4));
        x += width + 6;
    }

    // An open book on the left, drawn as two pages.
    const QPointF spineTop(kWidth * 0.24, kHeight * 0.34);
    const double pageWidth = 120;
    const double pageHeight = 150;
    // side mirrors the x offsets: -1 draws the left page and 1 the right, both sharing the edge
    // below spineTop. The book reaches x = 338.88 at most, clear of the spines.
    for (int side : {-1, 1}) {
        QPainterPath page;
        page.moveTo(spineTop);
        page.quadTo(spineTop + QPointF(side * pageWidth * 0.5, -24),
                    spineTop + QPointF(side * pageWidth, -6));
        page.lineTo(spineTop + QPointF(side * pageWidth, pageHeight - 6));
        page.quadTo(spineTop + QPointF(side * pageWidth * 0.5, pageHeight - 24),
                    spineTop + QPointF(0, pageHeight));
        page.closeSubpath();
        p.setBrush(QColor(255, 255, 255, 225));
        p.drawPath(page);
        p.setPen(QPen(withAlpha(palette.to, 110), 4, Qt::SolidLine, Qt::RoundCap));
        for (int line = 0; line < 4; ++line) {
            const double y = spineTop.y() + 22 + line * 26;
            // Each line starts 18 from the fold and stops 18 before the outer edge, rising by 4 to
            // follow the page, whose outer corners sit 6 higher than the fold.
            p.drawLine(QPointF(spineTop.x() + side * 18, y),
                       QPointF(spineTop.x() + side * (pageWidth - 18), y - 4));
        }
        // Without this the second page and the sparkles would be outlined with the line pen.
        p.setPen(Qt::NoPen);
    }

    // Sparkles.
    p.setBrush(withAlpha(palette.accent, 230));
    for (int i = 0; i < 7; ++i) {
        // Keeps sparkle centres in the upper part, y from 0 to 219.
        const QPointF at(random.bounded(kWidth), random.bounded(static_cast<int>(kHeight * 0.55)));
        const double r = 4 + random.bounded(7);
        QPainterPath star;
        star.moveTo(at + QPointF(0, -2.6 * r));
        // Using the centre as control point pulls each side inwards, which makes a four-pointed
        // star. With r from 4 to 10, its points reach 10.4 to 26 out.
        star.quadTo(at, at + QPointF(2.6 * r, 0));
        star.quadTo(at, at + QPointF(0, 2.6 * r));
        star.quadTo(at, at + QPointF(-2.6 * r, 0));
        star.quadTo(at, at + QPointF(0, -2.6 * r));
        p.drawPath(star);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: draw_covers <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // The upper limit has to match the size of kPalettes.
    for (int number = 1; number <= 26; ++number) {
        QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        drawCover(painter, number);
        // Finishes painting before the image is read for conversion.
        painter.end();
        // Pads to two digits, so 7 becomes book-cover-07.webp.
        const QString name = QStringLiteral("book-cover-%1.webp").arg(number, 2, 10, QLatin1Char('0'));
        // The first failure ends the run, and covers already saved stay in the folder, which must
        // exist beforehand.
        if (!image.convertToFormat(QImage::Format_RGB32).save(folder.filePath(name), "WEBP", 82)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(name));
            return 1;
        }
    }
    std::printf("wrote 26 covers to %s\n", qPrintable(folder.path()));
    return 0;
}
