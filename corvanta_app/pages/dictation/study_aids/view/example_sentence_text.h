/*
 * Declares a painted item whose inputs all go through one setter path and whose results all come
 * from the last layout pass. Each setter hands its field to setField(), which stores a changed
 * value, announces it and calls relayout(). That pass refreshes m_result and the end position,
 * then emits laidOut(), the signal to wait for before reading the visible text or the place for
 * the expansion action. Painting changes none of this state.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QString>
#include <QTextLayout>
#include "p_painted_item.h"

#include "example_sentence_collapse.h"

namespace corvanta {

// One example sentence drawn with QTextLayout: the term bold and underlined in indigo (its
// letters transparent unless `showTerm`, so only the underline shows), the highlighted range
// behind it, collapsed to `maxCollapsedLines` unless expanded.
class ExampleSentenceText : public tessera::PPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY layoutInputsChanged)
    Q_PROPERTY(QString term READ term WRITE setTerm NOTIFY layoutInputsChanged)
    Q_PROPERTY(bool showTerm READ showTerm WRITE setShowTerm NOTIFY layoutInputsChanged)
    Q_PROPERTY(QString collapsedSentence READ collapsedSentence WRITE setCollapsedSentence NOTIFY
                   layoutInputsChanged)
    Q_PROPERTY(int maxCollapsedLines READ maxCollapsedLines WRITE setMaxCollapsedLines NOTIFY
                   layoutInputsChanged)
    Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY layoutInputsChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY layoutInputsChanged)
    Q_PROPERTY(QFont labelFont READ labelFont WRITE setLabelFont NOTIFY layoutInputsChanged)
    Q_PROPERTY(QString expansionLabel READ expansionLabel WRITE setExpansionLabel NOTIFY
                   layoutInputsChanged)
    Q_PROPERTY(QString ellipsis READ ellipsis WRITE setEllipsis NOTIFY layoutInputsChanged)
    Q_PROPERTY(double lineHeight READ lineHeight WRITE setLineHeight NOTIFY layoutInputsChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY layoutInputsChanged)
    Q_PROPERTY(QColor highlightColor READ highlightColor WRITE setHighlightColor NOTIFY
                   layoutInputsChanged)
    Q_PROPERTY(int highlightStart READ highlightStart WRITE setHighlightStart NOTIFY
                   layoutInputsChanged)
    Q_PROPERTY(int highlightEnd READ highlightEnd WRITE setHighlightEnd NOTIFY layoutInputsChanged)
    Q_PROPERTY(bool truncated READ truncated NOTIFY laidOut)
    Q_PROPERTY(QString visibleText READ visibleText NOTIFY laidOut)
    // What can be read on screen: the drawn text with a hidden term's letters as spaces.
    Q_PROPERTY(QString readableText READ readableText NOTIFY laidOut)
    // Where the inline expansion action goes: the end of the last line.
    Q_PROPERTY(double endX READ endX NOTIFY laidOut)
    Q_PROPERTY(double endY READ endY NOTIFY laidOut)
    Q_PROPERTY(double lineHeightPixels READ lineHeightPixels NOTIFY laidOut)

public:
    static inline const QColor kTermColor{0x5B, 0x5C, 0xF6};

    explicit ExampleSentenceText(QQuickItem* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& value) { setField(m_text, value, true); }
    QString term() const { return m_term; }
    // The term's marks are part of the kept layout: a new term lays the text out again.
    void setTerm(const QString& value) { setField(m_term, value, true); }
    bool showTerm() const { return m_showTerm; }
    // Showing or hiding the term leaves the collapsed text as it is, so the collapser's cache
    // stays; only the colour of the marked letters changes.
    void setShowTerm(bool value) { setField(m_showTerm, value, false); }
    QString collapsedSentence() const { return m_collapsedSentence; }
    void setCollapsedSentence(const QString& value) { setField(m_collapsedSentence, value, true); }
    int maxCollapsedLines() const { return m_maxCollapsedLines; }
    void setMaxCollapsedLines(int value) { setField(m_maxCollapsedLines, value, true); }
    bool expanded() const { return m_expanded; }
    void setExpanded(bool value) { setField(m_expanded, value, false); }
    QFont font() const { return m_font; }
    void setFont(const QFont& value) { setField(m_font, value, false); }
    QFont labelFont() const { return m_labelFont; }
    void setLabelFont(const QFont& value) { setField(m_labelFont, value, false); }
    QString expansionLabel() const { return m_expansionLabel; }
    void setExpansionLabel(const QString& value) { setField(m_expansionLabel, value, false); }
    QString ellipsis() const { return m_ellipsis; }
    void setEllipsis(const QString& value) { setField(m_ellipsis, value, false); }
    double lineHeight() const { return m_lineHeight; }
    // A factor applied to the font size, not a height in pixels; lineHeightPixels() gives the
    // product.
    void setLineHeight(double value) { setField(m_lineHeight, value, false); }
    QColor color() const { return m_color; }
    // Colours do not affect measuring, yet they take the same path, because relayout() ends with
    // the update() call that repaints the item.
    void setColor(const QColor& value) { setField(m_color, value, false); }
    QColor highlightColor() const { return m_highlightColor; }
    void setHighlightColor(const QColor& value) { setField(m_highlightColor, value, false); }
    int highlightStart() const { return m_highlightStart; }
    // Start and end arrive one at a time, so a mixed range can exist for a moment. Moving from
    // 2..5 to 8..12 passes through 8..5, which buildLayout() skips because the start is not below
    // the end.
    void setHighlightStart(int value) { setField(m_highlightStart, value, false); }
    int highlightEnd() const { return m_highlightEnd; }
    void setHighlightEnd(int value) { setField(m_highlightEnd, value, false); }

    // This and the other results below describe the last relayout(), not inputs that are still
    // being set.
    bool truncated() const { return m_result.truncated; }
    QString visibleText() const { return m_result.visibleText; }
    QString readableText() const;
    double endX() const { return m_endX; }
    double endY() const { return m_endY; }
    double lineHeightPixels() const;

    // The character of the visible text under a point of the item.
    Q_INVOKABLE int positionAt(double x, double y) const;

    void paint(QPainter* painter) override;

Q_SIGNALS:
    // Emitted by setField() before the new layout exists: a handler that reads endX or visibleText
    // here still gets the previous values.
    void layoutInputsChanged();
    void laidOut();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    // An equal value returns early, which avoids a layout pass and stops binding loops. The cache
    // has to be dropped before relayout(), since that is where the collapser runs again. Callers
    // pass true for the text, the term, the collapsed sentence and the line limit, and false for
    // all other inputs. Each changed input costs one full pass, so setting five of them lays the
    // text out five times.
    template <typename T>
    void setField(T& field, const T& value, bool dropsCache) {
        if (field == value) {
            return;
        }
        field = value;
        if (dropsCache) {
            m_collapser.dropCache();
        }
        Q_EMIT layoutInputsChanged();
        relayout();
    }
    void relayout();
    // Const and without a cache: it fills the caller's layout from m_result, the fonts and the
    // current width, so relayout() must have run for the current inputs.
    void buildLayout(QTextLayout& layout) const;

    QString m_text;
    QString m_term;
    bool m_showTerm = true;
    // Empty means none was given; relayout() then leaves the collapser's field unset.
    QString m_collapsedSentence;
    int m_maxCollapsedLines = 0;
    bool m_expanded = true;
    QFont m_font;
    QFont m_labelFont;
    QString m_expansionLabel;
    QString m_ellipsis = QStringLiteral("…");
    double m_lineHeight = 1.5;
    QColor m_color{Qt::black};
    QColor m_highlightColor{Qt::transparent};
    // -1 at both ends means no highlight. The end is exclusive: 4 and 9 cover five characters.
    int m_highlightStart = -1;
    int m_highlightEnd = -1;
    // Lives as long as the item, so that what it caches can serve several layout passes.
    ExampleSentenceCollapser m_collapser;
    // The single source for drawing, hit testing and readable text. The marks in its span are
    // start and end positions within the span's own text.
    ExampleSentenceCollapseResult m_result;
    double m_endX = 0;
    double m_endY = 0;
};

}  // namespace corvanta
