#pragma once

#include <QByteArray>
#include <QFile>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace corvanta::test {

struct RecordedRequest {
    QByteArray method;
    QByteArray target;
    std::vector<std::pair<QByteArray, QByteArray>> headers;  // names as they came on the wire
    QByteArray body;

    std::optional<QByteArray> header(const QByteArray& name) const {
        for (const auto& [key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0) {
                return value;
            }
        }
        return std::nullopt;
    }
};

// An HTTP/1.1 server on loopback that records each raw request and answers with what the
// handler returns; an empty answer leaves the request hanging. Every answer closes the
// connection. With `Tls::on` it speaks HTTPS with the test certificate (for "127.0.0.1" and
// "localhost", signed by the test CA at CORVANTA_TEST_CERT_DIR "/ca.pem").
class RecordingServer {
public:
    using Handler = std::function<QByteArray(const RecordedRequest&)>;
    enum class Tls { off, on };

    explicit RecordingServer(Handler handler, Tls tls = Tls::off)
        : RecordingServer(std::move(handler),
                          tls == Tls::on ? std::optional(testServerTls()) : std::nullopt) {}

    // HTTPS with a certificate of the caller's (one from another authority, say).
    RecordingServer(Handler handler, std::optional<QSslConfiguration> tls)
        : m_handler(std::move(handler)), m_tls(tls ? Tls::on : Tls::off) {
        if (tls) {
            auto secure = std::make_unique<QSslServer>();
            secure->setSslConfiguration(*tls);
            m_server = std::move(secure);
        } else {
            m_server = std::make_unique<QTcpServer>();
        }
        // A TLS connection is offered once its handshake is done.
        QObject::connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, m_server.get(),
                         [this] { accept(); });
        if (!m_server->listen(QHostAddress::LocalHost, 0)) {
            ADD_FAILURE() << "loopback listen failed";
        }
    }

    quint16 port() const { return m_server->serverPort(); }
    // `host` "127.0.0.1" or "localhost": two origins of one server.
    QString origin(const QString& host = QStringLiteral("127.0.0.1")) const {
        return QStringLiteral("%1://%2:%3")
            .arg(m_tls == Tls::on ? QStringLiteral("https") : QStringLiteral("http"), host)
            .arg(port());
    }
    QString baseUrl() const { return origin() + QStringLiteral("/api"); }

    std::vector<RecordedRequest> requests;
    int disconnectedWhileHanging = 0;

    // A server side with the certificate and RSA key in these PEM files.
    static QSslConfiguration serverTls(const QString& certificatePath, const QString& keyPath) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        QFile certificate(certificatePath);
        QFile key(keyPath);
        if (!certificate.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "the server certificate is missing: " << certificatePath.toStdString();
            return tls;
        }
        tls.setLocalCertificate(QSslCertificate(certificate.readAll()));
        tls.setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa));
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        return tls;
    }

private:
    static QSslConfiguration testServerTls() {
        return serverTls(QStringLiteral(CORVANTA_TEST_CERT_DIR "/server.pem"),
                         QStringLiteral(CORVANTA_TEST_CERT_DIR "/server.key"));
    }

    void accept() {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            auto buffer = std::make_shared<QByteArray>();
            auto answered = std::make_shared<bool>(false);
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [this, socket, buffer, answered] {
                                 buffer->append(socket->readAll());
                                 tryServe(socket, *buffer, *answered);
                             });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket, answered] {
                if (!*answered) {
                    ++disconnectedWhileHanging;
                }
                socket->deleteLater();
            });
        }
    }

    void tryServe(QTcpSocket* socket, QByteArray& buffer, bool& answered) {
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0 || answered) {
            return;
        }
        RecordedRequest request;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0) {
                continue;
            }
            request.headers.emplace_back(line.left(colon), line.mid(colon + 1).trimmed());
            if (line.left(colon).compare("content-length", Qt::CaseInsensitive) == 0) {
                length = line.mid(colon + 1).trimmed().toLongLong();
            }
        }
        if (buffer.size() < end + 4 + length) {
            return;
        }
        request.body = buffer.mid(end + 4, length);
        requests.push_back(request);
        const QByteArray answer = m_handler(request);
        if (answer.isEmpty()) {
            return;
        }
        answered = true;
        socket->write(answer);
        socket->disconnectFromHost();
    }

    Handler m_handler;
    Tls m_tls;
    std::unique_ptr<QTcpServer> m_server;
};

// A raw HTTP answer. `headers` are written as given; "Content-Length" is added unless
// `withLength` is false (then the body ends with the connection).
inline QByteArray httpAnswer(int status, const QByteArray& body,
                             const std::vector<std::pair<QByteArray, QByteArray>>& headers = {},
                             bool withLength = true) {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\nConnection: close\r\n";
    for (const auto& [name, value] : headers) {
        out += name + ": " + value + "\r\n";
    }
    if (withLength) {
        out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    }
    return out + "\r\n" + body;
}

}  // namespace corvanta::test
