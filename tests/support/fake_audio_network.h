/*
 * Plays the server side of HTTP for audio code under test. The test fills a table of replies by
 * URL; send() logs the request, picks a reply, waits if told to, then returns a head whose stream
 * hands out the body chunk by chunk. Counters and logs are public, so a test can check afterwards
 * what was asked and what was cancelled.
 */
#pragma once

#include "services/network/network_client.h"
#include "services/network/network_errors.h"

#include "coroutine_gate.h"

#include <QHash>
#include <QList>
#include <QNetworkReply>

namespace corvanta::testing {

// Answers requests from a table of URLs; anything else is a network failure. A reply marked
// `hold` waits until `release()`, one marked `fail` is a network failure. A URL given several
// replies answers them in turn and repeats the last. Records every request.
class FakeAudioNetwork : public NetworkClient {
public:
    struct Reply {
        int status = 200;
        std::optional<QString> contentType;
        QList<QByteArray> chunks;
        std::optional<qint64> contentLength;
        bool hold = false;
        bool fail = false;
    };

    // Replaces whatever the URL had before, including replies not yet used. The key must be
    // spelled in fully encoded form, as send() looks it up that way.
    void answer(const QString& url, Reply reply) { m_replies.insert(url, {std::move(reply)}); }
    void answerInTurn(const QString& url, QList<Reply> replies) {
        m_replies.insert(url, std::move(replies));
    }
    // A 200 reply with a JSON body.
    static Reply json(const QByteArray& body) {
        Reply reply;
        reply.contentType = QStringLiteral("application/json");
        reply.chunks = {body};
        return reply;
    }
    int count(const QString& url) const { return static_cast<int>(urls.count(url)); }

    QCoro::Task<NetworkStreamedResponse> send(
        std::shared_ptr<BufferedNetworkRequest> request) override {
        // Logged before the lookup, so requests that fail are counted too.
        requests.append(request);
        const QString url = request->url.toString(QUrl::FullyEncoded);
        urls.append(url);
        const auto it = m_replies.find(url);
        if (it == m_replies.end() || it->isEmpty()) {
            throw NetworkException(QNetworkReply::HostNotFoundError, QStringLiteral("no host"));
        }
        // Copied out, since the table may change while this call is parked. Replies A, B, C serve
        // four requests as A, B, C, C.
        const Reply reply = it->size() > 1 ? it->takeFirst() : it->constFirst();
        if (reply.hold) {
            auto wait = m_gate.wait();
            co_await wait;
        }
        // Checked after the wait: a reply with both marks fails only once released.
        if (reply.fail) {
            throw NetworkException(QNetworkReply::TimeoutError, QStringLiteral("lost"));
        }
        NetworkStreamedResponse head;
        head.statusCode = reply.status;
        if (reply.contentType) {
            head.headers.set(QStringLiteral("content-type"), *reply.contentType);
        }
        head.contentLength = reply.contentLength;
        auto stream = std::make_shared<ChunkStream>();
        stream->chunks = reply.chunks;
        stream->owner = this;
        head.stream = stream;
        head.request = request;
        co_return head;
    }

    void release() { m_gate.release(); }
    int held() const { return m_gate.parked(); }

    QStringList urls;
    QList<std::shared_ptr<BufferedNetworkRequest>> requests;
    int cancelledStreams = 0;

private:
    struct ChunkStream : NetworkByteStream {
        QList<QByteArray> chunks;
        // Not owned; the network must still exist when a stream is cancelled.
        FakeAudioNetwork* owner = nullptr;
        QCoro::Task<std::optional<QByteArray>> next() override {
            if (chunks.isEmpty()) {
                co_return std::nullopt;
            }
            co_return chunks.takeFirst();
        }
        // Counts calls, and leaves the remaining chunks readable.
        void cancel() override { ++owner->cancelledStreams; }
    };

    QHash<QString, QList<Reply>> m_replies;
    CoroutineGate m_gate;
};

}  // namespace corvanta::testing
