#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace corvanta {

// A text span of the per-letter colouring: one UTF-16 unit with its colour and underline.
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

inline constexpr QRgb kDictationComposingUnderlineColour = 0xFF3B82F6;
inline constexpr double kDictationComposingUnderlineThickness = 0.5;
inline constexpr QRgb kDictationMismatchColour = 0xFFEF4444;

// Position by position and case-insensitively: nothing is aligned, so one missing letter turns
// every later letter into a mismatch. Target letters beyond the text are not drawn.
QList<DictationTextSpan> buildDictationCharacterComparisonSpans(
    const QColor& matchColour, const QColor& mismatchColour, const QString& text,
    const QString& target, bool compare = true,
    std::optional<DictationComposingRange> composingRange = std::nullopt);

}  // namespace corvanta
