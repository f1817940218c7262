#pragma once

#include <QList>
#include <QVariantList>

#include "models/word_data.h"
#include "services/pdf_word_book/pdf_word_book_types.h"

namespace corvanta {

// The printed pages in logical pixels for the on-screen preview: the same pagination as the
// document, its page frame and its type sizes, as plain maps the preview's views draw.
class PdfWordBookPreviewModel {
public:
    static constexpr double kPixelsPerMm = 96.0 / 25.4;
    static constexpr double kPageWidth = 210 * kPixelsPerMm;
    static constexpr double kPageHeight = 297 * kPixelsPerMm;
    static constexpr double kPageGap = 22;
    // From this many pages on, the pages are built lazily.
    static constexpr int kLazyFromPages = 3;

    // Table pages: {"kind": "table", "rows": [{"number", "word", "phonetic", "meaning",
    // "longContent", "wordMm", "phoneticMm", "meaningMm"}]}; card pages: {"kind": "cards",
    // "rows": [{"left", "right"}]}, each card {"number", "word", "phonetic", "meaning",
    // "background", "titleMm", "textMm"} or null.
    static QVariantList pages(PdfWordBookLayout layout, const QList<WordData>& words);

    // The pages shrink to the width they have, so that a whole page row is in view: a preview
    // cut at the window's edge hides the meaning column and the page count. Below a quarter of
    // their size they scroll instead.
    static constexpr double kMinFitScale = 0.25;
    static double fitScale(double availableWidth);
    static double contentWidth(double availableWidth);
    // The eager column's height for one or two pages.
    static double eagerHeight(int pageCount);
};

}  // namespace corvanta
