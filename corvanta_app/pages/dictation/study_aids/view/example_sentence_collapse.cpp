/*
 * Decides how much of an example sentence is shown when collapsed, by laying the text out and
 * counting lines. collapse() first looks in its cache, then tries the full text, then a ready-made
 * shorter sentence, and last searches for the longest prefix that fits. The marks of the searched
 * term travel with the text as character ranges, because bold pieces are wider and change where
 * lines break. Every layout goes through lineCount(), which also counts them in m_layouts.
 */
#include "example_sentence_collapse.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextLayout>

#include <cmath>

#include "services/utils/text_semantics.h"

namespace corvanta {

ExampleSentenceSpan ExampleSentenceSpan::highlighted(const QString& text, const QString& term) {
    ExampleSentenceSpan span{text, {}};
    const QString needle = jsToLowerCase(term);
    // An empty term would match at every position without moving forward, so the loop below would
    // not end.
    if (needle.isEmpty()) {
        return span;
    }
    const QString haystack = jsToLowerCase(text);
    qsizetype from = 0;
    while (true) {
        const qsizetype at = haystack.indexOf(needle, from);
        if (at < 0) {
            break;
        }
        span.marks.append({static_cast<int>(at), static_cast<int>(at + needle.size())});
        // Continues after the match, so marks do not overlap: "aa" in "aaa" gives the one range
        // [0, 2).
        from = at + needle.size();
    }
    return span;
}

ExampleSentenceSpan ExampleSentenceSpan::take(int length) const {
    ExampleSentenceSpan part{text.left(length), {}};
    for (const auto& [start, end] : marks) {
        // Marks beyond the cut are dropped and one across it is clipped: [10, 16) taken to length
        // 12 becomes [10, 12).
        if (start < length) {
            part.marks.append({start, std::min(end, length)});
        }
    }
    return part;
}

QString ExampleSentenceCollapser::cleanExpansionActionLabel(const QString& label) {
    // Anchored at the start, so dots inside the label stay: "... Show more " becomes "Show more".
    static const QRegularExpression leading(QStringLiteral("^(\\.{3}|…)\\s*"));
    QString cleaned = label;
    cleaned.remove(leading);
    while (!cleaned.isEmpty() && isJsWhiteSpace(cleaned.back().unicode())) {
        cleaned.chop(1);
    }
    return cleaned;
}

int ExampleSentenceCollapser::lineCount(const ExampleSentenceSpan& span, const QString& suffix,
                                        const QFont& font, double width, double* lastLineWidth) {
    ++m_layouts;
    QTextLayout layout(span.text + suffix, font);
    QList<QTextLayout::FormatRange> formats;
    // The ranges refer to span.text, so the suffix after it is measured in the normal weight.
    for (const auto& [start, end] : span.marks) {
        QTextLayout::FormatRange range;
        range.start = start;
        range.length = end - start;
        range.format.setFontWeight(QFont::Bold);
        formats.append(range);
    }
    layout.setFormats(formats);
    QTextOption option;
    // Breaks between words where possible, but splits a word that is wider than the line instead
    // of letting it run over.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    double last = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(std::max(0.0, width));
        // Overwritten for each line, so after the loop it holds the width of the last one, which
        // fitsWithExpansionAction() needs to place the label.
        last = line.naturalTextWidth();
        ++lines;
    }
    layout.endLayout();
    if (lastLineWidth) {
        *lastLineWidth = last;
    }
    // Empty text still counts as one line.
    return std::max(lines, 1);
}

bool ExampleSentenceCollapser::fitsWithExpansionAction(const ExampleSentenceSpan& span,
                                                       const QString& suffix,
                                                       const ExampleSentenceCollapseInput& input) {
    const double width = std::max(0.0, input.width - kFitInset);
    const QFontMetricsF label(input.labelFont);
    const double placeholder = label.horizontalAdvance(input.expansionLabel) + 15;
    double last = 0;
    int lines = lineCount(span, suffix, input.font, width, &last);
    // The placeholder stays whole: when it does not fit after the last line it starts a new one.
    if (last + placeholder > width) {
        ++lines;
    }
    return lines <= kFitLines;
}

ExampleSentenceCollapseResult ExampleSentenceCollapser::binarySearchTruncation(
    const ExampleSentenceSpan& span, const ExampleSentenceCollapseInput& input) {
    int low = 0;
    int high = static_cast<int>(span.text.size());
    while (low < high) {
        // Rounded up so that the range shrinks each time. With low 4 and high 5, rounding down
        // would try 4 again and again; rounding up tries 5 and ends either way. If no prefix fits,
        // low ends at 0.
        const int mid = (low + high + 1) / 2;
        if (fitsWithExpansionAction(span.take(mid), input.ellipsis, input)) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    int cut = low;
    const qsizetype space = low > 0 ? span.text.lastIndexOf(u' ', low) : -1;
    // Steps back to a nearby space to avoid ending inside a word. With low 40 and a space at 33
    // the cut moves to 33; with the space at 20 it stays at 40, as too much text would be lost.
    if (space > 0 && low - space <= kSpaceCutReach) {
        cut = static_cast<int>(space);
    }
    QString kept = span.text.left(cut);
    while (!kept.isEmpty() && isJsWhiteSpace(kept.back().unicode())) {
        kept.chop(1);
    }
    ExampleSentenceCollapseResult result;
    result.truncated = true;
    // Cut again from the span by the trimmed length, so the marks match the text that is kept.
    result.span = span.take(static_cast<int>(kept.size()));
    result.withEllipsis = true;
    result.visibleText = kept + QStringLiteral("…");
    return result;
}

ExampleSentenceCollapseResult ExampleSentenceCollapser::collapse(
    const ExampleSentenceCollapseInput& input) {
    const ExampleSentenceSpan full = ExampleSentenceSpan::highlighted(input.text, input.term);
    ExampleSentenceCollapseResult whole{false, full, false, input.text};
    if (input.maxCollapsedLines <= 0) {
        return whole;
    }
    // pixelSize() is -1 for a font set in points, so the point size stands in. The value serves
    // only to recognise the same font in the cache.
    const double pixelSize = input.font.pixelSize() > 0 ? input.font.pixelSize()
                                                        : input.font.pointSizeF();
    if (m_cache && m_cache->text == input.text && m_cache->lines == input.maxCollapsedLines &&
        m_cache->pixelSize == pixelSize && m_cache->family == input.font.family() &&
        std::abs(m_cache->width - input.width) <= 1.0) {
        // Expanded text is returned whole, but the flag still says whether collapsing would
        // shorten it.
        if (input.expanded) {
            whole.truncated = m_cache->result.truncated;
            return whole;
        }
        return m_cache->result;
    }
    ExampleSentenceCollapseResult collapsed;
    // Measured at the full width without room for the label, since a sentence that fits needs no
    // expansion action.
    if (lineCount(full, QString(), input.font, input.width) <= input.maxCollapsedLines) {
        collapsed = whole;
    } else {
        const ExampleSentenceSpan proposed =
            input.collapsedSentence
                ? ExampleSentenceSpan::highlighted(*input.collapsedSentence, input.term)
                : ExampleSentenceSpan{};
        // The supplied short sentence is used as it stands, without an ellipsis, but only if the
        // label fits with it.
        if (input.collapsedSentence && fitsWithExpansionAction(proposed, QString(), input)) {
            collapsed = {true, proposed, false, *input.collapsedSentence};
        } else {
            collapsed = binarySearchTruncation(full, input);
        }
    }
    // Stores the width that was measured. A hit does not update it, so small changes cannot add
    // up: after 300, a width of 300.8 reuses the result and 301.5 measures again.
    m_cache = Cache{input.text, input.maxCollapsedLines, pixelSize, input.font.family(),
                    input.width, collapsed};
    if (input.expanded) {
        whole.truncated = collapsed.truncated;
        return whole;
    }
    return collapsed;
}

}  // namespace corvanta
