// The word book's PDF export: "/api/wordbook/export-pdf" takes the document as plain JSON
// ({"html", "filename"}) and answers the PDF itself, not the envelope. The document is rendered
// by the renderer program beside the stand-in, as the real service renders it.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

#include <unistd.h>

#include "dev_backend.h"
#include "dev_util.h"

namespace corvanta::devserver {

namespace {

// Without the "/api" prefix, which the route and the log lines add themselves.
const QString kWordBookPdfPath = QStringLiteral("/wordbook/export-pdf");
constexpr int kCodeOk = 200;

// Longer than the 90 seconds after which the renderer gives up by itself, so its own reason
// normally arrives before this limit kills it.
constexpr int kRenderLimitMs = 100000;
// Compared with the whole request body, JSON included, not with the HTML alone.
constexpr qsizetype kMaxDocumentBytes = 32 * 1024 * 1024;

// The renderer beside the stand-in; the web engine wants a GUI application object, which a
// console server has not.
QString rendererProgram() {
    // Looked up beside the running executable, so neither the working folder nor PATH matters.
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("corvanta_devserver_pdf_renderer"));
}

// Renders the posted document as the real service does, then answers `done` with the PDF, or
// with empty bytes and the reason. The document is a file of a private folder and the renderer
// loads it with scripts off.
void renderDocument(QObject* context, const QString& html,
                    std::function<void(QByteArray pdf, QString error)> done) {
    // QTemporaryDir deletes its folder when destroyed. The finished handler below shares
    // ownership, which keeps both files there until the renderer has ended and the PDF is read.
    auto folder = std::make_shared<QTemporaryDir>();
    const QString input = folder->filePath(QStringLiteral("word_book.html"));
    const QString output = folder->filePath(QStringLiteral("word_book.pdf"));
    QFile file(input);
    // The flush brings a failed disk write to light here, before a process is started on a partial
    // document. In this case `done` runs before renderDocument returns.
    if (!folder->isValid() || !file.open(QIODevice::WriteOnly) || file.write(html.toUtf8()) < 0 ||
        !file.flush()) {
        done({}, QStringLiteral("cannot write the document"));
        return;
    }
    file.close();
    auto* process = new QProcess(context);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the renderer's GUI application run on a machine without a
    // display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
                       QStringLiteral("--disable-gpu"));
    // Chromium refuses to start as root with its sandbox on, so the sandbox is switched off for
    // that user alone.
    if (::geteuid() == 0) {
        environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    }
    process->setProcessEnvironment(environment);
    process->setProgram(rendererProgram());
    process->setArguments({input, output});
    // Standard output is dropped, while standard error stays readable because it supplies the
    // failure reason.
    process->setStandardOutputFile(QProcess::nullDevice());
    // Two handlers need the one callback, so they share it. Just one of them calls it: a process
    // that failed to start never emits finished.
    auto answer = std::make_shared<std::function<void(QByteArray, QString)>>(std::move(done));
    // A child of the process, so it is deleted with it and cannot fire for a process that is gone.
    auto* limit = new QTimer(process);
    limit->setSingleShot(true);
    // The kill leads to finished with a crash status, so a time-out is answered by the same
    // failure branch as a crash.
    QObject::connect(limit, &QTimer::timeout, process, [process] { process->kill(); });
    QObject::connect(
        process, &QProcess::finished, process,
        [process, folder, output, answer](int code, QProcess::ExitStatus status) {
            QFile pdf(output);
            // The exit code means something only after a normal exit, so the status is checked
            // first. On failure the last 300 characters of standard error are kept, where the
            // final message stands.
            if (status == QProcess::NormalExit && code == 0 && pdf.open(QIODevice::ReadOnly)) {
                (*answer)(pdf.readAll(), QString());
            } else {
                (*answer)({}, QStringLiteral("the renderer failed: ") +
                                  QString::fromUtf8(process->readAllStandardError()).right(300));
            }
            // Deletion waits for the event loop, since this handler is running inside a signal of
            // the process itself.
            process->deleteLater();
        });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, answer](QProcess::ProcessError error) {
                         // Other errors, such as the crash that a kill reports, are followed by
                         // finished and answered there; answering them here as well would reply
                         // twice.
                         if (error == QProcess::FailedToStart) {
                             (*answer)({}, QStringLiteral("the renderer did not start"));
                             process->deleteLater();
                         }
                     });
    limit->start(kRenderLimitMs);
    process->start();
}

}  // namespace

// The order of the steps matters to the tests: sign, log entry, required fields, configured mode,
// size limit, and only then the renderer. Each branch replies and returns, except that a stall
// leaves its reply open and a render replies later.
void DevBackend::registerWordBookPdf() {
    m_server.route(
        QStringLiteral("/api") + kWordBookPdfPath, QHttpServerRequest::Method::Post,
        [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
            using Status = QHttpServerResponder::StatusCode;
            // Holds the responder by reference, so it may be used only until the responder is
            // moved away, in the stall branch or before the render.
            const auto answerJson = [&responder](const DevJson& body, Status status) {
                responder.write(QByteArray::fromStdString(body.dump()), "application/json", status);
            };
            // A call with a bad sign returns before the log entry is made, so the configure hook
            // does not list it.
            if (!hasValidSign(request)) {
                printLine(QStringLiteral("POST /api%1 -> 401 invalid sign").arg(kWordBookPdfPath));
                answerJson(DevJson{{"code", 401}, {"msg", "invalid sign"}}, Status::Unauthorized);
                return;
            }
            const QByteArray body = request.body();
            const DevJson input =
                parseDevJson(body);
            // Stays an empty list when the body is broken or not an object.
            DevJson keys = DevJson::array();
            if (input.is_object()) {
                for (const auto& item : input.items()) {
                    keys.push_back(item.key());
                }
            }
            const QString authorization =
                QString::fromUtf8(headerValue(request, "authorization")).trimmed();
            // Recorded before the fields are checked, so a call refused with 400 is listed too.
            // The length counts UTF-8 bytes, so a single "é" gives 2, and it is 0 when "html" is
            // missing or not a string. A missing login is only noted here and does not stop the
            // export.
            m_wordBookPdfCalls.push_back(
                DevJson{{"keys", keys},
                        {"filename", utf8(text(input, "filename"))},
                        {"html_length",
                         input.is_object() && input.contains("html") && input["html"].is_string()
                             ? input["html"].get<std::string>().size()
                             : 0},
                        {"content_type", headerValue(request, "content-type").toStdString()},
                        {"accept", headerValue(request, "accept").toStdString()},
                        {"signed_in", !authenticate(authorization).isEmpty()}});
            // The type of "html" is tested directly because text() would turn a number or a list
            // into a string. The file name goes through text(), so a number passes there.
            if (!input.is_object() || !input.contains("html") || !input["html"].is_string() ||
                text(input, "filename").isEmpty()) {
                answerJson(DevJson{{"code", 400}, {"msg", "html and filename are required"}},
                           Status::BadRequest);
                return;
            }
            const QString mode = m_wordBookPdfMode;
            printLine(QStringLiteral("POST /api%1 %2 -> %3")
                          .arg(kWordBookPdfPath, text(input, "filename"), mode));
            if (mode == QLatin1String("error")) {
                answerJson(DevJson{{"code", 500}, {"msg", utf8(m_wordBookPdfMessage)}},
                           Status::InternalServerError);
                return;
            }
            if (mode == QLatin1String("short")) {
                responder.write(QByteArrayLiteral("%PDF"), "application/pdf", Status::Ok);
                return;
            }
            if (mode == QLatin1String("stall")) {
                // The head and the start of a body, then nothing: only the client's own
                // time-out ends the wait.
                auto held = std::make_shared<QHttpServerResponder>(std::move(responder));
                // The head promises 4096 bytes but only 9 follow, so the client goes on waiting
                // for the other 4087.
                held->writeStatusLine(Status::Ok);
                held->writeHeader("Content-Type", "application/pdf");
                held->writeHeader("Content-Length", "4096");
                held->writeBody(QByteArrayLiteral("%PDF-1.4\n"));
                // The responder must outlive this handler for the reply to stay open, so the
                // backend keeps it.
                m_stalledReplies.push_back(held);
                return;
            }
            // Checked after the test modes, which therefore answer a document of whatever size. A
            // body of exactly 32 MiB still passes.
            if (body.size() > kMaxDocumentBytes) {
                answerJson(DevJson{{"code", 413}, {"msg", "document too large"}},
                           Status::PayloadTooLarge);
                return;
            }
            // The responder can only be moved, but std::function needs a copyable callback, hence
            // the shared pointer.
            auto pending = std::make_shared<QHttpServerResponder>(std::move(responder));
            // Reached for "pdf" and for a mode name that matches none of the branches above. The
            // reply is normally sent from the event loop later, so the server can take other
            // requests during the render.
            renderDocument(this, text(input, "html"), [pending](QByteArray pdf, QString error) {
                // Empty bytes are the sign of failure, so an empty output file is answered with
                // 500 even if the renderer exited with 0.
                if (pdf.isEmpty()) {
                    printLine(QStringLiteral("POST /api%1 -> 500 %2").arg(kWordBookPdfPath, error));
                    pending->write(QByteArray::fromStdString(
                                       DevJson{{"code", 500}, {"msg", utf8(error)}}.dump()),
                                   "application/json", Status::InternalServerError);
                    return;
                }
                pending->write(pdf, "application/pdf", Status::Ok);
            });
        });
}

void DevBackend::registerWordBookPdfTestHooks(
    const std::function<void(const QString&, std::function<QHttpServerResponse(const DevJson&)>)>&
        hook) {
    // {"mode": "pdf" | "short" (a 4-byte "%PDF") | "error" (a 500 with "msg") | "stall"
    // (the head and the start of a body, then nothing), "msg"}. Answers the calls so far, oldest
    // first: {"keys" in the order sent, "filename", "html_length", "content_type", "accept",
    // "signed_in"}.
    hook(QStringLiteral("/__devserver/wordbook/configure"), [this](const DevJson& input) {
        // Both fields are optional: an empty object changes nothing and just fetches the calls. A
        // mode or message stays in force until another request replaces it.
        if (input.is_object() && input.contains("mode") && input["mode"].is_string()) {
            m_wordBookPdfMode = text(input, "mode");
        }
        if (input.is_object() && input.contains("msg") && input["msg"].is_string()) {
            m_wordBookPdfMessage = text(input, "msg");
        }
        printLine(QStringLiteral("hook wordbook configure %1").arg(m_wordBookPdfMode));
        // The list is not cleared by reading it, so later answers repeat the earlier calls.
        return jsonResponse(DevJson{{"code", kCodeOk}, {"calls", m_wordBookPdfCalls}});
    });
}

}  // namespace corvanta::devserver
