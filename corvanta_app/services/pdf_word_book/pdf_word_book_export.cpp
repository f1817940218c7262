/*
 * Delivers the word book as a PDF: the backend renders the HTML and the reply is saved, and when a
 * step of that throws, the local component renders it and the learner saves or prints it.
 * downloadPdfWordBook drives both paths under one processing overlay, holds a failure of the local
 * path until the overlay is closed and the client disposed, and then rethrows it. A cancelled
 * dialog is an answer, not a failure, so it starts no other path.
 */
#include "services/pdf_word_book/pdf_word_book_export.h"

#include <QStringDecoder>

#include <algorithm>

#include "l10n/uii18n.h"
#include "services/backend/backend_api_exception.h"
#include "services/backend/backend_crypto.h"
#include "services/backend/backend_http_client.h"
#include "services/backup/file_dialogs.h"
#include "services/backup/save_binary_file.h"
#include "services/network/wire_network_client.h"
#include "services/pdf_word_book/pdf_printing_component.h"
#include "services/utils/json.h"
#include "services/utils/json_parse.h"
#include "services/utils/text_semantics.h"
#include "widgets/app_processing_controller.h"

namespace corvanta {

namespace {

const QString kExportPath = QStringLiteral("/wordbook/export-pdf");
constexpr int kStatusOk = 200;
constexpr std::chrono::milliseconds kExportTimeout{120000};
constexpr std::chrono::milliseconds kAfterSave{300};

QByteArray requestBody(const QString& fileName, const QString& html) {
    Json body = Json::object();
    body["html"] = html.toStdString();
    body["filename"] = fileName.toStdString();
    return QByteArray::fromStdString(jsonDump(body));
}

}  // namespace

bool isPdfBytes(const QByteArray& bytes) {
    return bytes.size() >= 5 && bytes.startsWith("%PDF-");
}

QString pdfWordBookErrorMessage(const QByteArray& body, int statusCode) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    // decode() converts lazily, so the QString has to be made before hasError() is asked; with
    // auto the check would come too early.
    const QString text = decoder.decode(body);
    if (!decoder.hasError()) {
        try {
            const Json reply = jsonParse(text.toStdString());
            // The checks run left to right, so a reply such as [] is not indexed by name. {"msg":"
            // full "} gives "full"; a blank msg or broken UTF-8 gives the text with the status.
            if (reply.is_object() && reply.contains("msg") && reply["msg"].is_string()) {
                const QString message =
                    jsTrim(QString::fromStdString(reply["msg"].get<std::string>()));
                if (!message.isEmpty()) {
                    return message;
                }
            }
        } catch (...) {
        }
    }
    return UiI18n::tr(QStringLiteral("pdf.export.http.failed"), {statusCode});
}

QCoro::Task<bool> printPdfWordBookFallback(QString fileName, QString html) {
    // Holding the pointer keeps this component alive across the waits even if another is installed
    // meanwhile.
    const std::shared_ptr<PdfPrintingComponent> printing = pdfPrintingComponent();
    const QByteArray pdf = co_await printing->convertHtml(html);
    bool saveFailed = false;
    QString path;
    // Named: this compiler cannot take a braced list as an operand of co_await.
    const QStringList pdfType{QStringLiteral("PDF (*.pdf)")};
    try {
        path = co_await fileDialogs()->chooseSaveFile(
            UiI18n::tr(QStringLiteral("common.save.pdf.wordBook")), fileName, pdfType);
        if (!jsTrim(path).isEmpty()) {
            writeBinaryFile(path, pdf);
        }
    } catch (...) {
        // co_await is not allowed inside a handler, so the failure is noted here and the print
        // dialog opened further down.
        saveFailed = true;
    }
    if (!saveFailed) {
        co_return !jsTrim(path).isEmpty();
    }
    co_return co_await printing->printPdf(fileName, pdf);
}

QCoro::Task<bool> downloadPdfWordBook(QString fileName, QString html,
                                      PdfWordBookExportOptions options) {
    const TimerFactory timers = options.timers ? options.timers : qtTimerFactory();
    const MonotonicClock clock = options.clock ? options.clock : systemMonotonicClock();
    AppProcessingController* processing =
        options.processing ? options.processing : AppProcessingController::instance();
    // The factory returns a raw pointer; from here on the call owns it.
    std::unique_ptr<BackendHttpClient> client(
        options.makeClient ? options.makeClient()
                           : new BackendHttpClient(new WireNetworkClient(), BackendCrypto()));
    const qint64 started = clock();

    const QString downloading = UiI18n::tr(QStringLiteral("common.downloading.pdf"));
    AppProcessingOptions overlay;
    overlay.dismissible = true;
    const AppProcessingTaskPtr task = processing->show(downloading, overlay);
    co_await task->whenShown();

    std::exception_ptr failure;
    bool delivered = false;
    // True once the server path ran to its end, a cancelled save dialog included. delivered alone
    // could not tell a cancel from a failure, and a cancel would then start the local path.
    bool serverDelivered = false;
    try {
        BackendRawRequestOptions request;
        request.bodyBytes = requestBody(fileName, html);
        request.timeout = kExportTimeout;
        request.onProgress = [task, downloading](const BackendTransferProgress& progress) {
            if (progress.direction != BackendTransferDirection::download ||
                progress.bytesTransferred <= 0) {
                return;
            }
            // A transfer without a ratio leaves the overlay as it is.
            if (const std::optional<double> ratio = progress.ratio()) {
                task->update({.message = downloading, .progress = std::clamp(*ratio, 0.0, 1.0)});
            }
        };
        const HeaderMap headers{
            {QStringLiteral("Content-Type"), QStringLiteral("application/json; charset=utf-8")},
            {QStringLiteral("Accept"), QStringLiteral("application/pdf")}};
        const NetworkResponse reply =
            co_await client->requestRaw(QStringLiteral("POST"), kExportPath, headers, request);
        // A 200 with another body, say a JSON error, is refused too. The throw is swallowed below
        // and leads to the local path.
        if (reply.statusCode() != kStatusOk || !isPdfBytes(reply.bodyBytes())) {
            throw BackendApiException(
                pdfWordBookErrorMessage(reply.bodyBytes(), reply.statusCode()), reply.statusCode());
        }
        task->update({.message = UiI18n::tr(QStringLiteral("common.saving.pdf")), .progress = 1.0});
        const QString path = co_await saveBinaryFile(fileName, reply.bodyBytes());
        co_await delayFor(kAfterSave, timers);
        // A cancelled save dialog answers "": nothing was delivered.
        delivered = !jsTrim(path).isEmpty();
        serverDelivered = true;
    } catch (...) {
    }
    if (!serverDelivered) {
        task->update({.message = UiI18n::tr(QStringLiteral("common.backend.pdf.localPrint")),
                      .clearProgress = true});
        // A failure here is stored, not passed on at once, since the overlay still has to close
        // and the client to be disposed.
        try {
            delivered = co_await printPdfWordBookFallback(fileName, html);
        } catch (const std::exception& error) {
            failure = std::make_exception_ptr(PdfWordBookExportException(
                UiI18n::tr(QStringLiteral("export.failed.value"), {error})));
        } catch (...) {
            failure = std::make_exception_ptr(PdfWordBookExportException(
                UiI18n::tr(QStringLiteral("export.failed.value"), {std::current_exception()})));
        }
    }
    // Counted from before the overlay was shown: after 300 ms the wait is 500 ms, after 800 ms or
    // more there is none.
    const qint64 elapsed = clock() - started;
    if (elapsed < kPdfWordBookOverlayFloorMs) {
        co_await delayFor(std::chrono::milliseconds(kPdfWordBookOverlayFloorMs - elapsed), timers);
    }
    task->close();
    client->dispose();
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return delivered;
}

}  // namespace corvanta
