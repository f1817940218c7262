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

constexpr int kLinesPerPage = 50;
constexpr int kLineLength = 90;

// The document's visible text, per page section, its runs between tags joined by spaces and
// wrapped at words into lines: entities of the five kinds the document uses decoded, and only
// printable ASCII kept (the demo font has no other glyphs). A document without page sections
// gives one page.
QList<QStringList> documentPageLines(const QString& html) {
    QString body = html;
    body.remove(QRegularExpression(QStringLiteral("<(head|style|script)\\b.*?</\\1>"),
                                   QRegularExpression::CaseInsensitiveOption |
                                       QRegularExpression::DotMatchesEverythingOption));
    QStringList sections = body.split(QRegularExpression(QStringLiteral("<section\\b")));
    if (sections.size() > 1) {
        sections.removeFirst();  // what comes before the first page
    }
    QList<QStringList> pages;
    const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    for (const QString& section : sections) {
        QString text = QString(section).replace(tag, QStringLiteral(" "));
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        QString shown;
        for (const QChar ch : text) {
            shown += ch.unicode() >= 0x20 && ch.unicode() < 0x7F ? ch : QChar(u' ');
        }
        QStringList lines;
        QString line;
        for (const QString& word : shown.simplified().split(u' ', Qt::SkipEmptyParts)) {
            if (!line.isEmpty() && line.size() + 1 + word.size() > kLineLength) {
                lines.append(line);
                line.clear();
            }
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word.left(kLineLength);
        }
        if (!line.isEmpty()) {
            lines.append(line);
        }
        pages.append(lines.mid(0, kLinesPerPage));
    }
    return pages;
}

QByteArray pdfString(const QString& text) {
    QByteArray bytes = text.toLatin1();
    bytes.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
    return '(' + bytes + ')';
}

// An A4 document of the stand-in's own: on each page of the posted document its title, the
// request's file name and that page's text, so that a read-back finds the words it was sent.
QByteArray demoPdf(const QString& fileName, const QString& html) {
    QString shownName = fileName;
    shownName.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_. -]")));
    const QList<QStringList> pages = documentPageLines(html);
    // 1: catalogue, 2: page tree, 3: font, then a page and its contents for each page.
    QList<QByteArray> objects = {"<< /Type /Catalog /Pages 2 0 R >>", QByteArray(),
                                 "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    QByteArray kids;
    for (const QStringList& lines : pages) {
        QByteArray content =
            "BT /F1 24 Tf 72 780 Td (Corvanta demo word book) Tj ET\n"
            "BT /F1 10 Tf 72 760 Td " +
            pdfString(shownName.left(80)) + " Tj ET\n";
        int y = 736;
        for (const QString& line : lines) {
            content +=
                "BT /F1 11 Tf 72 " + QByteArray::number(y) + " Td " + pdfString(line) + " Tj ET\n";
            y -= 14;
        }
        const qsizetype page = objects.size() + 1;
        kids += QByteArray::number(page) + " 0 R ";
        objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.28 841.89] /Contents " +
                       QByteArray::number(page + 1) +
                       " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
        objects.append("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" +
                       content + "endstream");
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids.trimmed() + "] /Count " +
                 QByteArray::number(pages.size()) + " >>";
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
                parseDevJson(body);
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
            const QByteArray pdf = demoPdf(text(input, "filename"), text(input, "html"));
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
