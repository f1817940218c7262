/*
 * Shortens a one-line text by dropping code points from its middle until a caller-supplied measure
 * accepts it. The font overload only provides that measure, and ToolPageChrome passes calls from
 * QML on to it.
 */
#include "middle_ellipsis_text.h"

#include <QFontMetricsF>
#include <QQmlEngine>

#include <cmath>

namespace corvanta {

QString middleEllipsisFit(const QString& text, double maxWidth, const TextFitsOneLine& fits) {
    // Zero, negative, infinite and NaN widths all return the text whole, without asking the
    // measure.
    if (text.isEmpty() || !std::isfinite(maxWidth) || !(maxWidth > 0)) {
        return text;
    }
    if (fits(text)) {
        return text;
    }
    const QList<uint> points = text.toUcs4();
    const auto length = static_cast<qsizetype>(points.size());
    static const QString ellipsis(QChar(0x2026));
    // For "abcdef" the first try keeps 5, head 3 and tail 2, giving "abc…ef". Stopping at 2 leaves
    // at least one code point on each side.
    for (qsizetype kept = length - 1; kept >= 2; --kept) {
        const qsizetype head = (kept + 1) / 2;
        const qsizetype tail = kept - head;
        const QString candidate =
            QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), head) +
            ellipsis +
            QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()) + length - tail,
                              tail);
        if (fits(candidate)) {
            return candidate;
        }
    }
    return ellipsis;
}

QString middleEllipsisFit(const QString& text, double maxWidth, const QFont& font) {
    const QFontMetricsF metrics(font);
    return middleEllipsisFit(text, maxWidth, [&](const QString& candidate) {
        return metrics.horizontalAdvance(candidate) <= maxWidth;
    });
}

ToolPageChrome* ToolPageChrome::create(QQmlEngine*, QJSEngine*) {
    return new ToolPageChrome;
}

}  // namespace corvanta
