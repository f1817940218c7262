#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "services/article_listening/article_catalog.h"

namespace corvanta {

class ArticleListeningStorage;

// What the page's start callback receives: the launcher's arguments for an article dictation.
struct ArticleSectionStart {
    QString corpusName;
    QString corpusLabel;
    std::optional<qint64> chapterIndex;
    std::optional<qint64> testIndex;
    QString articleDescription;
    // Stores the book among the started books before the dictation opens.
    std::function<QCoro::Task<>()> prepareArticleCorpus;
};

// The text shown with an article: its abstract, with the time it was last practised.
QString articleDescriptionMessage(const QString& abstract, const QString& recordTime);

// Where the tapped section lies in the book, which corpus it opens and its description; hands
// them to `start` without waiting for the dictation.
void startArticleSectionDictation(const QList<ArticleChapter>& chapters,
                                  const std::function<void(ArticleSectionStart)>& start,
                                  const ArticleSection& section,
                                  std::shared_ptr<ArticleListeningStorage> storage,
                                  const ArticleCorpusSummary& book);

}  // namespace corvanta
