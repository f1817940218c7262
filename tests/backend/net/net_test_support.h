#pragma once

#include <QByteArray>
#include <QEventLoop>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "task_outcome.h"

namespace corvanta::test {

// Spins the event loop until `condition` holds or the bound passes.
inline bool waitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds bound = std::chrono::seconds(10)) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition()) {
            loop.quit();
        }
    });
    QTimer::singleShot(bound, &loop, &QEventLoop::quit);
    poll.start(5);
    if (!condition()) {
        loop.exec();
    }
    return condition();
}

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
// connection.
class RecordingServer {
public:
    using Handler = std::function<QByteArray(const RecordedRequest&)>;

    explicit RecordingServer(Handler handler) : m_handler(std::move(handler)) {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { accept(); });
        if (!m_server.listen(QHostAddress::LocalHost, 0)) {
            ADD_FAILURE() << "loopback listen failed";
        }
    }

    quint16 port() const { return m_server.serverPort(); }
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }
    QString baseUrl() const { return origin() + QStringLiteral("/api"); }

    std::vector<RecordedRequest> requests;
    int disconnectedWhileHanging = 0;

private:
    void accept() {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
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

    QTcpServer m_server;
    Handler m_handler;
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
