/*
 * Lays out and paints a field's text with its preedit, or a hint, and works out from the same
 * state the sizes and positions that QML binds to. A changed property emits displayChanged, which
 * drops the cached layout and asks for a repaint; layout() rebuilds the cache when paint() or,
 * during auto-typing, textEnd() next needs it. shownText() and composingRange() place the preedit
 * by the same cut, so spans() can mark it by offset. m_layoutTop is set by layout() and is valid
 * only after that call.
 */
#include "double_layer_display.h"

#include "viewmodels/text_input.h"

#include <QFontMetricsF>
#include <QPainter>

#include <QTextLayout>

#include <cmath>
#include <limits>

namespace corvanta {

namespace {
constexpr QRgb kHintColour = 0xFF94A3B8;
}

DoubleLayerDisplay::DoubleLayerDisplay(QQuickItem* parent) : tessera::PPaintedItem(parent) {
    setAcceptedMouseButtons(Qt::NoButton);
    connect(this, &DoubleLayerDisplay::displayChanged, this, [this] {
        // m_targetWidth is kept, as it depends only on the font and the target text, whose setters
        // clear it.
        m_layout.reset();
        update();
    });
    // The underline and the caret's place follow the width.
    connect(this, &QQuickItem::widthChanged, this, &DoubleLayerDisplay::displayChanged);
    // The height decides m_layoutTop, which layout() stores along with the cached lines, so a new
    // height must drop the cache too.
    connect(this, &QQuickItem::heightChanged, this, &DoubleLayerDisplay::displayChanged);
}

void DoubleLayerDisplay::setText(const QString& text) {
    if (m_text != text) {
        m_text = text;
        emit displayChanged();
    }
}

void DoubleLayerDisplay::setPreeditText(const QString& text) {
    if (m_preeditText != text) {
        m_preeditText = text;
        emit displayChanged();
    }
}

void DoubleLayerDisplay::setCursorPosition(int position) {
    if (m_cursorPosition != position) {
        m_cursorPosition = position;
        emit displayChanged();
    }
}

void DoubleLayerDisplay::setFont(const QFont& font) {
    if (m_font != font) {
        m_font = font;
        m_targetWidth.reset();
        emit displayChanged();
    }
}

void DoubleLayerDisplay::setTargetText(const QString& text) {
    if (m_targetText != text) {
        m_targetText = text;
        m_targetWidth.reset();
        emit displayChanged();
    }
}

// The cursor counts in m_text, so the text is cut there first and each half is converted
// afterwards. The clamp covers a cursor that is set before the text it belongs to. If the
// conversion leaves the letters alone, "abcd" with cursor 2 and preedit "xy" gives "abxycd".
QString DoubleLayerDisplay::shownText() const {
    const QString logical = dictationLogicalInput(m_text);
    if (m_preeditText.isEmpty()) {
        return logical;
    }
    const qsizetype at = std::clamp<qsizetype>(m_cursorPosition, 0, m_text.size());
    return dictationLogicalInput(m_text.left(at)) + m_preeditText +
           dictationLogicalInput(m_text.mid(at));
}

// Offsets into shownText(), the end exclusive: the start is the converted length of the text
// before the cursor. The "abxycd" case gives 2 to 4.
DictationComposingRange DoubleLayerDisplay::composingRange() const {
    if (m_preeditText.isEmpty()) {
        return {};
    }
    const qsizetype at = std::clamp<qsizetype>(m_cursorPosition, 0, m_text.size());
    const int start = static_cast<int>(dictationLogicalInput(m_text.left(at)).size());
    return {start, start + static_cast<int>(m_preeditText.size())};
}

// A preedit counts as shown text, so the hint goes as soon as composing begins, before m_text
// changes.
bool DoubleLayerDisplay::hintShown() const {
    return shownText().isEmpty() && !m_hintText.isEmpty() && !m_autoTyping &&
           (!m_hideHintWhileFocused || !m_fieldFocused);
}

// The limits come after the floor of 400, so a narrow field wins over it. With no cap and 600
// available, widths 450 and 500 give 503, and 100 and 200 give 400; with 320 available both give
// 320.
qreal doubleLayerUnderlineWidth(qreal availableWidth, qreal maxUnderlineWidth, qreal targetWidth,
                                qreal textWidth) {
    qreal width = std::max<qreal>(400, std::max(targetWidth, textWidth) + 3);
    if (maxUnderlineWidth > 0 && std::isfinite(maxUnderlineWidth)) {
        width = std::min(width, maxUnderlineWidth);
    }
    if (std::isfinite(availableWidth)) {
        width = std::min(width, availableWidth);
    }
    return width;
}

qreal DoubleLayerDisplay::underlineWidth() const {
    if (!m_targetWidth) {
        m_targetWidth = m_targetText.isEmpty() ? 0.0
                                               : QFontMetricsF(m_font).horizontalAdvance(m_targetText);
    }
    // A long answer is measured only as far as the bar can grow: once its start is as wide as
    // the field, the field bounds the bar, and measuring all of it on every keystroke would cost
    // a layout of the whole answer.
    constexpr qsizetype kMeasuredStart = 64;
    const QString text = shownText();
    const QFontMetricsF metrics(m_font);
    qreal textWidth = 0;
    if (text.size() > kMeasuredStart &&
        metrics.horizontalAdvance(text.left(kMeasuredStart)) >= width()) {
        // Infinity means "at least the whole field"; the minimum with width() makes the result
        // finite again.
        textWidth = std::numeric_limits<qreal>::infinity();
    } else if (!text.isEmpty()) {
        textWidth = metrics.horizontalAdvance(text);
    }
    return doubleLayerUnderlineWidth(width(), m_maxUnderlineWidth, *m_targetWidth, textWidth);
}

// At 32 px this gives 26.24; a 16 px font is raised to 16 and a 60 px font is held at 44.
qreal DoubleLayerDisplay::simulatedCaretHeight() const {
    return std::clamp<qreal>(m_font.pixelSize() * 0.82, 16, 44);
}

qreal DoubleLayerDisplay::simulatedCaretWidth() const {
    return m_font.pixelSize() >= 36 ? 3 : 2;
}

QPointF DoubleLayerDisplay::textEnd() const {
    // Only the simulated caret follows it; laying a long answer out for every change of the
    // text and of the cursor would cost more than the frame that paints it.
    if (!m_autoTyping) {
        return {};
    }
    // Auto-typing rules out the hint, so these lines hold shownText(). The call must come before
    // m_layoutTop is read.
    const QTextLayout& laidOut = layout();
    if (laidOut.lineCount() == 0) {
        return {m_centred ? width() / 2 : 0, height() / 2};
    }
    const QTextLine last = laidOut.lineAt(laidOut.lineCount() - 1);
    const qreal x = last.cursorToX(static_cast<int>(laidOut.text().size()));
    return {x, m_layoutTop + last.y() + last.height() / 2};
}

QList<DictationTextSpan> DoubleLayerDisplay::spans() const {
    return buildDictationCharacterComparisonSpans(m_matchColour, QColor(kDictationMismatchColour),
                                                  shownText(), m_targetText, m_showComparison,
                                                  composingRange(),
                                                  m_answerGiven ? DictationAnswerMarking::given
                                                                : DictationAnswerMarking::typing);
}

const QTextLayout& DoubleLayerDisplay::layout() const {
    if (m_layout) {
        return *m_layout;
    }
    m_layout = std::make_unique<QTextLayout>();
    QTextLayout& layout = *m_layout;
    const bool hint = hintShown();
    QFont font = m_font;
    if (hint) {
        font.setPixelSize(qRound(m_font.pixelSize() * 0.78));
        font.setWeight(QFont::DemiBold);
    }
    const QString text = hint ? m_hintText : shownText();
    QList<QTextLayout::FormatRange> formats;
    // The hint gets no formats and so takes the pen colour set in paint().
    if (!hint) {
        // One range per run, never one per letter: the layout shapes each range alone, so a
        // range per letter splits emoji and costs time with every letter.
        int start = 0;
        for (const DictationTextSpan& run :
             dictationDrawnRuns(spans(), QColor(kDictationMismatchColour))) {
            QTextLayout::FormatRange range;
            // Starts are added up from the run lengths, so the runs must cover the shown text in
            // order and without gaps: runs of 3 and 2 letters start at 0 and 3.
            range.start = start;
            range.length = static_cast<int>(run.text.size());
            range.format.setForeground(run.colour.value_or(m_baseColour));
            if (run.underlined) {
                range.format.setFontUnderline(true);
                range.format.setUnderlineColor(QColor(kDictationComposingUnderlineColour));
            }
            formats.append(range);
            start += range.length;
        }
    }
    layout.setText(text);
    layout.setFont(font);
    QTextOption option(m_centred ? Qt::AlignHCenter : Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setFormats(formats);
    layout.beginLayout();
    qreal y = 0;
    const qreal lineWidth = std::max<qreal>(0, width() - endPadding());
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    // Text 60 high in an item of 100 starts at 20; text taller than the item starts at 0, so its
    // first line stays in view.
    m_layoutTop = std::max<qreal>(0, (height() - y) / 2);
    return layout;
}

void DoubleLayerDisplay::paint(QPainter* painter) {
    const QTextLayout& laidOut = layout();
    painter->setPen(hintShown() ? QColor(kHintColour) : m_baseColour);
    laidOut.draw(painter, QPointF(0, m_layoutTop));
}

}  // namespace corvanta
