/*
 * Colours a typed answer letter by letter against its target, then regroups the coloured letters
 * into runs to draw. The first step compares code points and the second works on grapheme
 * clusters, which can hold several of them. Joined in order, the spans give back the typed text,
 * and the second step measures its cluster boundaries on that joined text.
 */
#include "dictation_character_comparison.h"

#include "pages/dictation/main_controller/practice/practice_links.h"

#include <QTextBoundaryFinder>

#include <vector>

namespace corvanta {

namespace {

struct Letter {
    qsizetype start = 0;
    qsizetype length = 1;
    char32_t lower = 0;
};

// The code points of `text` with their place in UTF-16 units; a lone surrogate is a letter.
std::vector<Letter> lettersOf(const QString& text) {
    std::vector<Letter> letters;
    letters.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size();) {
        Letter letter;
        letter.start = i;
        const QChar unit = text.at(i);
        char32_t code = unit.unicode();
        // A high surrogate without a low one after it keeps length 1 and its own value, so the
        // loop still advances.
        if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(unit, text.at(i + 1));
            letter.length = 2;
        }
        // Lowercasing one code point yields one code point, so case never shifts the positions
        // being compared.
        letter.lower = QChar::toLower(code);
        letters.push_back(letter);
        i += letter.length;
    }
    return letters;
}

}  // namespace

QList<DictationTextSpan> buildDictationCharacterComparisonSpans(
    const QColor& matchColour, const QColor& mismatchColour, const QString& text,
    const QString& target, bool compare, std::optional<DictationComposingRange> composingRange,
    DictationAnswerMarking marking) {
    if (text.isEmpty()) {
        return {DictationTextSpan{}};
    }
    const bool composing = composingRange && composingRange->isActive();
    const std::vector<Letter> typed = lettersOf(text);
    const std::vector<Letter> expected = compare ? lettersOf(target) : std::vector<Letter>{};
    QList<DictationTextSpan> spans;
    spans.reserve(static_cast<qsizetype>(typed.size()));
    bool anyMismatch = false;
    for (size_t i = 0; i < typed.size(); ++i) {
        const Letter& letter = typed[i];
        DictationTextSpan span;
        span.text = text.mid(letter.start, letter.length);
        if (compare) {
            // The bounds check comes first, so letters past the target's end are mismatches:
            // "cart" against "cat" matches c and a, then r differs from t and the last t has no
            // partner.
            const bool same = i < expected.size() && letter.lower == expected[i].lower;
            anyMismatch = anyMismatch || !same;
            span.colour = same ? matchColour : mismatchColour;
        }
        // Only the letter's first unit is tested, so a range starting inside a surrogate pair
        // leaves that pair without underline.
        span.underlined =
            composing && composingRange->start <= letter.start && letter.start < composingRange->end;
        spans.append(span);
    }
    if (compare && marking == DictationAnswerMarking::given && !anyMismatch &&
        !practiceAnswerMatches(text, target)) {
        for (DictationTextSpan& span : spans) {
            span.colour = mismatchColour;
        }
    }
    return spans;
}

QList<DictationTextSpan> dictationDrawnRuns(const QList<DictationTextSpan>& spans,
                                            const QColor& mismatchColour) {
    QString text;
    for (const DictationTextSpan& span : spans) {
        text += span.text;
    }
    QList<DictationTextSpan> runs;
    if (text.isEmpty()) {
        return runs;
    }
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    qsizetype spanIndex = 0;
    qsizetype clusterStart = 0;
    for (qsizetype end = clusters.toNextBoundary(); end != -1; end = clusters.toNextBoundary()) {
        if (end <= clusterStart) {
            continue;
        }
        // The spans that start inside [clusterStart, end) make up this cluster.
        DictationTextSpan cluster;
        cluster.text = text.mid(clusterStart, end - clusterStart);
        bool first = true;
        // spanIndex carries over between clusters, so a span is used once, in the cluster where it
        // starts. For e plus a combining accent the cluster is [0, 2) and takes two spans; a
        // mismatched accent recolours the whole cluster.
        for (qsizetype at = clusterStart; at < end && spanIndex < spans.size(); ++spanIndex) {
            const DictationTextSpan& span = spans.at(spanIndex);
            if (first) {
                cluster.colour = span.colour;
                first = false;
            } else if (span.colour == QColor(mismatchColour)) {
                cluster.colour = span.colour;
            }
            cluster.underlined = cluster.underlined || span.underlined;
            at += span.text.size();
        }
        // Colour and underline must both agree to join: "cart" against "cat" without underlines
        // becomes "ca" and "rt".
        if (!runs.isEmpty() && runs.back().colour == cluster.colour &&
            runs.back().underlined == cluster.underlined) {
            runs.back().text += cluster.text;
        } else {
            runs.append(cluster);
        }
        clusterStart = end;
    }
    return runs;
}

}  // namespace corvanta
