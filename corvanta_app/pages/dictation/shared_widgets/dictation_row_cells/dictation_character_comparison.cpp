#include "dictation_character_comparison.h"

namespace corvanta {

QList<DictationTextSpan> buildDictationCharacterComparisonSpans(
    const QColor& matchColour, const QColor& mismatchColour, const QString& text,
    const QString& target, bool compare, std::optional<DictationComposingRange> composingRange) {
    if (text.isEmpty()) {
        return {DictationTextSpan{}};
    }
    const bool composing = composingRange && composingRange->isActive();
    QList<DictationTextSpan> spans;
    spans.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        DictationTextSpan span;
        span.text = QString(text.at(i));
        if (compare) {
            const bool same = i < target.size() && text.at(i).toLower() == target.at(i).toLower();
            span.colour = same ? matchColour : mismatchColour;
        }
        span.underlined = composing && composingRange->start <= i && i < composingRange->end;
        spans.append(span);
    }
    return spans;
}

}  // namespace corvanta
