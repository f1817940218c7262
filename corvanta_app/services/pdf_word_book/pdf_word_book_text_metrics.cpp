/*
 * Estimates the room a word's texts take without laying them out, and rewrites phonetics and
 * meanings for display. textUnits() weighs code points and lineCount() turns that weight into
 * lines, while isLongContent() and cardTitlePoints() compare plain counts with the header's
 * limits. No function keeps state, but title sizes follow AppFontSizes::scaled().
 */
#include "services/pdf_word_book/pdf_word_book_text_metrics.h"

#include <algorithm>
#include <cmath>

#include "services/utils/text_semantics.h"
#include "theme/app_font_sizes.h"

namespace corvanta {

namespace {

// Hands `visit` the code points in text order; an unpaired surrogate is passed on as its own unit
// value.
template <typename Visit>
void forEachCodePoint(const QString& text, Visit visit) {
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar ch = text.at(i);
        if (ch.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            visit(QChar::surrogateToUcs4(ch, text.at(i + 1)));
            ++i;
        } else {
            visit(static_cast<char32_t>(ch.unicode()));
        }
    }
}

}  // namespace

int PdfWordBookTextMetrics::codePointCount(const QString& text) {
    // Every unit but the second of each pair: a book counts several texts of each word.
    const qsizetype size = text.size();
    qsizetype count = size;
    for (qsizetype i = 0; i + 1 < size; ++i) {
        if (text.at(i).isHighSurrogate() && text.at(i + 1).isLowSurrogate()) {
            --count;
            ++i;
        }
    }
    return static_cast<int>(count);
}

double PdfWordBookTextMetrics::textUnits(const QString& text) {
    double units = 0;
    forEachCodePoint(text, [&units](char32_t code) { units += code < 0x300 ? 0.55 : 1.0; });
    return units;
}

// Blank text still takes one line. Twenty ASCII letters at 5 mm in a 30 mm column are 11 units, 55
// mm of text, so 1.83 rounds up to 2 lines.
int PdfWordBookTextMetrics::lineCount(const QString& text, double fontMm, double widthMm) {
    if (jsTrim(text).isEmpty()) {
        return 1;
    }
    return std::max(1, static_cast<int>(std::ceil(textUnits(text) * fontMm / widthMm)));
}

bool PdfWordBookTextMetrics::isLongContent(const WordData& word) {
    return codePointCount(word.word) > kLongWordCodePoints ||
           codePointCount(word.phonetic) > kLongPhoneticCodePoints ||
           codePointCount(word.transStr) > kLongMeaningCodePoints;
}

// A word of exactly 40 code points still gets the larger size.
double PdfWordBookTextMetrics::cardTitlePoints(const WordData& word) {
    return codePointCount(word.word) <= kLongWordCodePoints ? AppFontSizes::scaled(6)
                                                            : AppFontSizes::scaled(5);
}

// Long content loses 2 points: 9 becomes 7, while 2.5 stops at 1.
double PdfWordBookTextMetrics::effectivePoints(const WordData& word, double points) {
    return std::max(1.0, points - (isLongContent(word) ? 2.0 : 0.0));
}

QString PdfWordBookTextMetrics::displayPhonetic(const QString& text) {
    // The slashes the learner wrote become spaces, the ends are trimmed of both, and the text is
    // written once: a book does this for every word.
    const auto edge = [](QChar ch) { return ch == u'/' || isJsWhiteSpace(ch.unicode()); };
    // Slashes and blanks are trimmed together in whatever order they come, so " /rʌn/ " is shown
    // as "/ rʌn /".
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && edge(text.at(begin))) {
        ++begin;
    }
    while (end > begin && edge(text.at(end - 1))) {
        --end;
    }
    if (begin == end) {
        return {};
    }
    QString shown;
    // The four extra units are the opening "/ " and the closing " /".
    shown.reserve(end - begin + 4);
    shown += QLatin1StringView("/ ");
    for (qsizetype i = begin; i < end; ++i) {
        const QChar ch = text.at(i);
        shown += ch == u'/' ? QChar(u' ') : ch;
    }
    shown += QLatin1StringView(" /");
    return shown;
}

// Each replacement is one unit for one unit, so the text keeps its length.
QString PdfWordBookTextMetrics::normalizedMeaning(const QString& text) {
    QString meaning = text;
    meaning.replace(QChar(0xFF1B), QLatin1Char(';'));
    meaning.replace(QChar(0xFF0C), QLatin1Char(','));
    meaning.replace(QChar(0xFF08), QLatin1Char('('));
    meaning.replace(QChar(0xFF09), QLatin1Char(')'));
    return meaning;
}

}  // namespace corvanta
