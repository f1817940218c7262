#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

#include "services/backend/backend_api_exception.h"
#include "services/utils/timers.h"

namespace corvanta {

class AppProcessingController;
class BackendHttpClient;

struct PdfWordBookExportOptions {
    // A client of the call's own, disposed when it ends; the configured backend's unless given.
    std::function<BackendHttpClient*()> makeClient;
    TimerFactory timers;
    MonotonicClock clock;
    // AppProcessingController::instance() unless given.
    AppProcessingController* processing = nullptr;
};

inline constexpr int kPdfWordBookOverlayFloorMs = 800;

// The export's own failure: its message already reads "export.failed.value" with the cause, so
// a caller shows it as it is.
class PdfWordBookExportException : public BackendApiException {
public:
    using BackendApiException::BackendApiException;
};

// The backend renders the document and the learner saves it; any failure of that renders,
// saves or prints it locally. True when a PDF was delivered, false when the learner cancelled a
// save dialog (the server's one included) or the print dialog. Throws "export.failed.value"
// when the local path fails too.
QCoro::Task<bool> downloadPdfWordBook(QString fileName, QString html,
                                      PdfWordBookExportOptions options = {});

// The local path alone: render, then the save dialog, then the print dialog when saving fails.
QCoro::Task<bool> printPdfWordBookFallback(QString fileName, QString html);

// The failed reply's "msg", trimmed, else "pdf.export.http.failed" with the status.
QString pdfWordBookErrorMessage(const QByteArray& body, int statusCode);
// At least five bytes, starting "%PDF-".
bool isPdfBytes(const QByteArray& bytes);

}  // namespace corvanta
