#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "services/utils/json.h"

namespace corvanta {

// The backend calls the corpus loader makes, one object per call sequence. The loader's own
// hydration calls are bounded far below the backend's 600 s default so that a stalled section
// cannot hold the processing overlay for minutes; a time-out fails like any other error.
class DictationCorpusBackend {
public:
    static constexpr std::chrono::milliseconds kHydrationTimeout{20000};
    // Word files are plain word lists; anything larger is not one.
    static constexpr qint64 kMaxWordFileBytes = 32 * 1024 * 1024;

    virtual ~DictationCorpusBackend() = default;

    virtual QCoro::Task<Json> getCorpusSectionById(QString id, std::optional<Json> oldCloudTime,
                                                   Json transLanguages) = 0;
    virtual QCoro::Task<Json> getOnlineCorpusSection(QString id, Json transLanguages) = 0;
    virtual QCoro::Task<Json> getCorpusWordsById(QString id, Json transLanguages) = 0;
    virtual QCoro::Task<QHash<QString, QStringList>> splitCjkWords(QStringList words) = 0;
    // The rows of the book's online index, flattened.
    virtual QCoro::Task<Json> getOnlineCorpusBookIndex(QString corpusName) = 0;
    // A plain GET of a word file: the status and at most kMaxWordFileBytes of body (throws when
    // the body is larger).
    struct WordFileResponse {
        int statusCode = 0;
        QByteArray body;
    };
    virtual QCoro::Task<WordFileResponse> getWordFile(QUrl url) = 0;
    virtual Json decryptEncryptedJson(const QString& text) = 0;
    // Aborts whatever is in flight; nothing is sent afterwards.
    virtual void dispose() = 0;
};

using DictationCorpusBackendFactory = std::function<std::unique_ptr<DictationCorpusBackend>()>;

// Over BackendApi (AppConfig's backend) and a WireNetworkClient of its own for the GETs.
std::unique_ptr<DictationCorpusBackend> makeDictationCorpusBackend();

}  // namespace corvanta
