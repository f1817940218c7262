#pragma once

#include <QSet>
#include <QString>

#include <memory>

#include <qcoro/qcorotask.h>

#include "services/article_listening/article_catalog.h"

namespace corvanta {

class BackendApi;

// What the catalogue needs of the backend: the book list, one book's index and the origin that
// relative media paths resolve on.
class ArticleCatalogBackend {
public:
    virtual ~ArticleCatalogBackend() = default;
    virtual QCoro::Task<Json> onlineBooks(QString type, QString language) = 0;
    virtual QCoro::Task<Json> bookIndex(QString corpusName, QString type, QString language) = 0;
    virtual QString resolveMediaPath(const QString& path) const = 0;
    virtual void dispose() {}
};

// The backend's catalogue over an owned `BackendApi`.
std::unique_ptr<ArticleCatalogBackend> makeBackendArticleCatalog();

// Loads the catalogue and every book's index, merged with what the practice data holds of
// each book.
class ArticleListeningApi {
public:
    explicit ArticleListeningApi(std::unique_ptr<ArticleCatalogBackend> backend = nullptr);
    ~ArticleListeningApi();

    // Fails when the book list cannot be loaded; a book whose index fails keeps its cache.
    QCoro::Task<ArticleCatalog> fetchCatalog(ArticleChaptersByCorpus cached, QString language,
                                             QSet<QString> startedNames,
                                             ArticleListeningType type);
    QCoro::Task<QList<ArticleChapter>> fetchCorpusIndex(ArticleCorpusSummary book,
                                                        QList<ArticleChapter> cached);
    void dispose();

private:
    std::shared_ptr<ArticleCatalogBackend> m_backend;
};

}  // namespace corvanta
