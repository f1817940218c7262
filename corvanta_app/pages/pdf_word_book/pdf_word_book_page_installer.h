#pragma once

#include "router/app_page_requests.h"
#include "services/pdf_word_book/pdf_word_book_types.h"

namespace corvanta {

// What each pushed word book page was opened with, by its page key.
class PdfWordBookPageRequests : public AppPageRequests<PdfWordBookOpening> {
public:
    static PdfWordBookPageRequests& instance();
};

// Registers the page at "/home/pdf-word-book" and installs the opener every other opener goes
// through: it pushes the page with its opening and completes when the page closes.
void installPdfWordBookPage();

}  // namespace corvanta
