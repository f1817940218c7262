#pragma once

#include "pages/dictation/shared_widgets/dictation_row_cells/dictation_character_comparison.h"

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QFont>
#include <QTextLayout>

#include <memory>
#include <optional>
#include "p_painted_item.h"

namespace corvanta {

// The display layer under the editor of DoubleLayerInput: the typed letters coloured against
// the target, the preedit underlined, or the hint. It lays out with the editor's font, letter
// spacing, alignment and width, so the editor's caret sits between the drawn letters.
class DoubleLayerDisplay : public tessera::PPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text MEMBER m_text WRITE setText NOTIFY displayChanged)
    Q_PROPERTY(QString preeditText MEMBER m_preeditText WRITE setPreeditText NOTIFY displayChanged)
    Q_PROPERTY(int cursorPosition MEMBER m_cursorPosition WRITE setCursorPosition NOTIFY
                   displayChanged)
    Q_PROPERTY(QString targetText MEMBER m_targetText WRITE setTargetText NOTIFY displayChanged)
    Q_PROPERTY(bool showComparison MEMBER m_showComparison NOTIFY displayChanged)
    // The text stands as a given answer (saved, or under review), not one being typed.
    Q_PROPERTY(bool answerGiven MEMBER m_answerGiven NOTIFY displayChanged)
    Q_PROPERTY(QFont font MEMBER m_font WRITE setFont NOTIFY displayChanged)
    Q_PROPERTY(QColor baseColour MEMBER m_baseColour NOTIFY displayChanged)
    Q_PROPERTY(QColor matchColour MEMBER m_matchColour NOTIFY displayChanged)
    Q_PROPERTY(bool centred MEMBER m_centred NOTIFY displayChanged)
    Q_PROPERTY(QString hintText MEMBER m_hintText NOTIFY displayChanged)
    Q_PROPERTY(bool hideHintWhileFocused MEMBER m_hideHintWhileFocused NOTIFY displayChanged)
    Q_PROPERTY(bool fieldFocused MEMBER m_fieldFocused NOTIFY displayChanged)
    Q_PROPERTY(QString shownText READ shownText NOTIFY displayChanged)
    Q_PROPERTY(bool hasActiveComposingRange READ hasActiveComposingRange NOTIFY displayChanged)
    Q_PROPERTY(bool hintShown READ hintShown NOTIFY displayChanged)
    // The section recorder is typing into this field: no hint, a simulated caret, no padding.
    Q_PROPERTY(bool autoTyping MEMBER m_autoTyping NOTIFY displayChanged)
    Q_PROPERTY(qreal maxUnderlineWidth MEMBER m_maxUnderlineWidth NOTIFY displayChanged)
    Q_PROPERTY(qreal underlineWidth READ underlineWidth NOTIFY displayChanged)
    Q_PROPERTY(qreal endPadding READ endPadding NOTIFY displayChanged)
    Q_PROPERTY(qreal simulatedCaretHeight READ simulatedCaretHeight NOTIFY displayChanged)
    Q_PROPERTY(qreal simulatedCaretWidth READ simulatedCaretWidth NOTIFY displayChanged)
    // Where the simulated caret's centre goes while auto-typing: just after the last drawn letter.
    Q_PROPERTY(QPointF textEnd READ textEnd NOTIFY displayChanged)

public:
    explicit DoubleLayerDisplay(QQuickItem* parent = nullptr);

    void setText(const QString& text);
    void setPreeditText(const QString& text);
    void setCursorPosition(int position);
    void setTargetText(const QString& text);
    void setFont(const QFont& font);

    // Text before the cursor, the preedit, then the rest.
    QString shownText() const;
    DictationComposingRange composingRange() const;
    bool hasActiveComposingRange() const { return composingRange().isActive(); }
    bool hintShown() const;
    QList<DictationTextSpan> spans() const;
    qreal underlineWidth() const;
    qreal endPadding() const { return m_autoTyping ? 0 : 3; }
    qreal simulatedCaretHeight() const;
    qreal simulatedCaretWidth() const;
    QPointF textEnd() const;

    void paint(QPainter* painter) override;

signals:
    void displayChanged();

private:
    // The text laid out as it is painted, made once per change; `m_layoutTop` centres it.
    const QTextLayout& layout() const;

    QString m_text;
    QString m_preeditText;
    int m_cursorPosition = 0;
    QString m_targetText;
    bool m_showComparison = true;
    bool m_answerGiven = false;
    QFont m_font;
    QColor m_baseColour = QColor(0xFF1F1F2E);
    QColor m_matchColour = QColor(0xFF5B6CFF);
    bool m_centred = true;
    QString m_hintText;
    bool m_hideHintWhileFocused = true;
    bool m_fieldFocused = false;
    bool m_autoTyping = false;
    qreal m_maxUnderlineWidth = 0;
    mutable std::unique_ptr<QTextLayout> m_layout;
    mutable std::optional<qreal> m_targetWidth;
    mutable qreal m_layoutTop = 0;
};

// The bar under the desktop focus word: min(available, cap when positive and finite,
// max(400, max(target, text) + 3)), the two widths measured in the letters' style.
qreal doubleLayerUnderlineWidth(qreal availableWidth, qreal maxUnderlineWidth, qreal targetWidth,
                                qreal textWidth);

}  // namespace corvanta
