// Draws section_cover_NN.webp (01 … 10 and 14 … 29; there are no 11, 12, 13) into the folder
// given as the argument: a two-colour ground with soft circles and a stack of word cards.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <array>
#include <cstdio>

namespace {

// Writes one cover for each number in kNumbers, painted by drawCover and saved under that number.
// The position in the list sets the hue, while the number itself seeds the random circles and the
// place of the cards, so a repeated run draws the same layout. The first failed save ends the run
// with 1.
constexpr int kWidth = 720;
constexpr int kHeight = 300;
// The length must match the 26 that drawCover divides the colour circle by.
constexpr std::array<int, 26> kNumbers = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 14, 15, 16,
                                          17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};

void drawCover(QPainter& p, int row, int number) {
    QRandomGenerator random(static_cast<quint32>(number * 104729));
    // Multiplying before dividing keeps the steps even: row 12 gives 4320 / 26 = 166, plus 200 is
    // 366, which wraps to hue 6.
    const int hue = (row * 360 / 26 + 200) % 360;
    QLinearGradient ground(0, 0, kWidth, kHeight);
    ground.setColorAt(0, QColor::fromHsv(hue, 110, 250));
    ground.setColorAt(1, QColor::fromHsv((hue + 35) % 360, 170, 215));
    p.fillRect(0, 0, kWidth, kHeight, ground);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        // An extra random draw here would shift all later ones, the place of the cards included.
        const double radius = 50 + random.bounded(120);
        const QPointF centre(random.bounded(kWidth), random.bounded(kHeight));
        QRadialGradient glow(centre, radius);
        glow.setColorAt(0, QColor(255, 255, 255, 80));
        glow.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(glow);
        p.drawEllipse(centre, radius, radius);
    }
    // A fanned stack of word cards.
    const QPointF centre(kWidth * (0.35 + random.bounded(30) / 100.0), kHeight * 0.55);
    // The cards turn by -12, 0 and 12 degrees with alpha 150, 185 and 220, so the top one is the
    // most solid.
    for (int card = 0; card < 3; ++card) {
        p.save();
        p.translate(centre);
        p.rotate(-12 + card * 12);
        p.setBrush(QColor(255, 255, 255, 150 + card * 35));
        p.drawRoundedRect(QRectF(-90, -60, 180, 120), 14, 14);
        p.setBrush(QColor::fromHsv(hue, 140, 200, 140));
        for (int line = 0; line < 3; ++line) {
            // The bars get shorter downwards: 128, 98, then 68 wide.
            p.drawRoundedRect(QRectF(-64, -34 + line * 26, 128 - line * 30, 10), 5, 5);
        }
        p.restore();
    }
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: draw_section_covers <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (size_t row = 0; row < kNumbers.size(); ++row) {
        // The image starts with undefined pixels; drawCover's opaque ground covers them all.
        QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        drawCover(painter, static_cast<int>(row), kNumbers[row]);
        painter.end();
        // Pads to two digits in base 10, so 1 becomes 01.
        const QString name = QStringLiteral("section_cover_%1.webp").arg(kNumbers[row], 2, 10, QLatin1Char('0'));
        if (!image.save(folder.filePath(name), "WEBP", 80)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
