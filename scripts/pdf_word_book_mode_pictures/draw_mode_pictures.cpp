// Draws listen_table.webp (a dictation sheet) and word_card.webp (a page of word cards) into
// the folder given as the argument: paper on a soft ground, no text, the layouts' own colours.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// Paints two 640 by 400 images in memory and then saves both as WebP. Each picture is built in the
// same order: a gradient over the whole canvas, a tilted sheet with its shadow, a coloured
// heading, then its own grid or cards. The sheet rectangle is handed around unrotated, and
// everything on the paper is placed relative to it under a second, matching rotation.
constexpr int kWidth = 640;
constexpr int kHeight = 400;

// Has to come first and with no rotation set: a QImage created from a size holds undefined pixels,
// and this opaque fill gives each of them a value.
void ground(QPainter& p, QColor from, QColor to) {
    QLinearGradient gradient(0, 0, kWidth, kHeight);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    p.fillRect(QRect(0, 0, kWidth, kHeight), gradient);
}

// Turns the sheet about its own centre, (320, 200), by moving that point to the origin, rotating
// and moving back. The restore undoes the turn, so the caller must repeat it with the same angle
// or the contents will not line up with the paper.
QRectF paper(QPainter& p, qreal tilt) {
    const QRectF sheet(170, 28, 300, 344);
    p.save();
    p.translate(sheet.center());
    p.rotate(tilt);
    p.translate(-sheet.center());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 52, 100, 40));
    // The shadow goes down before the white sheet, so only its offset edge stays visible.
    p.drawRoundedRect(sheet.translated(6, 10), 10, 10);
    p.setBrush(Qt::white);
    p.drawRoundedRect(sheet, 10, 10);
    p.restore();
    return sheet;
}

// A corner radius of half the height gives round ends, and a 4 by 4 rectangle becomes a dot. The
// painter is left with no pen and this brush, so line drawing that follows must set a pen again.
void bar(QPainter& p, QRectF rect, QColor color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(rect, rect.height() / 2, rect.height() / 2);
}

void header(QPainter& p, const QRectF& sheet, QColor accent) {
    const QColor letters[] = {0x2491f6, 0xf63434, 0xf69534, 0x07a280};
    for (int i = 0; i < 4; ++i) {
        bar(p, QRectF(sheet.left() + 92 + i * 24, sheet.top() + 22, 18, 12), letters[i]);
    }
    // Centred on the sheet: 112 + 76 / 2 = 150, half of its 300 width.
    bar(p, QRectF(sheet.left() + 112, sheet.top() + 44, 76, 7), accent);
    bar(p, QRectF(sheet.left() + 20, sheet.top() + 64, 110, 6), QColor(0x33, 0x41, 0x55));
    bar(p, QRectF(sheet.right() - 90, sheet.top() + 64, 70, 6), QColor(0x33, 0x41, 0x55));
}

QImage table() {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    ground(p, QColor(0xe8f8ef), QColor(0xc9efd9));
    const QRectF sheet = paper(p, -2);
    p.save();
    p.translate(sheet.center());
    p.rotate(-2);
    p.translate(-sheet.center());
    header(p, sheet, QColor(0x07a280));
    const QRectF grid(sheet.left() + 18, sheet.top() + 84, sheet.width() - 36, 240);
    const qreal weights[] = {0.5, 1.5, 1.6, 0.5, 1.6, 0.5, 1.6, 0.5};
    // Must equal the sum of the weights, or the last column line misses the grid's right edge. A
    // weight of 0.5 gives 264 * 0.5 / 8.3, about 15.9 wide.
    const qreal total = 8.3;
    p.fillRect(QRectF(grid.left(), grid.top(), grid.width(), 22), QColor(0xcaf1d8));
    p.setPen(QPen(QColor(0xb9c0c9), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(grid);
    const int rows = 6;
    const qreal rowHeight = (grid.height() - 22) / rows;
    // Six rows need seven lines, hence <=; the last one falls on the grid's bottom edge.
    for (int r = 0; r <= rows; ++r) {
        const qreal y = grid.top() + 22 + r * rowHeight;
        p.drawLine(QPointF(grid.left(), y), QPointF(grid.right(), y));
    }
    qreal x = grid.left();
    QList<qreal> columns;
    for (const qreal weight : weights) {
        // Stored before x moves on, so columns[c] is the left edge of column c, while the line
        // drawn below marks its right edge.
        columns.append(x);
        x += grid.width() * weight / total;
        p.drawLine(QPointF(x, grid.top()), QPointF(x, grid.bottom()));
    }
    for (int r = 0; r < rows; ++r) {
        const qreal y = grid.top() + 22 + r * rowHeight;
        bar(p, QRectF(columns[1] + 6, y + 10, 30 + (r * 7) % 18, 6), QColor(0x33, 0x41, 0x55));
        bar(p, QRectF(columns[1] + 6, y + 20, 22, 4), QColor(0x94, 0xa3, 0xb8));
        bar(p, QRectF(columns[6] + 5, y + 14, 26 + (r * 5) % 10, 5), QColor(0x64, 0x74, 0x8b));
        // These are narrow columns of weight 0.5; a 9 wide box set in by 4 ends at 13, within
        // their 15.9.
        for (const int c : {3, 5, 7}) {
            p.setPen(QPen(QColor(0xcbd5e1), 1.2));
            p.drawRoundedRect(QRectF(columns[c] + 4, y + 9, 9, 9), 2, 2);
        }
        // A pencil tick in the first box of some rows.
        if (r % 2 == 0) {
            p.setPen(QPen(QColor(0x22c55e), 2.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(columns[3] + 5, y + 13), QPointF(columns[3] + 8, y + 16));
            p.drawLine(QPointF(columns[3] + 8, y + 16), QPointF(columns[3] + 14, y + 8));
        }
    }
    p.restore();
    return image;
}

QImage cards() {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    ground(p, QColor(0xe7f3ff), QColor(0xc8e4fd));
    const QRectF sheet = paper(p, 2);
    p.save();
    p.translate(sheet.center());
    p.rotate(2);
    p.translate(-sheet.center());
    header(p, sheet, QColor(0x2491f6));
    const QColor pastel[] = {0xfff6fa, 0xfff8f3, 0xf4fcf7, 0xf3fbfd, 0xf5f9ff, 0xfbf7ff};
    // Takes off two side margins of 18 and the gap of 12: (300 - 48) / 2 = 126.
    const qreal cardWidth = (sheet.width() - 36 - 12) / 2;
    for (int i = 0; i < 6; ++i) {
        // Fills row by row: card 5 lands in column 1, row 2, and its bottom at 350 is still above
        // the sheet's at 372.
        const int column = i % 2;
        const int row = i / 2;
        const QRectF card(sheet.left() + 18 + column * (cardWidth + 12),
                          sheet.top() + 86 + row * 82, cardWidth, 72);
        p.setPen(QPen(QColor(0xe2e8f0), 1));
        p.setBrush(pastel[i]);
        p.drawRoundedRect(card, 8, 8);
        // The remainder varies the length in a fixed way: 50, 59, 68, 53, 62, 71. The longest ends
        // 81 from the card's left, short of the white circle, which begins at 104.
        bar(p, QRectF(card.left() + 10, card.top() + 12, 50 + (i * 9) % 24, 9), QColor(0x33, 0x41, 0x55));
        bar(p, QRectF(card.left() + 10, card.top() + 30, 36, 5), QColor(0x47, 0x55, 0x69));
        bar(p, QRectF(card.left() + 10, card.top() + 44, cardWidth - 40, 5), QColor(0x94, 0xa3, 0xb8));
        bar(p, QRectF(card.left() + 10, card.top() + 54, cardWidth - 60, 5), QColor(0x94, 0xa3, 0xb8));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(card.right() - 14, card.top() + 14), 8, 8);
        bar(p, QRectF(card.right() - 16, card.top() + 12, 4, 4), QColor(0x2491f6));
    }
    p.restore();
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // Checked after the application object exists, because QGuiApplication removes the options it
    // recognises from argc and argv.
    if (argc < 2) {
        std::fprintf(stderr, "usage: draw_mode_pictures <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QImage pictures[] = {table(), cards()};
    const char* names[] = {"listen_table.webp", "word_card.webp"};
    for (int i = 0; i < 2; ++i) {
        // Dropping the alpha channel loses nothing, as the ground is opaque. save returns false if
        // the folder does not exist or Qt has no WebP writer; a failure on the second picture
        // leaves the first on disk.
        if (!pictures[i].convertToFormat(QImage::Format_RGB32)
                 .save(folder.filePath(QLatin1String(names[i])), "WEBP", 82)) {
            std::fprintf(stderr, "could not write %s\n", names[i]);
            return 1;
        }
    }
    return 0;
}
