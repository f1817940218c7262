// Draws the three pictures of the home's practice cards into the folder given as the argument:
// the glyph alone on a transparent ground, so that the card's tile behind it can follow the
// theme (a pale tint in light mode, a dark one in dark mode).
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <cstdio>
#include <functional>

namespace {

constexpr int kSide = 200;

void outline(QPainter& p, const QRectF& outer, double stroke, const QColor& colour) {
    p.setPen(QPen(colour, stroke, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRect(outer.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2));
    p.setPen(Qt::NoPen);
}

void floatingPlayback(QPainter& p) {
    const QColor pink(0xDB2777);
    outline(p, QRectF(50, 50, 100, 100), 8, pink);
    p.setBrush(pink);
    p.drawRect(QRectF(85, 80, 12, 40));
    p.drawRect(QRectF(105, 80, 12, 40));
}

void articleListening(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3B82F6));
    p.drawRect(QRectF(55, 35, 90, 14));
    p.setBrush(QColor(0x1D4ED8));
    p.drawRect(QRectF(40, 60, 30, 80));
    p.drawRect(QRectF(130, 60, 30, 80));
    p.setBrush(QColor(0x93C5FD));
    p.drawRect(QRectF(85, 80, 30, 40));
}

void wordSentenceDictation(QPainter& p) {
    outline(p, QRectF(30, 40, 140, 120), 6, QColor(0xEA580C));
    p.setBrush(QColor(0xEA580C));
    p.drawRect(QRectF(55, 75, 90, 10));
    p.setBrush(QColor(0xFB923C));
    p.drawRect(QRectF(55, 100, 70, 10));
    p.setBrush(QColor(0xFDBA74));
    p.drawRect(QRectF(55, 125, 50, 10));
}

bool draw(const QDir& folder, const char* name, const std::function<void(QPainter&)>& paint) {
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    p.end();
    const QString path = folder.filePath(QString::fromLatin1(name) + QStringLiteral(".webp"));
    // Lossless keeps the ground clear and the edges clean.
    if (!image.save(path, "WEBP", 100)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: draw_practice_zone_pictures <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const bool written = draw(folder, "floating_playback", floatingPlayback) &&
                         draw(folder, "article_listening", articleListening) &&
                         draw(folder, "word_sentence_dictation", wordSentenceDictation);
    return written ? 0 : 1;
}
