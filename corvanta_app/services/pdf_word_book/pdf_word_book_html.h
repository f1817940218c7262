#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include "models/word_data.h"
#include "services/pdf_word_book/pdf_word_book_types.h"

namespace corvanta {

// The printable word book: one self-contained HTML document of A4 portrait pages, each page a
// `section`, broken before any markup by the millimetre estimates below so that the print and
// the on-screen preview break at the same words.
class PdfWordBookHtml {
public:
    struct Inputs {
        QString brandName;
        QString chapterName;
        QString corpusLabel;
        PdfWordBookLayout layout = PdfWordBookLayout::dictationTable;
        QColor primaryColor;
        QString sectionName;
        QList<WordData> words;
        // Heads every page; AppConfig's web-app origin unless given.
        std::optional<QString> webAppOrigin = std::nullopt;
    };

    static constexpr int kMaxTableRowsPerPage = 12;
    static constexpr double kTablePageHeightMm = 218;
    static constexpr double kTableHeadingMm = 8;
    static constexpr double kCardAreaHeightMm = 234;
    static constexpr double kCardRowGapMm = 5;

    static QString build(const Inputs& inputs);

    static QList<QList<WordData>> paginateDictationTablePages(const QList<WordData>& words);
    static QList<PdfWordBookCardPage> paginateCardPages(const QList<WordData>& words);

    static double estimateDictationRowHeightMm(const WordData& word);
    static double estimateCardHeightMm(const WordData& word);

    static QString layoutColor(PdfWordBookLayout layout);
    static QString layoutTitle(PdfWordBookLayout layout);
    static QStringList brandPalette();
    static QStringList cardPalette();

    static QString escape(const QString& text);
    static QString colorToHex(const QColor& color);
    static QString mm(double value);
};

// "vazevevo.rirevovi" for Chinese (any script or region), "app.brand.name" otherwise.
QString pdfWordBookBrandNameForLanguage(const QString& languageCode);

}  // namespace corvanta
