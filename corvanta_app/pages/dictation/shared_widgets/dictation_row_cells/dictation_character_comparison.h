#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace corvanta {

// A text span of the per-letter colouring: one letter with its colour and underline.
struct DictationTextSpan {
    QString text;
    // Empty: the span takes the style's own colour.
    std::optional<QColor> colour;
    bool underlined = false;

    bool operator==(const DictationTextSpan&) const = default;
};

// The input method's composing range in UTF-16 units, [start, end).
struct DictationComposingRange {
    int start = -1;
    int end = -1;

    bool isActive() const { return start >= 0 && end >= 0 && start != end; }
    bool operator==(const DictationComposingRange&) const = default;
};

// Whether the letters are still being typed or stand as a given answer (a saved answer, the
// answer under review). A given answer that is wrong must not look right: one that is only the
// start of the target (every letter matches, the rest missing) is drawn all in the mismatch
// colour. The missing letters are never drawn.
enum class DictationAnswerMarking { typing, given };

inline constexpr QRgb kDictationComposingUnderlineColour = 0xFF3B82F6;
inline constexpr double kDictationComposingUnderlineThickness = 0.5;
inline constexpr QRgb kDictationMismatchColour = 0xFFEF4444;

// Position by position and case-insensitively, one span per code point, so that a character
// beyond 16 bits (a surrogate pair) is one letter; a combining mark is a letter of its own.
// Nothing is aligned, so one missing letter turns every later letter into a mismatch. Target
// letters beyond the text are not drawn. Linear in the lengths of both texts.
QList<DictationTextSpan> buildDictationCharacterComparisonSpans(
    const QColor& matchColour, const QColor& mismatchColour, const QString& text,
    const QString& target, bool compare = true,
    std::optional<DictationComposingRange> composingRange = std::nullopt,
    DictationAnswerMarking marking = DictationAnswerMarking::typing);

// The spans as runs to draw: a grapheme cluster (a letter with its combining marks, an emoji
// sequence) is never split between runs, since a text layout shapes each run alone; a cluster
// whose letters differ takes the mismatch colour when one of them has it, else its first
// letter's look. Neighbours that look the same are joined, so a long answer is a few runs.
QList<DictationTextSpan> dictationDrawnRuns(const QList<DictationTextSpan>& spans,
                                            const QColor& mismatchColour);

}  // namespace corvanta
