/*
 * Answers audio requests in tests from a table filled by answer(): send() looks up the fully
 * encoded URL and builds a response whose body a ChunkStream hands out piece by piece. A held
 * reply parks its coroutine handle in m_held until release() resumes it through the event loop, so
 * that loop has to run before the caller gets the reply. Streams and parked calls point back into
 * the fake, which therefore has to outlive them.
 */
#pragma once

#include "services/network/network_client.h"
#include "services/network/network_errors.h"

#include <QHash>
#include <QList>
#include <QNetworkReply>
#include <QTimer>

#include <coroutine>
#include <vector>

namespace corvanta::testing {

// Answers GETs from a table of URLs; anything else is a network failure. A reply marked `hold`
// waits until `release()`. Records every request.
class FakeAudioNetwork : public NetworkClient {
public:
    struct Reply {
        int status = 200;
        std::optional<QString> contentType;
        QList<QByteArray> chunks;
        std::optional<qint64> contentLength;
        bool hold = false;
    };

    void answer(const QString& url, Reply reply) { m_replies.insert(url, std::move(reply)); }

    QCoro::Task<NetworkStreamedResponse> send(
        std::shared_ptr<BufferedNetworkRequest> request) override {
        // Recorded before the lookup, so a request that ends in "no host" still shows in both
        // lists.
        requests.append(request);
        const QString url = request->url.toString(QUrl::FullyEncoded);
        urls.append(url);
        const auto it = m_replies.constFind(url);
        if (it == m_replies.constEnd()) {
            throw NetworkException(QNetworkReply::HostNotFoundError, QStringLiteral("no host"));
        }
        // A copy, because the coroutine may stay parked below while a later answer() changes the
        // table and invalidates the iterator.
        const Reply reply = *it;
        if (reply.hold) {
            Park park{&m_held};
            co_await park;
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

    void release() {
        // Emptying the list first lets a coroutine that parks again wait for the next release()
        // instead of being resumed twice.
        for (const std::coroutine_handle<> handle : std::exchange(m_held, {})) {
            QTimer::singleShot(0, [handle] { handle.resume(); });
        }
    }
    int held() const { return static_cast<int>(m_held.size()); }

    QStringList urls;
    QList<std::shared_ptr<BufferedNetworkRequest>> requests;
    int cancelledStreams = 0;

private:
    struct Park {
        std::vector<std::coroutine_handle<>>* held;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { held->push_back(handle); }
        void await_resume() const noexcept {}
    };
    struct ChunkStream : NetworkByteStream {
        QList<QByteArray> chunks;
        FakeAudioNetwork* owner = nullptr;
        QCoro::Task<std::optional<QByteArray>> next() override {
            if (chunks.isEmpty()) {
                co_return std::nullopt;
            }
            co_return chunks.takeFirst();
        }
        void cancel() override { ++owner->cancelledStreams; }
    };

    QHash<QString, Reply> m_replies;
    std::vector<std::coroutine_handle<>> m_held;
};

}  // namespace corvanta::testing
