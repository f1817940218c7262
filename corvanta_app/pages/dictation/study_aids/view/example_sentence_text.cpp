/*
 * Lays out and paints one example sentence, and reports where its last line ends. relayout() lets
 * the collapser decide which text is visible, stores that in m_result and measures it; painting
 * and hit testing then rebuild the same QTextLayout from m_result through buildLayout(). All three
 * share one line step, so the drawn lines, the reported height and the position under a point
 * agree.
 */
#include "example_sentence_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace corvanta {

ExampleSentenceText::ExampleSentenceText(QQuickItem* parent) : tessera::PPaintedItem(parent) {
    setAntialiasing(true);
    m_font.setPixelSize(19);
    m_labelFont.setPixelSize(12);
    m_labelFont.setBold(true);
}

double ExampleSentenceText::lineHeightPixels() const {
    // pixelSize() is -1 for a font sized in points, so the font's measured height is used then.
    // With 19 pixels and a factor of 1.5 the step is 28.5.
    const double size = m_font.pixelSize() > 0 ? m_font.pixelSize() : QFontMetricsF(m_font).height();
    return size * m_lineHeight;
}

void ExampleSentenceText::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    tessera::PPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Only the width affects line breaks. The check also ends the loop that would arise when
    // relayout() sets the implicit height and so changes the item's own geometry.
    if (newGeometry.width() != oldGeometry.width()) {
        relayout();
    }
}

void ExampleSentenceText::buildLayout(QTextLayout& layout) const {
    const QString shown = m_result.span.text + (m_result.withEllipsis ? m_ellipsis : QString());
    layout.setText(shown);
    layout.setFont(m_font);
    QList<QTextLayout::FormatRange> formats;
    if (m_highlightStart >= 0 && m_highlightStart < m_highlightEnd) {
        QTextLayout::FormatRange range;
        // Both ends are cut to the drawn text, which may be shorter than the full sentence: with
        // 10 characters, a range from 4 to 25 becomes start 4 and length 6.
        range.start = std::min<int>(m_highlightStart, shown.size());
        range.length = std::min<int>(m_highlightEnd, shown.size()) - range.start;
        range.format.setBackground(m_highlightColor);
        formats.append(range);
    }
    for (const auto& [start, end] : m_result.span.marks) {
        QTextLayout::FormatRange range;
        range.start = start;
        range.length = end - start;
        range.format.setFontWeight(QFont::Bold);
        range.format.setFontUnderline(true);
        // The underline keeps its colour when the letters are transparent.
        range.format.setUnderlineColor(kTermColor);
        range.format.setForeground(m_showTerm ? kTermColor : QColor(Qt::transparent));
        formats.append(range);
    }
    layout.setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    const double step = lineHeightPixels();
    double y = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(std::max(0.0, width()));
        // Centred in a line box of the line height.
        line.setPosition(QPointF(0, y + (step - line.height()) / 2));
        y += step;
    }
    layout.endLayout();
}

void ExampleSentenceText::relayout() {
    ExampleSentenceCollapseInput input;
    input.text = m_text;
    input.term = m_term;
    if (!m_collapsedSentence.isEmpty()) {
        input.collapsedSentence = m_collapsedSentence;
    }
    input.maxCollapsedLines = m_maxCollapsedLines;
    input.expanded = m_expanded;
    input.font = m_font;
    input.width = width();
    input.expansionLabel = ExampleSentenceCollapser::cleanExpansionActionLabel(m_expansionLabel);
    input.ellipsis = m_ellipsis;
    input.labelFont = m_labelFont;
    // Must be stored before buildLayout(), which takes its text and term marks from m_result.
    m_result = m_collapser.collapse(input);

    QTextLayout layout;
    buildLayout(layout);
    const int lines = layout.lineCount();
    if (lines > 0) {
        const QTextLine last = layout.lineAt(lines - 1);
        m_endX = last.naturalTextWidth();
        // The top of the last line box, not its baseline: three lines at 28.5 give 57, and an
        // implicit height of 85.5. An empty layout still reserves one line of height.
        m_endY = (lines - 1) * lineHeightPixels();
    } else {
        m_endX = 0;
        m_endY = 0;
    }
    setImplicitHeight(std::max(1, lines) * lineHeightPixels());
    Q_EMIT laidOut();
    update();
}

QString ExampleSentenceText::readableText() const {
    QString shown = m_result.span.text;
    if (!m_showTerm) {
        for (const auto& [start, end] : m_result.span.marks) {
            for (int i = start; i < end && i < shown.size(); ++i) {
                shown[i] = u' ';
            }
        }
    }
    return m_result.withEllipsis ? shown + m_ellipsis : shown;
}

int ExampleSentenceText::positionAt(double x, double y) const {
    QTextLayout layout;
    buildLayout(layout);
    const int index = std::clamp(static_cast<int>(y / lineHeightPixels()), 0,
                                 std::max(0, layout.lineCount() - 1));
    if (layout.lineCount() == 0) {
        return 0;
    }
    const QTextLine line = layout.lineAt(index);
    // The drawn text can be longer than the visible text, so the cursor position is capped at the
    // latter's length.
    return std::min<int>(line.xToCursor(x), m_result.visibleText.size());
}

void ExampleSentenceText::paint(QPainter* painter) {
    QTextLayout layout;
    buildLayout(layout);
    // Colours only the letters without a foreground of their own; the marked term brings its own
    // from buildLayout().
    painter->setPen(m_color);
    layout.draw(painter, QPointF(0, 0));
}

}  // namespace corvanta
