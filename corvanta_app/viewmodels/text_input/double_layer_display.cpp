#include "double_layer_display.h"

#include "viewmodels/text_input.h"

#include <QPainter>
#include <QTextLayout>

namespace corvanta {

namespace {
constexpr QRgb kHintColour = 0xFF94A3B8;
}

DoubleLayerDisplay::DoubleLayerDisplay(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAcceptedMouseButtons(Qt::NoButton);
    connect(this, &DoubleLayerDisplay::displayChanged, this, [this] { update(); });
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

void DoubleLayerDisplay::setTargetText(const QString& text) {
    if (m_targetText != text) {
        m_targetText = text;
        emit displayChanged();
    }
}

QString DoubleLayerDisplay::shownText() const {
    const QString logical = dictationLogicalInput(m_text);
    if (m_preeditText.isEmpty()) {
        return logical;
    }
    const qsizetype at = std::clamp<qsizetype>(m_cursorPosition, 0, m_text.size());
    return dictationLogicalInput(m_text.left(at)) + m_preeditText +
           dictationLogicalInput(m_text.mid(at));
}

DictationComposingRange DoubleLayerDisplay::composingRange() const {
    if (m_preeditText.isEmpty()) {
        return {};
    }
    const qsizetype at = std::clamp<qsizetype>(m_cursorPosition, 0, m_text.size());
    const int start = static_cast<int>(dictationLogicalInput(m_text.left(at)).size());
    return {start, start + static_cast<int>(m_preeditText.size())};
}

bool DoubleLayerDisplay::hintShown() const {
    return shownText().isEmpty() && !m_hintText.isEmpty() &&
           (!m_hideHintWhileFocused || !m_fieldFocused);
}

QList<DictationTextSpan> DoubleLayerDisplay::spans() const {
    return buildDictationCharacterComparisonSpans(m_matchColour, QColor(kDictationMismatchColour),
                                                  shownText(), m_targetText, m_showComparison,
                                                  composingRange());
}

void DoubleLayerDisplay::paint(QPainter* painter) {
    const bool hint = hintShown();
    QFont font = m_font;
    if (hint) {
        font.setPixelSize(qRound(m_font.pixelSize() * 0.78));
        font.setWeight(QFont::DemiBold);
    }
    const QString text = hint ? m_hintText : shownText();
    QList<QTextLayout::FormatRange> formats;
    if (!hint) {
        int start = 0;
        for (const DictationTextSpan& span : spans()) {
            QTextLayout::FormatRange range;
            range.start = start;
            range.length = static_cast<int>(span.text.size());
            range.format.setForeground(span.colour.value_or(m_baseColour));
            if (span.underlined) {
                range.format.setFontUnderline(true);
                range.format.setUnderlineColor(QColor(kDictationComposingUnderlineColour));
            }
            formats.append(range);
            start += range.length;
        }
    }
    QTextLayout layout(text, font);
    QTextOption option(m_centred ? Qt::AlignHCenter : Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setFormats(formats);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width());
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    const qreal top = std::max<qreal>(0, (height() - y) / 2);
    painter->setPen(hint ? QColor(kHintColour) : m_baseColour);
    layout.draw(painter, QPointF(0, top));
}

}  // namespace corvanta
