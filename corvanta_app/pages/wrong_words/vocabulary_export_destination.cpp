/*
 * Turns a chosen export destination into a page request and opens that page, staying suspended
 * until it closes. The printable book goes through its own opener; the other pages are pushed on
 * the router, with their request parked in a shared registry under the page's key until the page
 * is gone.
 */
#include "pages/wrong_words/vocabulary_export_destination.h"

#include "pages/main/main_page_learning_plan_scope.h"
#include "router/app_page_closed.h"
#include "router/app_router.h"
#include "services/pdf_word_book/pdf_word_book_page_opener.h"

#include <memory>

namespace corvanta {

namespace {

const QString kPersonalCorpus = QStringLiteral("personal_corpus");
const QString kPageId = QStringLiteral("vocabulary-export-destination");

}  // namespace

VocabularyExportDestinationRequest vocabularyExportDestinationRequest(
    ToolDestination destination, std::optional<LoginUser> user, QObject* planController) {
    VocabularyExportDestinationRequest request;
    request.destination = destination;
    // Copied, not moved, because the PDF case below still moves user into its own arguments.
    request.user = user;
    switch (destination) {
    case ToolDestination::PdfWordBook: {
        request.page = QUrl(QStringLiteral("qrc:/Corvanta/PdfWordBook/PdfWordBookPage.qml"));
        PdfWordBookPageArguments pdf;
        pdf.user = std::move(user);
        pdf.navigateToTool = [](QObject*, ToolDestination tool) { goToTool(tool); };
        // Whichever chapter's or section's menu opened it.
        pdf.initialSelection = PdfWordBookSelection{kPersonalCorpus, 0, 0};
        pdf.wrongWordsOnly = false;
        pdf.layout = PdfWordBookLayout::dictationTable;
        request.pdfWordBook = std::move(pdf);
        break;
    }
    case ToolDestination::WrongWords:
        request.page = QUrl(QStringLiteral("qrc:/Corvanta/WrongWords/WrongWordsPage.qml"));
        break;
    // Any other tool is rewritten to WrongWordExport, so request.destination can differ from the
    // argument. Only this case fills the initial book and the plan controller.
    default:
        request.destination = ToolDestination::WrongWordExport;
        request.page = QUrl(QStringLiteral("qrc:/Corvanta/WrongWords/WrongWordExportPage.qml"));
        request.initialCorpusName = kPersonalCorpus;
        request.planController = planController;
        break;
    }
    return request;
}

VocabularyExportDestinationRequests& VocabularyExportDestinationRequests::instance() {
    static VocabularyExportDestinationRequests requests;
    return requests;
}

QCoro::Task<> openChapterExportDestination(QObject* context, ToolDestination destination,
                                           std::optional<LoginUser> user, AppRouter* router) {
    // A QPointer, since the router could be destroyed while this coroutine is suspended. With no
    // router or no user, nothing opens.
    QPointer<AppRouter> guarded(router ? router : AppRouter::current());
    if (!user || !guarded) {
        co_return;
    }
    auto request = std::make_shared<const VocabularyExportDestinationRequest>(
        vocabularyExportDestinationRequest(destination, std::move(user),
                                           MainPageLearningPlanScope::maybeOf(context)));
    // The printable book opens through its own page's opener, with its arguments.
    if (request->pdfWordBook) {
        co_await openPdfWordBookPage(kPageId, request->pdfWordBook->opening());
        co_return;
    }
    VocabularyExportDestinationRequests& requests = VocabularyExportDestinationRequests::instance();
    // Parked before the push because the key exists only once pushSecondaryPage returns, while the
    // page may already ask for its request during the push. assignPending then files it under that
    // key.
    requests.setPending(request);
    const QString key = guarded->pushSecondaryPage(QVariant(request->page), kPageId);
    requests.assignPending(key);
    co_await whenAppPageClosed(guarded, key);
    // Runs only after the page has closed; dropping earlier would take the request from a page
    // still open, and not dropping would leave it in the registry, which lives as long as the
    // program.
    requests.drop(key);
}

}  // namespace corvanta
