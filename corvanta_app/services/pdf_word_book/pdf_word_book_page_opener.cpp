/*
 * Keeps the one installed opener in a function-local static; opening a page awaits a copy of it,
 * so installing another meanwhile leaves the running call untouched.
 */
#include "services/pdf_word_book/pdf_word_book_page_opener.h"

namespace corvanta {

namespace {

PdfWordBookPageOpener& installed() {
    static PdfWordBookPageOpener opener;
    return opener;
}

}  // namespace

void installPdfWordBookPageOpener(PdfWordBookPageOpener opener) {
    installed() = std::move(opener);
}

QCoro::Task<> openPdfWordBookPage(QString pageId, PdfWordBookOpening opening) {
    const PdfWordBookPageOpener opener = installed();
    if (opener) {
        co_await opener(std::move(pageId), std::move(opening));
    }
}

}  // namespace corvanta
