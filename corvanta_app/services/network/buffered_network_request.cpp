/*
 * Holds a request's method, address, headers and body in memory and encodes form fields into that
 * body. The body bytes are produced as soon as they are set, so later readers find them ready.
 */
#include "services/network/buffered_network_request.h"

namespace corvanta {

namespace {

// Works byte by byte on the UTF-8 form: "é b" becomes "%C3%A9+b". A literal plus sign is written
// as "%2B", which keeps it distinct from a space.
void appendFormComponent(QByteArray& out, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    static const char hex[] = "0123456789ABCDEF";
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                                byte == '_' || byte == '~';
        if (unreserved) {
            out.append(c);
        } else if (byte == ' ') {
            out.append('+');
        } else {
            out.append('%');
            out.append(hex[byte >> 4]);
            out.append(hex[byte & 0x0F]);
        }
    }
}

}  // namespace

QByteArray encodeFormFields(const FormFields& fields) {
    QByteArray out;
    for (const auto& [name, value] : fields) {
        // Even an empty name and value leave "=" behind, so non-empty output reliably means a
        // field came before.
        if (!out.isEmpty()) {
            out.append('&');
        }
        appendFormComponent(out, name);
        out.append('=');
        appendFormComponent(out, value);
    }
    return out;
}

BufferedNetworkRequest::BufferedNetworkRequest(QString method, QUrl url)
    : method(std::move(method)), url(std::move(url)) {}

void BufferedNetworkRequest::setBodyBytes(const QByteArray& bytes) {
    m_bodyBytes = bytes;
    // Otherwise bodyFields() would still describe a form that is no longer the body.
    m_bodyFields.clear();
}

void BufferedNetworkRequest::setBody(const QString& text) {
    setBodyBytes(text.toUtf8());
}

void BufferedNetworkRequest::setBodyFields(const FormFields& fields) {
    m_bodyFields = fields;
    m_bodyBytes = encodeFormFields(fields);
    headers.putIfAbsent(QStringLiteral("content-type"),
                        QStringLiteral("application/x-www-form-urlencoded"));
}

MultipartNetworkRequest::MultipartNetworkRequest(QUrl url)
    : BufferedNetworkRequest(QStringLiteral("POST"), std::move(url)) {}

}  // namespace corvanta
