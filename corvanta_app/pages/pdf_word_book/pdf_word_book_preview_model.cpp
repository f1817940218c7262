/*
 * Turns a word list into nested variant maps, one per printed page, for the preview's views to
 * draw. PdfWordBookHtml decides which words share a page and PdfWordBookTextMetrics gives the type
 * sizes, so page breaks and sizes are not worked out a second time here. Dictation tables give one
 * row per word, every other layout gives rows of a left and a right card. The remaining functions
 * compute the scale, width and height the pages are shown at.
 */
#include "pages/pdf_word_book/pdf_word_book_preview_model.h"

#include <QVariantMap>

#include <algorithm>

#include "services/pdf_word_book/pdf_word_book_html.h"
#include "services/pdf_word_book/pdf_word_book_text_metrics.h"
#include "services/utils/text_semantics.h"
#include "theme/app_font_sizes.h"

namespace corvanta {

namespace {

using Metrics = PdfWordBookTextMetrics;

QString phoneticOf(const WordData& word) {
    return jsTrim(word.phonetic).isEmpty() ? QString() : Metrics::displayPhonetic(word.phonetic);
}

// The entry's index counts from zero: it is shown plus one, and taken modulo the palette size it
// picks the background, so the colours repeat once the palette is used up.
QVariant card(const PdfWordBookCardEntry& entry) {
    const QStringList palette = PdfWordBookHtml::cardPalette();
    return QVariantMap{
        {QStringLiteral("number"), entry.index + 1},
        {QStringLiteral("word"), entry.word.word},
        {QStringLiteral("phonetic"), phoneticOf(entry.word)},
        {QStringLiteral("meaning"), Metrics::normalizedMeaning(entry.word.transStr)},
        {QStringLiteral("background"), palette.at(entry.index % palette.size())},
        {QStringLiteral("titleMm"),
         Metrics::effectivePoints(entry.word, Metrics::cardTitlePoints(entry.word))},
        {QStringLiteral("textMm"), Metrics::effectivePoints(entry.word, AppFontSizes::scaled(4))},
    };
}

}  // namespace

QVariantList PdfWordBookPreviewModel::pages(PdfWordBookLayout layout,
                                            const QList<WordData>& words) {
    QVariantList pages;
    if (layout == PdfWordBookLayout::dictationTable) {
        // Counts the words on earlier pages so that numbering runs on: after a first page of 20
        // words the second page starts at 21.
        int first = 0;
        for (const QList<WordData>& page : PdfWordBookHtml::paginateDictationTablePages(words)) {
            QVariantList rows;
            for (qsizetype i = 0; i < page.size(); ++i) {
                const WordData& word = page.at(i);
                rows.append(QVariantMap{
                    {QStringLiteral("number"), first + static_cast<int>(i) + 1},
                    {QStringLiteral("word"), word.word},
                    {QStringLiteral("phonetic"), phoneticOf(word)},
                    // The preview shows the stored meaning, unlike the printed table.
                    {QStringLiteral("meaning"), word.transStr},
                    {QStringLiteral("longContent"), Metrics::isLongContent(word)},
                    {QStringLiteral("wordMm"),
                     Metrics::effectivePoints(word, AppFontSizes::scaled(4))},
                    {QStringLiteral("phoneticMm"),
                     Metrics::effectivePoints(word, AppFontSizes::scaled(3))},
                    {QStringLiteral("meaningMm"),
                     Metrics::effectivePoints(word, AppFontSizes::scaled(4))},
                });
            }
            pages.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("table")},
                                     {QStringLiteral("rows"), rows}});
            first += static_cast<int>(page.size());
        }
        return pages;
    }
    for (const PdfWordBookCardPage& page : PdfWordBookHtml::paginateCardPages(words)) {
        QVariantList rows;
        // The columns can differ in length. With three cards on the left and two on the right
        // there are three rows, and the last has a null right card.
        const qsizetype count = std::max(page.left.size(), page.right.size());
        for (qsizetype i = 0; i < count; ++i) {
            rows.append(QVariantMap{
                {QStringLiteral("left"), i < page.left.size() ? card(page.left.at(i)) : QVariant()},
                {QStringLiteral("right"),
                 i < page.right.size() ? card(page.right.at(i)) : QVariant()},
            });
        }
        pages.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("cards")},
                                 {QStringLiteral("rows"), rows}});
    }
    return pages;
}

// A page with its two side gaps is about 838 pixels wide. A width of 600 gives about 0.72, 1200 is
// held at 1.0 so pages are not enlarged, and 100 is held at 0.25.
double PdfWordBookPreviewModel::fitScale(double availableWidth) {
    return std::clamp(availableWidth / (kPageWidth + 2 * kPageGap), kMinFitScale, 1.0);
}

// Wider than the view only once the scale has hit its floor: for a width of 100 the result is
// about 209, and the rest is scrolled to.
double PdfWordBookPreviewModel::contentWidth(double availableWidth) {
    return std::max(availableWidth, (kPageWidth + 2 * kPageGap) * fitScale(availableWidth));
}

// One gap above, one below and one between pages, unscaled: two pages take 2 * 1122.5 + 3 * 22,
// about 2311 pixels.
double PdfWordBookPreviewModel::eagerHeight(int pageCount) {
    return pageCount * kPageHeight + (pageCount + 1) * kPageGap;
}

}  // namespace corvanta
