#pragma once

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

#include "devserver_fixture.h"

namespace corvanta::testing {

// The test's own third implementation of the envelope, so the stand-in is checked against
// neither its own codec nor the client's.
struct RawReply {
    int httpStatus = 0;
    nlohmann::ordered_json body;
};

struct RawFile {
    QByteArray fieldName;
    QByteArray fileName;
    QByteArray bytes;
};

// One fixed time stamp and its Sign, computed outside this code base.
inline const QByteArray kVectorTimeStamp = "1767225600000";
inline const QByteArray kVectorSign = "615717.2913294826";

QByteArray aesEncryptBase64(const QByteArray& plain);
QByteArray gzipBytes(const QByteArray& plain);
QByteArray gunzipBytes(const QByteArray& compressed);

class RawBackendClient {
public:
    explicit RawBackendClient(DevServer& server) : m_server(server) {}

    void setAuthorization(QByteArray value) { m_authorization = std::move(value); }
    // Sent as Accept-Language; empty leaves Qt's own value (the system locale's).
    void setAcceptLanguage(QByteArray value) { m_acceptLanguage = std::move(value); }
    void setSign(QByteArray timeStamp, QByteArray sign) {
        m_timeStamp = std::move(timeStamp);
        m_sign = std::move(sign);
    }

    // Form path: the fields, as JSON, AES-encrypted into the one form field `data`.
    RawReply postForm(const QString& path, const nlohmann::ordered_json& fields);
    RawReply postFormData(const QString& path, const QByteArray& encryptedData);
    // JSON path: only `user_email` is encrypted.
    RawReply postJson(const QString& path, nlohmann::ordered_json fields);
    RawReply postMultipart(const QString& path, const nlohmann::ordered_json& fields,
                           const std::vector<RawFile>& files);

private:
    RawReply send(const QString& path, const QByteArray& contentType, const QByteArray& body);

    DevServer& m_server;
    QByteArray m_authorization;
    QByteArray m_acceptLanguage;
    QByteArray m_timeStamp = kVectorTimeStamp;
    QByteArray m_sign = kVectorSign;
};

}  // namespace corvanta::testing
