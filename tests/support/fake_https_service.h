/*
 * Runs a real TLS server inside the test process, so client code goes through its true socket and
 * handshake path. Each accepted connection gets its own byte buffer; arriving data is appended and
 * serve() cuts whole requests out of it, logs them, calls the handler and writes the answer on the
 * same socket. Everything is driven by Qt signals, so the test must keep an event loop running.
 * Check isListening() before using origin().
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QString>

#include <functional>

namespace corvanta::testing {

// A tiny HTTPS service on loopback with the test certificate (valid for "127.0.0.1" and
// "localhost", signed by the test CA): for what the stand-in backend cannot do, such as a
// redirect to another origin. Records every request; a handler writes each answer.
class FakeHttpsService {
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QHash<QByteArray, QByteArray> headers;  // names lower-cased
        QByteArray body;
    };
    struct Answer {
        int status = 200;
        QByteArray body;
        QList<std::pair<QByteArray, QByteArray>> headers;
    };
    using Handler = std::function<Answer(const Request&)>;

    // The handler must not be empty, because it is called for each request without a check.
    explicit FakeHttpsService(Handler handler) : m_handler(std::move(handler)) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        QFile certificate(QStringLiteral(CORVANTA_TEST_CERT_DIR "/server.pem"));
        QFile key(QStringLiteral(CORVANTA_TEST_CERT_DIR "/server.key"));
        if (certificate.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly)) {
            tls.setLocalCertificate(QSslCertificate(certificate.readAll()));
            tls.setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa));
        }
        // Clients are not asked for a certificate of their own.
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_server.setSslConfiguration(tls);
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, &m_server,
                         [this] { accept(); });
        // Port 0 lets the system pick a free port, which origin() reads back.
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    bool isListening() const { return m_server.isListening(); }
    // "https://<host>:<port>"; `host` "127.0.0.1" or "localhost".
    QString origin(const QString& host = QStringLiteral("127.0.0.1")) const {
        return QStringLiteral("https://%1:%2").arg(host).arg(m_server.serverPort());
    }

    QList<Request> requests;

private:
    void accept() {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            QPointer<QTcpSocket> guard(socket);
            // Shared with the callback below, so a request split over several reads is kept
            // between them.
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, guard, buffer] {
                if (!guard) {
                    return;
                }
                buffer->append(guard->readAll());
                serve(guard, *buffer);
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    // Answers each complete request in the buffer and drops it.
    void serve(QTcpSocket* socket, QByteArray& buffer) {
        while (true) {
            const qsizetype end = buffer.indexOf("\r\n\r\n");
            if (end < 0) {
                return;
            }
            Request request;
            // Splitting on the newline leaves a carriage return on each line; trimming removes it.
            const QList<QByteArray> lines = buffer.left(end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.path = first.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                // Only the first colon divides name from value, so "Host: localhost:8080" keeps
                // its port. A repeated header keeps its last value.
                const qsizetype colon = lines.at(i).indexOf(':');
                if (colon > 0) {
                    request.headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                                           lines.at(i).mid(colon + 1).trimmed());
                }
            }
            const qsizetype length = request.headers.value("content-length", "0").toLongLong();
            // Leaves the buffer untouched until the body is whole, then parses again from the
            // start. With the headers ending at 35 and a length of 5, 44 bytes are needed; at 42
            // it waits.
            if (buffer.size() < end + 4 + length) {
                return;
            }
            request.body = buffer.mid(end + 4, length);
            buffer.remove(0, end + 4 + length);
            // Logged first, so the handler already finds the current request at the end of the
            // list.
            requests.append(request);
            const Answer answer = m_handler(request);
            QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.status) + " Answer\r\n";
            for (const auto& [name, value] : answer.headers) {
                reply += name + ": " + value + "\r\n";
            }
            // Added to every answer, so a handler need not give a length. The connection stays
            // open for further requests.
            reply += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n\r\n";
            socket->write(reply + answer.body);
        }
    }

    Handler m_handler;
    // As the last member it is destroyed first, together with its child sockets, whose callbacks
    // use the handler and the request list.
    QSslServer m_server;
};

}  // namespace corvanta::testing
