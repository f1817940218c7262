#pragma once

#include "models/login_user.h"
#include "pages/home/tool_destination.h"
#include "pages/learning_plan/page/learning_plan_section_actions.h"
#include "router/app_page_requests.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <optional>

namespace corvanta {

class AppRouter;

// What the personal vocabulary's "vocabulary-export-destination" page shows for the tool it was
// opened for, and what that page is given.
struct VocabularyExportDestinationRequest {
    ToolDestination destination = ToolDestination::WrongWordExport;
    QUrl page;
    std::optional<LoginUser> user;
    // The export page's book chosen first and its plan, when one was in scope.
    QString initialCorpusName;
    QPointer<QObject> planController;
    // The printable word book's arguments: that page opens through the word book's opener.
    std::optional<PdfWordBookPageArguments> pdfWordBook;
};

// The page and arguments for a destination: the printable word book at the personal
// vocabulary's first section, the wrong-words page, or (any other tool) the export page pointed
// at the personal vocabulary.
VocabularyExportDestinationRequest vocabularyExportDestinationRequest(
    ToolDestination destination, std::optional<LoginUser> user, QObject* planController);

// The requests waiting for their "vocabulary-export-destination" page, by its key.
class VocabularyExportDestinationRequests
    : public AppPageRequests<VocabularyExportDestinationRequest> {
public:
    static VocabularyExportDestinationRequests& instance();
};

// Pushes "vocabulary-export-destination" with the primary navigation shown, for the signed-in
// `user` only, and completes once that page has closed. The plan is the one in the scope of
// `context` (the calling view). Without a user or a router nothing opens.
QCoro::Task<> openChapterExportDestination(QObject* context, ToolDestination destination,
                                           std::optional<LoginUser> user,
                                           AppRouter* router = nullptr);

}  // namespace corvanta
