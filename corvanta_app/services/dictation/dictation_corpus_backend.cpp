/*
 * Runs the corpus loader's backend calls, each on an API or HTTP client of its own, so that one
 * can be aborted without touching the others. Hydration calls go through bounded() or
 * withNetworkTimeout(), and a time-out disposes the API or closes the client of that call. The
 * object remembers them weakly; dispose() aborts those still alive and makes later network calls
 * throw.
 */
#include "services/dictation/dictation_corpus_backend.h"

#include "services/backend/backend_api.h"
#include "services/network/network_errors.h"
#include "services/utils/app_exception.h"
#include "services/network/network_timeout.h"
#include "services/network/wire_network_client.h"

#include <vector>

namespace corvanta {

namespace {

using Api = std::shared_ptr<BackendApi>;

// Each call holds its API in its own frame, so a call abandoned by its time-out can still end.
QCoro::Task<Json> sectionById(Api api, QString id, std::optional<Json> cloudTime, Json langs) {
    co_return co_await api->getCorpusSectionById(id, cloudTime, langs);
}

QCoro::Task<Json> onlineSection(Api api, QString id, Json langs) {
    co_return co_await api->getOnlineCorpusSection(id, langs);
}

QCoro::Task<Json> wordsById(Api api, QString id, Json langs) {
    co_return co_await api->getCorpusWordsById(id, langs);
}

QCoro::Task<QHash<QString, QStringList>> splits(Api api, QStringList words) {
    co_return co_await api->splitCjkWords(words);
}

QCoro::Task<Json> bookIndex(Api api, QString corpusName) {
    co_return co_await api->getOnlineCorpusBookIndex(corpusName, QString(), QString());
}

// Returns whatever status came with the body and leaves judging it to the caller. The size limit
// is inclusive: exactly 32 MiB passes, one byte more throws.
QCoro::Task<DictationCorpusBackend::WordFileResponse> readWordFile(
    std::shared_ptr<WireNetworkClient> client, QUrl url) {
    auto request = std::make_shared<BufferedNetworkRequest>(QStringLiteral("GET"), url);
    NetworkStreamedResponse streamed = co_await client->send(request);
    DictationCorpusBackend::WordFileResponse response;
    response.statusCode = streamed.statusCode;
    // A declared length allows a stop before any of the body is read, but it may be absent, so the
    // loop below counts as well.
    if (streamed.contentLength && *streamed.contentLength > DictationCorpusBackend::kMaxWordFileBytes) {
        streamed.stream->cancel();
        throw AppException(QStringLiteral("word file too large"));
    }
    while (std::optional<QByteArray> chunk = co_await streamed.stream->next()) {
        // Checked before appending, so the body never grows past the limit.
        if (response.body.size() + chunk->size() > DictationCorpusBackend::kMaxWordFileBytes) {
            streamed.stream->cancel();
            throw AppException(QStringLiteral("word file too large"));
        }
        response.body.append(*chunk);
    }
    co_return response;
}

class BackendApiCorpusBackend : public DictationCorpusBackend {
public:
    QCoro::Task<Json> getCorpusSectionById(QString id, std::optional<Json> oldCloudTime,
                                           Json transLanguages) override {
        Api api = newApi();
        co_return co_await bounded(sectionById(api, id, oldCloudTime, transLanguages), api);
    }
    QCoro::Task<Json> getOnlineCorpusSection(QString id, Json transLanguages) override {
        Api api = newApi();
        co_return co_await bounded(onlineSection(api, id, transLanguages), api);
    }
    QCoro::Task<Json> getCorpusWordsById(QString id, Json transLanguages) override {
        Api api = newApi();
        co_return co_await bounded(wordsById(api, id, transLanguages), api);
    }
    QCoro::Task<QHash<QString, QStringList>> splitCjkWords(QStringList words) override {
        Api api = newApi();
        co_return co_await bounded(splits(api, words), api);
    }
    QCoro::Task<Json> getOnlineCorpusBookIndex(QString corpusName) override {
        // Not part of hydration: the backend's own time-out applies.
        Api api = newApi();
        co_return co_await bookIndex(api, corpusName);
    }
    QCoro::Task<WordFileResponse> getWordFile(QUrl url) override {
        if (m_disposed) {
            throw AppException(QStringLiteral("disposed"));
        }
        auto client = std::make_shared<WireNetworkClient>();
        // Registered before the request starts, so dispose() can close the client at any point of
        // the read.
        m_clients.push_back(client);
        // Named, not temporaries of the co_await operand: this compiler destroys those twice.
        std::function<void()> onTimeout = [client] { client->close(); };
        QCoro::Task<WordFileResponse> read =
            withNetworkTimeout(readWordFile(client, url), kHydrationTimeout, onTimeout);
        co_return co_await std::move(read);
    }
    Json decryptEncryptedJson(const QString& text) override {
        // A short-lived API that is not registered, so dispose() does not affect it.
        BackendApi api;
        return api.practiceData().decryptEncryptedJson(text);
    }
    void dispose() override {
        // Set first, so a call made while the others are being aborted is already refused.
        m_disposed = true;
        for (const auto& weak : m_apis) {
            // Once nothing holds the API any more, lock() gives null and the entry is skipped.
            if (const Api api = weak.lock()) {
                api->dispose();
            }
        }
        for (const auto& weak : m_clients) {
            if (const auto client = weak.lock()) {
                client->close();
            }
        }
    }

private:
    // Refuses after dispose(). The calls that need a registered API get it here, so this one check
    // covers them; getWordFile() makes the same check itself.
    Api newApi() {
        if (m_disposed) {
            throw AppException(QStringLiteral("disposed"));
        }
        Api api = std::make_shared<BackendApi>();
        m_apis.push_back(api);
        return api;
    }
    template <typename T>
    static QCoro::Task<T> bounded(QCoro::Task<T> task, Api api) {
        // The callback holds the API by value, so it still exists when the time-out strikes, and
        // no other call's API is hit.
        std::function<void()> onTimeout = [api] { api->dispose(); };
        QCoro::Task<T> bounded = withNetworkTimeout(std::move(task), kHydrationTimeout, onTimeout);
        co_return co_await std::move(bounded);
    }

    // Weak, so that the lists do not keep the APIs and clients of finished calls alive.
    std::vector<std::weak_ptr<BackendApi>> m_apis;
    std::vector<std::weak_ptr<WireNetworkClient>> m_clients;
    bool m_disposed = false;
};

}  // namespace

std::unique_ptr<DictationCorpusBackend> makeDictationCorpusBackend() {
    return std::make_unique<BackendApiCorpusBackend>();
}

}  // namespace corvanta
