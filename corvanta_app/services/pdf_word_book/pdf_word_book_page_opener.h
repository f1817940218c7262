#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

#include "services/pdf_word_book/pdf_word_book_types.h"

namespace corvanta {

// Pushes the word book page under `pageId` with what its opener hands over and completes when
// that page closes.
using PdfWordBookPageOpener = std::function<QCoro::Task<>(QString pageId, PdfWordBookOpening)>;

// The module entry installs the page's opener; the openers below it reach the page through it.
void installPdfWordBookPageOpener(PdfWordBookPageOpener opener);
// Completes at once while no opener is installed.
QCoro::Task<> openPdfWordBookPage(QString pageId, PdfWordBookOpening opening);

}  // namespace corvanta
