// The word book's PDF export: "/api/wordbook/export-pdf" takes the document as plain JSON
// ({"html", "filename"}) and answers the PDF itself, not the envelope.
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QRegularExpression>

#include "dev_backend.h"
#include "dev_util.h"

namespace corvanta::devserver {

namespace {

const QString kWordBookPdfPath = QStringLiteral("/wordbook/export-pdf");
constexpr int kCodeOk = 200;

// A one-page A4 document of the stand-in's own, with the request's file name on it.
QByteArray demoPdf(const QString& fileName) {
    QString shown = fileName;
    shown.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_. -]")));
    const QByteArray content =
        "BT /F1 24 Tf 72 760 Td (Corvanta demo word book) Tj ET\n"
        "BT /F1 12 Tf 72 730 Td (" +
        shown.left(80).toLatin1() + ") Tj ET\n";
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.28 841.89] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
            "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets) {
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    }
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

}  // namespace

void DevBackend::registerWordBookPdf() {
    m_server.route(
        QStringLiteral("/api") + kWordBookPdfPath, QHttpServerRequest::Method::Post,
        [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
            using Status = QHttpServerResponder::StatusCode;
            const auto answerJson = [&responder](const DevJson& body, Status status) {
                responder.write(QByteArray::fromStdString(body.dump()), "application/json", status);
            };
            if (!hasValidSign(request)) {
                printLine(QStringLiteral("POST /api%1 -> 401 invalid sign").arg(kWordBookPdfPath));
                answerJson(DevJson{{"code", 401}, {"msg", "invalid sign"}}, Status::Unauthorized);
                return;
            }
            const QByteArray body = request.body();
            const DevJson input =
                DevJson::parse(body.constBegin(), body.constEnd(), nullptr, false);
            DevJson keys = DevJson::array();
            if (input.is_object()) {
                for (const auto& item : input.items()) {
                    keys.push_back(item.key());
                }
            }
            const QString authorization =
                QString::fromUtf8(headerValue(request, "authorization")).trimmed();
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
            const QByteArray pdf = demoPdf(text(input, "filename"));
            if (mode == QLatin1String("stall")) {
                // Held open: only the client's own time-out ends the wait.
                auto held = std::make_shared<QHttpServerResponder>(std::move(responder));
                held->writeStatusLine(Status::Ok);
                held->writeHeader("Content-Type", "application/pdf");
                held->writeHeader("Content-Length", QByteArray::number(pdf.size()));
                held->writeBody(pdf.left(pdf.size() / 2));
                m_stalledReplies.push_back(held);
                return;
            }
            responder.write(pdf, "application/pdf", Status::Ok);
        });
}

void DevBackend::registerWordBookPdfTestHooks(
    const std::function<void(const QString&, std::function<QHttpServerResponse(const DevJson&)>)>&
        hook) {
    // {"mode": "pdf" | "short" (a 4-byte "%PDF") | "error" (a 500 with "msg") | "stall"
    // (the head and half the body, then nothing), "msg"}. Answers the calls so far, oldest
    // first: {"keys" in the order sent, "filename", "html_length", "content_type", "accept",
    // "signed_in"}.
    hook(QStringLiteral("/__devserver/wordbook/configure"), [this](const DevJson& input) {
        if (input.is_object() && input.contains("mode") && input["mode"].is_string()) {
            m_wordBookPdfMode = text(input, "mode");
        }
        if (input.is_object() && input.contains("msg") && input["msg"].is_string()) {
            m_wordBookPdfMessage = text(input, "msg");
        }
        printLine(QStringLiteral("hook wordbook configure %1").arg(m_wordBookPdfMode));
        return jsonResponse(DevJson{{"code", kCodeOk}, {"calls", m_wordBookPdfCalls}});
    });
}

}  // namespace corvanta::devserver
