/*
 * Loads the book list and the chapter index of each listed book through an ArticleCatalogBackend
 * and merges the answers with chapters the caller already holds. fetchCatalog awaits the list,
 * then starts one detached fetchInto per book; each writes to its own list and counts a shared
 * integer down, and the one that ends last opens the latch fetchCatalog waits on. fetchCorpusIndex
 * loads a single book in the same way, but without a fallback to the cached chapters.
 */
#include "services/article_listening/article_listening_api.h"

#include "services/backend/backend_api.h"
#include "services/utils/completion_latch.h"
#include "services/utils/detached_task.h"

namespace corvanta {

namespace {

class BackendArticleCatalog : public ArticleCatalogBackend {
public:
    BackendArticleCatalog() : m_api(std::make_unique<BackendApi>()) {}

    QCoro::Task<Json> onlineBooks(QString type, QString language) override {
        // BackendApi takes the language before the type, the reverse of this interface. Both are
        // QString, so a swap would compile unnoticed.
        QCoro::Task<Json> reading = m_api->getOnlineCorpusBooks(language, type);
        co_return co_await std::move(reading);
    }
    QCoro::Task<Json> bookIndex(QString corpusName, QString type, QString language) override {
        QCoro::Task<Json> reading = m_api->getOnlineCorpusBookIndex(corpusName, language, type);
        co_return co_await std::move(reading);
    }
    QString resolveMediaPath(const QString& path) const override {
        return m_api->httpClient().resolveBackendMediaPath(path).toString();
    }
    void dispose() override { m_api->dispose(); }

private:
    std::unique_ptr<BackendApi> m_api;
};

// One book's index fetch of a catalogue load; a failure leaves the cached chapters.
QCoro::Task<> fetchInto(std::shared_ptr<ArticleCatalogBackend> backend, ArticleCorpusSummary book,
                        QList<ArticleChapter> cached, std::shared_ptr<QList<ArticleChapter>> out,
                        std::shared_ptr<int> pending, CompletionLatch done) {
    // No exception may leave this coroutine before the countdown below: a book that did not count
    // down would leave fetchCatalog waiting for good.
    try {
        QCoro::Task<Json> reading = backend->bookIndex(book.corpusName, book.type, book.language);
        const Json rows = co_await std::move(reading);
        const article_catalog::MediaPathResolver resolve = [backend](const QString& path) {
            return backend->resolveMediaPath(path);
        };
        *out = article_catalog::buildArticleChapters(
            article_catalog::normalizeImageRows(rows, resolve), cached);
    } catch (...) {
        *out = std::move(cached);
    }
    // With three books the counter goes from 3 to 2, 1 and 0, so only the last fetch to end opens
    // the latch, whichever book it belongs to.
    if (--*pending == 0) {
        done.open();
    }
}

}  // namespace

std::unique_ptr<ArticleCatalogBackend> makeBackendArticleCatalog() {
    return std::make_unique<BackendArticleCatalog>();
}

// A null backend, the default argument, is replaced here, so the methods below can use m_backend
// without a check.
ArticleListeningApi::ArticleListeningApi(std::unique_ptr<ArticleCatalogBackend> backend)
    : m_backend(backend ? std::move(backend) : makeBackendArticleCatalog()) {}

ArticleListeningApi::~ArticleListeningApi() = default;

QCoro::Task<ArticleCatalog> ArticleListeningApi::fetchCatalog(ArticleChaptersByCorpus cached,
                                                              QString language,
                                                              QSet<QString> startedNames,
                                                              ArticleListeningType type) {
    // This copy keeps the backend alive while the coroutine is suspended; no member of the object
    // is read after this line.
    const std::shared_ptr<ArticleCatalogBackend> backend = m_backend;
    const QString typeValue = articleListeningTypeValue(type);
    QCoro::Task<Json> listing = backend->onlineBooks(typeValue, language);
    const Json rows = co_await std::move(listing);
    const article_catalog::MediaPathResolver resolve = [backend](const QString& path) {
        return backend->resolveMediaPath(path);
    };
    const QList<ArticleCorpusSummary> books = article_catalog::buildSummaries(
        article_catalog::normalizeImageRows(rows, resolve), typeValue, startedNames);

    // Every index at once; the results land in catalogue order whatever order they end in.
    std::vector<std::shared_ptr<QList<ArticleChapter>>> chapters;
    // The full count is set before any fetch starts. If it were raised book by book, a fetch that
    // ended at once could bring it to zero and open the latch too early.
    auto pending = std::make_shared<int>(static_cast<int>(books.size()));
    CompletionLatch done;
    for (const ArticleCorpusSummary& book : books) {
        // Each list has its own heap allocation, so when the vector grows only pointers move and
        // the running fetches still write to valid lists.
        chapters.push_back(std::make_shared<QList<ArticleChapter>>());
        startDetached(fetchInto(backend, book, cached.value(book.corpusName), chapters.back(),
                                pending, done));
    }
    // Without books no fetch exists to open the latch, so the wait would not end.
    if (!books.isEmpty()) {
        QCoro::Task<bool> waiting = done.wait();
        co_await std::move(waiting);
    }
    ArticleCatalog catalog;
    for (qsizetype i = 0; i < books.size(); ++i) {
        catalog.chaptersByCorpus.insert(books[i].corpusName, *chapters[i]);
        catalog.summaries.append(article_catalog::withChapterCounts(books[i], *chapters[i]));
    }
    co_return catalog;
}

// A failed request reaches the caller as an exception here, so keeping the old chapters is up to
// the caller.
QCoro::Task<QList<ArticleChapter>> ArticleListeningApi::fetchCorpusIndex(
    ArticleCorpusSummary book, QList<ArticleChapter> cached) {
    const std::shared_ptr<ArticleCatalogBackend> backend = m_backend;
    QCoro::Task<Json> reading = backend->bookIndex(book.corpusName, book.type, book.language);
    const Json rows = co_await std::move(reading);
    const article_catalog::MediaPathResolver resolve = [backend](const QString& path) {
        return backend->resolveMediaPath(path);
    };
    co_return article_catalog::buildArticleChapters(
        article_catalog::normalizeImageRows(rows, resolve), cached);
}

void ArticleListeningApi::dispose() { m_backend->dispose(); }

}  // namespace corvanta
