/*
 * Opens the word book page on the current router and keeps the data it was opened with for as long
 * as it is up. The opening waits as pending during the push, is then filed under the page key the
 * router returns, and is dropped when that page closes.
 */
#include "pages/pdf_word_book/pdf_word_book_page_installer.h"

#include <QPointer>
#include <QUrl>

#include "router/app_page_closed.h"
#include "router/app_route_pages.h"
#include "router/app_router.h"
#include "services/pdf_word_book/pdf_word_book_page_opener.h"

namespace corvanta {

namespace {

const QUrl kPdfWordBookPage(QStringLiteral("qrc:/Corvanta/PdfWordBook/PdfWordBookPage.qml"));

QCoro::Task<> pushPdfWordBookPage(QString pageId, PdfWordBookOpening opening) {
    QPointer<AppRouter> router = AppRouter::current();
    if (!router) {
        co_return;
    }
    PdfWordBookPageRequests& requests = PdfWordBookPageRequests::instance();
    // The page key exists only once the push has returned, so the opening has to be pending before
    // it.
    requests.setPending(std::make_shared<const PdfWordBookOpening>(std::move(opening)));
    const QString key = router->pushSecondaryPage(QVariant(kPdfWordBookPage), pageId);
    requests.assignPending(key);
    co_await whenAppPageClosed(router, key);
    PdfWordBookPageRequests::instance().drop(key);
}

}  // namespace

PdfWordBookPageRequests& PdfWordBookPageRequests::instance() {
    static PdfWordBookPageRequests requests;
    return requests;
}

void installPdfWordBookPage() {
    AppRoutePages::registerPage(QStringLiteral("/home/pdf-word-book"), kPdfWordBookPage);
    installPdfWordBookPageOpener(&pushPdfWordBookPage);
}

}  // namespace corvanta
