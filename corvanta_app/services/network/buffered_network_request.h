#pragma once

#include "services/network/header_map.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <utility>
#include <vector>

namespace corvanta {

using FormFields = std::vector<std::pair<QString, QString>>;

// UTF-8 application/x-www-form-urlencoded text of `fields`, in their order.
QByteArray encodeFormFields(const FormFields& fields);

class BufferedNetworkRequest {
public:
    BufferedNetworkRequest(QString method, QUrl url);
    virtual ~BufferedNetworkRequest() = default;

    QString method;
    QUrl url;
    HeaderMap headers;
    // Credentialed requests set this so that a redirect to another origin is refused.
    bool sameOriginRedirectsOnly = false;
    // At most this many redirects are followed; negative keeps the transport's own limit.
    int maximumRedirects = -1;

    const QByteArray& bodyBytes() const { return m_bodyBytes; }
    const FormFields& bodyFields() const { return m_bodyFields; }

    // Replaces the body and empties the fields.
    void setBodyBytes(const QByteArray& bytes);
    void setBody(const QString& text);
    // Form-encodes the fields as the body; adds a form content type only when none is set.
    void setBodyFields(const FormFields& fields);

    virtual bool isMultipart() const { return false; }

private:
    QByteArray m_bodyBytes;
    FormFields m_bodyFields;
};

struct NetworkMultipartFile {
    QByteArray bytes;
    QString fileName;
};

struct MultipartPart {
    QString fieldName;
    NetworkMultipartFile file;
};

// Always a POST; the transport frames it as multipart/form-data with a boundary of its own.
class MultipartNetworkRequest : public BufferedNetworkRequest {
public:
    explicit MultipartNetworkRequest(QUrl url);

    FormFields fields;
    std::vector<MultipartPart> files;

    bool isMultipart() const override { return true; }
};

}  // namespace corvanta
