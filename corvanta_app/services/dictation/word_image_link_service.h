#pragma once

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include "models/word_data.h"

namespace corvanta {

class WordImageSearchService;

// What the loaders and the section controller call: legacy image ids upgraded, index images
// attached. Every instance over the default service shares the process's one search service.
class WordImageLinkService {
public:
    WordImageLinkService();
    explicit WordImageLinkService(WordImageSearchService& service);

    // The process's search service, over the app preferences and the backend.
    static WordImageSearchService& searchService();

    QCoro::Task<> prepareForDictation(const QString& language);
    QList<WordData> attachToWords(const QList<WordData>& words) const;
    // Never fails: on an error the words come back with the index's earlier images removed.
    QCoro::Task<QList<WordData>> attachToWordsFromCache(QList<WordData> words, QString language);
    static bool isTemporaryImageSource(const QString& source);

private:
    WordImageSearchService& m_service;
};

}  // namespace corvanta
