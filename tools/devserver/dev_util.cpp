/*
 * Helpers without state of their own that the server's routes share: reading fields and headers,
 * checking signs, hashing and building JSON answers. A test hook request runs through several of
 * them: the peer check, then parseDevJson, then answerOrRefuse around the hook's own answer, which
 * usually ends in jsonResponse.
 */
#include "dev_util.h"

#include "dev_codec.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QRandomGenerator>

#include <cstdio>
#include <exception>

namespace corvanta::devserver {

void printLine(const QString& line) {
    // The newline joins the same buffer, so line and ending go out in one write.
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

QString text(const DevJson& object, const char* key) {
    // A discarded document is not an object either, so a broken body reads as having no fields.
    if (!object.is_object()) {
        return {};
    }
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return {};
    }
    // A string comes without its quotes; the number 5 gives "5" and the list [1,2] gives "[1,2]".
    return it->is_string() ? QString::fromStdString(it->get<std::string>())
                           : QString::fromStdString(it->dump());
}

QHttpServerResponse answerOrRefuse(const QString& what,
                                   const std::function<QHttpServerResponse()>& answer) {
    try {
        // The JSON library's type errors derive from std::exception, so a wrongly typed field read
        // inside the answer lands in the handler below.
        return answer();
    } catch (const std::exception& error) {
        printLine(QStringLiteral("%1 -> 400 %2").arg(what, QString::fromUtf8(error.what())));
        return jsonResponse(DevJson{{"code", 400}, {"msg", error.what()}},
                            QHttpServerResponse::StatusCode::BadRequest);
    }
}

void routeTestHook(QHttpServer& server, const QString& path, TestHookAnswer answer) {
    server.route(path, QHttpServerRequest::Method::Post,
                 [path, answer = std::move(answer)](const QHttpServerRequest& request) {
                     if (!request.remoteAddress().isLoopback()) {
                         return QHttpServerResponse(QHttpServerResponse::StatusCode::Forbidden);
                     }
                     // A broken body is not refused here: the answer receives a discarded value
                     // and has to check the type itself.
                     const DevJson input = parseDevJson(request.body());
                     return answerOrRefuse(QStringLiteral("hook ") + path,
                                           [&] { return answer(input); });
                 });
}

std::string utf8(const QString& value) {
    return value.toStdString();
}

QString normalizedEmail(const QString& email) {
    // Makes spellings that differ only in case or outer blanks compare equal.
    return email.trimmed().toLower();
}

QString sha256Hex(const QString& value) {
    return QString::fromLatin1(
        QCryptographicHash::hash(value.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString randomHex(int bytes) {
    QByteArray raw(bytes, Qt::Uninitialized);
    // Fills whole 32-bit words from the system's generator: 16 bytes are 4 words and give 32 hex
    // digits. The buffer starts uninitialized, so a size that is not a multiple of 4 would leave
    // its tail unset.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(raw.data()), bytes / 4);
    return QString::fromLatin1(raw.toHex());
}

QByteArray headerValue(const QHttpServerRequest& request, const QByteArray& name) {
    for (const auto& [key, value] : request.headers()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

// The same signature check as the token proof in DevServiceCalls::admit, but without looking at
// the login.
bool hasValidSign(const QHttpServerRequest& request) {
    const QString timeStamp = QString::fromLatin1(headerValue(request, "timestamp")).trimmed();
    const QString sign = QString::fromLatin1(headerValue(request, "sign")).trimmed();
    // An absent timestamp fails whatever the sign holds.
    return !timeStamp.isEmpty() && sign == DevCodec::createSignature(timeStamp);
}

QHttpServerResponse jsonResponse(const DevJson& body, QHttpServerResponse::StatusCode status) {
    return QHttpServerResponse(QByteArrayLiteral("application/json"),
                               QByteArray::fromStdString(body.dump()), status);
}

}  // namespace corvanta::devserver
