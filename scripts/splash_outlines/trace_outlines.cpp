// Traces the splash's three texts with the fonts the splash names and writes their outlines,
// advances and line metrics as a C++ source, so that the splash draws without the font system.
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainterPath>
#include <QRawFont>
#include <QTextStream>

#include <cmath>
#include <cstdio>

namespace {

// Outlines are traced at this pixel size; the splash scales them to its own.
constexpr int kReferenceSize = 1000;

struct Text {
    const char* name;
    QString text;
    QStringList families;
};

QFont fontFor(const QStringList& families) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(kReferenceSize);
    font.setWeight(QFont::Bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

int rounded(qreal value) {
    return static_cast<int>(std::lround(value));
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: trace_outlines <output.cpp>\n");
        return 2;
    }
    const QStringList latin{QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                            QStringLiteral("DejaVu Sans")};
    const QStringList chinese{QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC"),
                              QStringLiteral("Noto Sans CJK"),
                              QStringLiteral("WenQuanYi Micro Hei")};
    const Text texts[] = {{"kFirstHalf", QStringLiteral("Corv"), latin},
                          {"kSecondHalf", QStringLiteral("anta"), latin},
                          {"kChineseName", QStringLiteral("曜衡集"), chinese}};

    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    QTextStream out(&file);
    out << "// Made by scripts/make_splash_outlines; do not edit.\n";
    out << "#include \"splash_outlines.h\"\n\nnamespace corvanta::host {\n\nnamespace {\n\n";
    QStringList entries;
    for (const Text& text : texts) {
        const QFont font = fontFor(text.families);
        const QRawFont raw = QRawFont::fromFont(font);
        const QFontMetricsF metrics(font);
        QPainterPath path;
        path.addText(0, 0, font, text.text);
        QString verbs;
        QStringList points;
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element element = path.elementAt(i);
            switch (element.type) {
            case QPainterPath::MoveToElement: verbs += QLatin1Char('M'); break;
            case QPainterPath::LineToElement: verbs += QLatin1Char('L'); break;
            case QPainterPath::CurveToElement: verbs += QLatin1Char('C'); break;
            case QPainterPath::CurveToDataElement: break;
            }
            points << QString::number(rounded(element.x)) << QString::number(rounded(element.y));
        }
        out << "// \"" << text.text << "\" in " << QFontInfo(font).family() << " Bold ("
            << raw.familyName() << ")\n";
        out << "constexpr char " << text.name << "Verbs[] = \"" << verbs << "\";\n";
        out << "constexpr short " << text.name << "Points[] = {";
        for (int i = 0; i < points.size(); ++i) {
            out << (i % 16 == 0 ? "\n    " : " ") << points[i] << ',';
        }
        out << "\n};\n\n";
        entries << QStringLiteral("{%1Verbs, %1Points, sizeof(%1Points) / sizeof(short) / 2,\n"
                                  "         %2, %3, %4}")
                       .arg(QString::fromLatin1(text.name))
                       .arg(rounded(metrics.horizontalAdvance(text.text)))
                       .arg(rounded(metrics.ascent()))
                       .arg(rounded(metrics.descent()));
    }
    out << "}  // namespace\n\n";
    out << "const SplashOutlineSet& splashOutlines() {\n";
    out << "    static const SplashOutlineSet outlines{" << kReferenceSize << ",\n        "
        << entries.join(QStringLiteral(",\n        ")) << "};\n";
    out << "    return outlines;\n}\n\n}  // namespace corvanta::host\n";
    return 0;
}
