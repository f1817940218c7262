#pragma once

#include <QString>

#include "models/word_data.h"

namespace corvanta {

// The text measures the printed word book and its preview share, in millimetres at the current
// font scale, so that both break pages at the same words.
class PdfWordBookTextMetrics {
public:
    static constexpr int kLongWordCodePoints = 40;
    static constexpr int kLongPhoneticCodePoints = 60;
    static constexpr int kLongMeaningCodePoints = 80;

    // The stored texts, untrimmed, counted by code points.
    static bool isLongContent(const WordData& word);
    static double cardTitlePoints(const WordData& word);
    // Only the preview draws long content smaller this way; never below 1.
    static double effectivePoints(const WordData& word, double points);

    // A surrogate pair is one code point, an unpaired surrogate one by itself.
    static int codePointCount(const QString& text);
    // 0.55 per code point below U+0300, 1 for every other.
    static double textUnits(const QString& text);
    static int lineCount(const QString& text, double fontMm, double widthMm);

    // "/ ipa /", or empty for a phonetic of slashes and blanks only.
    static QString displayPhonetic(const QString& text);
    // Full-width ；，（） as their ASCII forms.
    static QString normalizedMeaning(const QString& text);
};

}  // namespace corvanta
