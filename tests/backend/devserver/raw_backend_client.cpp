/*
 * Builds backend requests by hand and sends them to the dev server, blocking until a reply or a
 * time-out. The post methods differ only in how they shape the body: each ends in send, which adds
 * the headers held by the client and parses the answer as JSON. Form and multipart bodies carry
 * the whole field map encrypted, JSON bodies just the e-mail. The gzip helpers stand apart from
 * that path and work on plain byte arrays.
 */
#include "raw_backend_client.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>

#include <openssl/evp.h>
#include <zlib.h>

namespace corvanta::testing {

// The key is 24 bytes long, as AES-192 needs. ECB takes no IV, so equal input gives equal text:
// "hello" (5 bytes) pads to one 16-byte block and comes back as 24 base64 characters.
QByteArray aesEncryptBase64(const QByteArray& plain) {
    const QByteArray key = "CorvantaDevServerKey2026";
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_192_ecb(), nullptr,
                       reinterpret_cast<const unsigned char*>(key.constData()), nullptr);
    // Padding adds 1 to 16 bytes, so 16 spare bytes are enough. For 28 bytes of input, the update
    // step writes 16 and the final step another 16.
    QByteArray out(plain.size() + 16, '\0');
    int length = 0;
    int tail = 0;
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &length,
                      reinterpret_cast<const unsigned char*>(plain.constData()),
                      static_cast<int>(plain.size()));
    EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + length, &tail);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(length + tail);
    return out.toBase64();
}

QByteArray gzipBytes(const QByteArray& plain) {
    z_stream stream{};
    // Adding 16 to the window bits selects the gzip wrapper instead of zlib's own; gunzipBytes
    // must use the same setting.
    deflateInit2(&stream, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, plain.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.constData()));
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    // One call finishes the stream because the buffer was sized from deflateBound.
    deflate(&stream, Z_FINISH);
    out.resize(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return out;
}

QByteArray gunzipBytes(const QByteArray& compressed) {
    z_stream stream{};
    inflateInit2(&stream, 16 + MAX_WBITS);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    QByteArray out;
    char chunk[4096];
    int result = Z_OK;
    // Each round yields up to 4096 bytes. Truncated input ends the loop too, since inflate reports
    // an error once it can make no progress.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof(chunk);
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, static_cast<qsizetype>(sizeof(chunk) - stream.avail_out));
    }
    inflateEnd(&stream);
    // Damaged or cut-off input gives an empty array, as does a valid stream of empty content.
    return result == Z_STREAM_END ? out : QByteArray();
}

RawReply RawBackendClient::send(const QString& path, const QByteArray& contentType,
                                const QByteArray& body) {
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(m_server.baseUrl() + path));
    request.setSslConfiguration(m_server.sslConfiguration());
    request.setRawHeader("TimeStamp", m_timeStamp);
    request.setRawHeader("Sign", m_sign);
    request.setRawHeader("Authorization", m_authorization);
    request.setRawHeader("Content-Type", contentType);
    if (!m_acceptLanguage.isEmpty()) {
        request.setRawHeader("Accept-Language", m_acceptLanguage);
    }
    QNetworkReply* reply = manager.post(request, body);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    RawReply result;
    // A reply already finished won't emit the signal again, so waiting for it would use up the
    // full 10 seconds. After a time-out the status stays 0 and the body null.
    if (reply->isFinished() || finished.wait(10000)) {
        result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray bytes = reply->readAll();
        // With exceptions off, text that isn't JSON yields a discarded value, so callers can still
        // check the status.
        result.body =
            nlohmann::ordered_json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    }
    reply->abort();
    // The manager owns the reply and is destroyed on return, so the reply is deleted first.
    delete reply;
    return result;
}

RawReply RawBackendClient::postFormData(const QString& path, const QByteArray& encryptedData) {
    // Base64 may hold "+", which form decoding reads as a space, so the text is percent-encoded.
    return send(path, "application/x-www-form-urlencoded",
                "data=" + encryptedData.toPercentEncoding());
}

RawReply RawBackendClient::postForm(const QString& path, const nlohmann::ordered_json& fields) {
    return postFormData(path, aesEncryptBase64(QByteArray::fromStdString(fields.dump())));
}

// Takes the fields by value, so the caller's map keeps its plain e-mail. A missing or null e-mail
// is sent unchanged.
RawReply RawBackendClient::postJson(const QString& path, nlohmann::ordered_json fields) {
    if (fields.contains("user_email") && fields["user_email"].is_string()) {
        const QByteArray email = QByteArray::fromStdString(fields["user_email"].get<std::string>());
        fields["user_email"] = aesEncryptBase64(email).toStdString();
    }
    return send(path, "application/json", QByteArray::fromStdString(fields.dump()));
}

RawReply RawBackendClient::postMultipart(const QString& path, const nlohmann::ordered_json& fields,
                                         const std::vector<RawFile>& files) {
    // This text must not occur inside any part, or the body would be split there.
    const QByteArray boundary = "corvantaTestBoundary7f3a";
    QByteArray body = "--" + boundary +
                      "\r\nContent-Disposition: form-data; name=\"data\"\r\n\r\n" +
                      aesEncryptBase64(QByteArray::fromStdString(fields.dump())) + "\r\n";
    for (const RawFile& file : files) {
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + file.fieldName +
                "\"; filename=\"" + file.fileName +
                "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + file.bytes + "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return send(path, "multipart/form-data; boundary=" + boundary, body);
}

}  // namespace corvanta::testing
