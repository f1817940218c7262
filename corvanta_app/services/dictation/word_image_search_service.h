#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "models/word_data.h"
#include "services/utils/serial_queue.h"
#include "services/utils/shared_task.h"
#include "services/utils/timers.h"
#include "word_image_search_index.h"

namespace corvanta {

class BackendApi;
class PreferenceStore;

// The indexes of every language in one preference, with a memory copy; writes run one at a time,
// each merging its language into what is stored then.
class WordImageSearchIndexStore : public std::enable_shared_from_this<WordImageSearchIndexStore> {
public:
    static constexpr const char* kPreferenceKey = "corvanta_word_image_search_indexes_v1";

    // The store must outlive every write queued here.
    explicit WordImageSearchIndexStore(PreferenceStore& preferences, Clock clock = systemClock());

    // Nothing on a miss or on any error.
    QCoro::Task<std::optional<WordImageSearchIndex>> read(const QString& language);
    QCoro::Task<> write(WordImageSearchIndex index);

private:
    void writeNow(const WordImageSearchIndex& index);

    PreferenceStore& m_preferences;
    Clock m_clock;
    QHash<QString, WordImageSearchIndex> m_memory;
    SerialQueue m_writeChain;
};

// Asks the backend for the index of a language; throws on a failed or malformed reply.
class WordImageSearchGateway {
public:
    using BackendApiFactory = std::function<std::unique_ptr<BackendApi>()>;

    // The backend client is made on first use: by `makeBackendApi`, else over the app's
    // configuration.
    explicit WordImageSearchGateway(BackendApiFactory makeBackendApi = {});
    virtual ~WordImageSearchGateway();
    // The reply's "data" map.
    virtual QCoro::Task<Json> fetchIndex(QString language, QString version);

private:
    BackendApiFactory m_makeBackendApi;
    std::unique_ptr<BackendApi> m_backendApi;
};

// Keeps the per-language index fresh and matches words against the stored one.
class WordImageSearchService {
public:
    WordImageSearchService(std::shared_ptr<WordImageSearchIndexStore> store,
                           std::shared_ptr<WordImageSearchGateway> gateway);

    // One refresh per language in flight; never fails: on any error the stored index, or
    // nothing.
    QCoro::Task<std::optional<WordImageSearchIndex>> refreshIndex(const QString& language);
    QCoro::Task<std::optional<WordImageSearchIndex>> loadCachedIndex(const QString& language);
    QCoro::Task<QList<WordData>> attachToWords(QList<WordData> words, QString language);

private:
    using Refresh = SharedTask<std::optional<WordImageSearchIndex>>;
    struct InFlight {
        quint64 id = 0;
        Refresh refresh;
    };
    struct Shared {
        std::shared_ptr<WordImageSearchIndexStore> store;
        std::shared_ptr<WordImageSearchGateway> gateway;
        QHash<QString, InFlight> inFlight;
        quint64 nextRefreshId = 1;
    };

    static QCoro::Task<std::optional<WordImageSearchIndex>> loadIndex(
        std::shared_ptr<Shared> shared, QString language);
    static QCoro::Task<std::optional<WordImageSearchIndex>> refreshAndForget(
        std::shared_ptr<Shared> shared, QString language, quint64 id);

    std::shared_ptr<Shared> m_shared;
    WordImageSearchMatcher m_indexMatcher;
};

}  // namespace corvanta
