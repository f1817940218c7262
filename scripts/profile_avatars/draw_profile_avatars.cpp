// Draws the ten built-in profile avatars: a two-colour disc with one white symbol each.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cstdio>

namespace {

// Paints each entry of a fixed table as a square WebP picture in the folder given as the argument.
// For each entry, main fills the whole square with a diagonal gradient, then has drawSymbol put a
// white symbol on top and saves the result under the entry's name. The ground must come first,
// because drawSymbol leaves its own pen and brush set on the painter. The first failed save ends
// the run with 1, and the pictures saved before it stay in the folder.
constexpr int kSize = 256;

// drawSymbol needs a case for each value here: its switch has no default, so a value without one
// would leave the ground bare.
enum class Symbol { question, check, close, exclamation, heart, plus, quotes, settings, star };

// The name becomes the file name without its ending and is read as Latin-1. The gradient runs from
// the first colour at the top left to the second at the bottom right.
struct Avatar {
    const char* name;
    QColor from;
    QColor to;
    Symbol symbol;
};

// Points are offsets from the centre (128, 128), with y growing downwards. The offsets are plain
// pixels, so a larger kSize would move the centre but not enlarge the symbol. Line symbols use the
// 22 wide round pen set here; solid ones switch it off and fill with white instead.
void drawSymbol(QPainter& p, Symbol symbol) {
    const QPointF c(kSize / 2.0, kSize / 2.0);
    QPen pen(Qt::white, 22, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (symbol) {
        case Symbol::question: {
            QPainterPath hook;
            hook.moveTo(c.x() - 34, c.y() - 30);
            hook.cubicTo(c.x() - 34, c.y() - 78, c.x() + 40, c.y() - 78, c.x() + 38, c.y() - 30);
            hook.cubicTo(c.x() + 36, c.y() - 4, c.x(), c.y() - 2, c.x(), c.y() + 24);
            p.drawPath(hook);
            // With the pen left on, its stroke would add 11 to the dot's radius. The stem's round
            // cap ends at 24 + 11 = 35 below the centre and the dot starts at 62 - 14 = 48, which
            // leaves a gap of 13.
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(c.x(), c.y() + 62), 14, 14);
            break;
        }
        case Symbol::check: {
            QPainterPath tick;
            tick.moveTo(c.x() - 52, c.y() + 2);
            tick.lineTo(c.x() - 14, c.y() + 40);
            tick.lineTo(c.x() + 56, c.y() - 36);
            p.drawPath(tick);
            break;
        }
        case Symbol::close:
            p.drawLine(QPointF(c.x() - 44, c.y() - 44), QPointF(c.x() + 44, c.y() + 44));
            p.drawLine(QPointF(c.x() + 44, c.y() - 44), QPointF(c.x() - 44, c.y() + 44));
            break;
        case Symbol::exclamation:
            p.drawLine(QPointF(c.x(), c.y() - 66), QPointF(c.x(), c.y() + 20));
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(c.x(), c.y() + 62), 14, 14);
            break;
        case Symbol::heart: {
            QPainterPath heart;
            // The outline starts and ends at the bottom tip; its two mirrored curves meet in the
            // notch 38 above the centre.
            heart.moveTo(c.x(), c.y() + 62);
            heart.cubicTo(c.x() - 96, c.y(), c.x() - 60, c.y() - 86, c.x(), c.y() - 38);
            heart.cubicTo(c.x() + 60, c.y() - 86, c.x() + 96, c.y(), c.x(), c.y() + 62);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawPath(heart);
            break;
        }
        case Symbol::plus:
            p.drawLine(QPointF(c.x(), c.y() - 56), QPointF(c.x(), c.y() + 56));
            p.drawLine(QPointF(c.x() - 56, c.y()), QPointF(c.x() + 56, c.y()));
            break;
        case Symbol::quotes:
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            // Each mark is a disc with a curved tail that overlaps it. The discs reach from -60 to
            // -12 and from 12 to 60, so 24 pixels stay free between them.
            for (const double dx : {-36.0, 36.0}) {
                p.drawEllipse(QPointF(c.x() + dx, c.y() - 8), 24, 24);
                QPainterPath tail;
                tail.moveTo(c.x() + dx + 22, c.y() - 2);
                tail.quadTo(c.x() + dx + 20, c.y() + 40, c.x() + dx - 18, c.y() + 52);
                tail.quadTo(c.x() + dx + 2, c.y() + 26, c.x() + dx - 4, c.y() + 10);
                tail.closeSubpath();
                p.drawPath(tail);
            }
            break;
        case Symbol::settings: {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            QPainterPath gear;
            // Each bar passes through the centre and makes two teeth, so turns of 0, 45, 90 and
            // 135 degrees give eight. The shapes are united because overlapping parts of one path
            // would cancel out under the default odd-even fill.
            for (int tooth = 0; tooth < 4; ++tooth) {
                QPainterPath bar;
                bar.addRoundedRect(QRectF(-16, -76, 32, 152), 6, 6);
                QTransform turn;
                // The transform called last acts on the points first: the bar turns about its own
                // middle at the origin and then moves to the centre.
                turn.translate(c.x(), c.y());
                turn.rotate(tooth * 45.0);
                gear = gear.united(turn.map(bar));
            }
            QPainterPath body;
            body.addEllipse(c, 52, 52);
            gear = gear.united(body);
            QPainterPath hole;
            hole.addEllipse(c, 22, 22);
            // Cutting the hole out of the path lets the gradient show through it.
            p.drawPath(gear.subtracted(hole));
            break;
        }
        case Symbol::star: {
            QPainterPath star;
            // Ten corners, 36 degrees apart, alternate between radius 70 and 30, starting straight
            // up. Corner 0 lies at (128, 58), corner 1 at about (145.6, 103.7).
            for (int point = 0; point < 10; ++point) {
                const double radius = point % 2 == 0 ? 70 : 30;
                const double angle = -M_PI / 2 + point * M_PI / 5;
                const QPointF at(c.x() + radius * std::cos(angle), c.y() + radius * std::sin(angle));
                point == 0 ? star.moveTo(at) : star.lineTo(at);
            }
            star.closeSubpath();
            // The 8 wide pen with round joins softens the tips and widens the star by 4 on each
            // side.
            p.setPen(QPen(Qt::white, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::white);
            p.drawPath(star);
            break;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    // Pictures are written in this order, and two entries may share a symbol as long as their
    // names differ.
    const Avatar avatars[] = {
        {"I_question_blue", QColor(0x60A5FA), QColor(0x2563EB), Symbol::question},
        {"l_check_green", QColor(0x4ADE80), QColor(0x16A34A), Symbol::check},
        {"l_close_coral", QColor(0xFDA4AF), QColor(0xF43F5E), Symbol::close},
        {"l_exclamation_blue", QColor(0x7DD3FC), QColor(0x0284C7), Symbol::exclamation},
        {"l_heart_teal", QColor(0x5EEAD4), QColor(0x0D9488), Symbol::heart},
        {"l_plus_orange", QColor(0xFDBA74), QColor(0xEA580C), Symbol::plus},
        {"l_question_purple", QColor(0xC4B5FD), QColor(0x7C3AED), Symbol::question},
        {"l_quotes_pink", QColor(0xF9A8D4), QColor(0xDB2777), Symbol::quotes},
        {"l_settings_blue", QColor(0xA5B4FC), QColor(0x4F46E5), Symbol::settings},
        {"l_star_purple", QColor(0xE9D5FF), QColor(0x9333EA), Symbol::star},
    };
    for (const Avatar& avatar : avatars) {
        QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient fill(0, 0, kSize, kSize);
        fill.setColorAt(0, avatar.from);
        fill.setColorAt(1, avatar.to);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRect(0, 0, kSize, kSize);
        drawSymbol(p, avatar.symbol);
        p.end();
        // Both places are filled in one call, so a folder name that itself contains %2 is kept as
        // it is; with chained calls the second one would replace it.
        const QString path = QStringLiteral("%1/%2.webp").arg(QString::fromLocal8Bit(argv[1]),
                                                             QString::fromLatin1(avatar.name));
        // Saving does not create the folder, and it also fails when Qt has no WebP plugin.
        if (!image.save(path, "WEBP", 90)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
