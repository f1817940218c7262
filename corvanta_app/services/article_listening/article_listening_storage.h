#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "services/article_listening/article_catalog.h"

namespace corvanta {

// The article screens' only way into the practice data: which books were started, their stored
// chapters, storing a started book and deleting one with what was derived from it.
class ArticleListeningStorage {
public:
    // A corpus name the practice data keeps one of its own fields under.
    static bool isReservedCorpusName(const QString& name);

    QCoro::Task<Json> readCorpusData() const;
    QCoro::Task<QSet<QString>> readPracticedCorpusNames() const;
    QCoro::Task<ArticleChaptersByCorpus> readCachedCorpora() const;
    // Throws for a reserved corpus name.
    QCoro::Task<> saveStartedCorpus(ArticleCorpusSummary book, QList<ArticleChapter> chapters);
    QCoro::Task<> deleteCorpus(QString corpusName, QStringList sectionIds);

    // The rules over one practice data map, for the writes above.
    static QSet<QString> practicedCorpusNames(const Json& data);
    static ArticleChaptersByCorpus cachedCorpora(const Json& data);
    static Json withStartedCorpus(Json data, const ArticleCorpusSummary& book,
                                  const QList<ArticleChapter>& chapters);
    // None when nothing changed and nothing is to be saved.
    static std::optional<Json> withoutCorpus(Json data, const QString& trimmedName);
};

}  // namespace corvanta
