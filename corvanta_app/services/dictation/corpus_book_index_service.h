#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "models/corpus_localized_metadata.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/utils/json.h"

namespace corvanta {

// The summary of one online book, localised for one display locale. A value.
struct CorpusBookIndexMetadata {
    QString corpusName;
    QString corpusLabel;
    QString type;
    QString language;
    QStringList tags;
    qint64 sections = 0;
    qint64 words = 0;
    qint64 charNumber = 0;
    QString abstract;
    CorpusLocalizedMetadata localizedMetadata;
    QString displayLocaleTag;

    // A row of the online book list, and a summary read back from the cache; both localise for
    // the app locale. They differ only in where the section count is read from.
    static CorpusBookIndexMetadata fromSummary(const Json& row);
    static CorpusBookIndexMetadata fromJson(const Json& row);
    Json toJson() const;
    Json toSummaryJson() const;
    CorpusBookIndexMetadata localizedFor(const QString& locale) const;
    bool hasTags() const;

    // A list gives its length; a map its first positive count member; else the integer value.
    static qint64 countValue(const Json& value);
};

// Summaries by corpus name, in insertion order; a later entry of a name replaces the earlier one
// in its place.
class CorpusBookIndexSummaries {
public:
    // The named summaries of online book-list rows; a later row of a name wins.
    static CorpusBookIndexSummaries fromRows(const Json& rows);
    void insert(const QString& name, const CorpusBookIndexMetadata& summary);
    const CorpusBookIndexMetadata* find(const QString& name) const;
    const QList<QPair<QString, CorpusBookIndexMetadata>>& entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }

private:
    QList<QPair<QString, CorpusBookIndexMetadata>> m_entries;
};

class CorpusBookIndexRevision : public RevisionCounter {
public:
    static CorpusBookIndexRevision& instance();

private:
    CorpusBookIndexRevision() = default;
};

// The device-wide cache of book summaries in one preference. Instances hold nothing: the map in
// memory, the first read, the locale listener and the running locale refresh are process-wide.
class CorpusBookIndexMetadataCache {
public:
    static constexpr const char* kStorageKey = "corvanta_corpus_book_index_metadata_v4";
    // Read in this order when no newer key holds text.
    static const QStringList& storageKeys();

    // A copy of the summaries; the first call reads the store, concurrent callers share it.
    QCoro::Task<CorpusBookIndexSummaries> readAll() const;
    // Saves, raises the revision, then syncs the configured books. Fails when the write does.
    QCoro::Task<> replaceAll(CorpusBookIndexSummaries summaries,
                             std::optional<QDateTime> fetchedAt = std::nullopt) const;
    QCoro::Task<> refreshForLocale(QString locale) const;
    // Writes the summaries' texts into the configured book rows of the practice data, one field
    // at a time inside the write queue. Never fails.
    QCoro::Task<> syncConfiguredCorpusMetadata(CorpusBookIndexSummaries summaries) const;

    static CorpusBookIndexRevision& revision() { return CorpusBookIndexRevision::instance(); }
    static void ensureLocaleListener();
    // Completes when the locale refreshes started so far have run.
    static QCoro::Task<> whenLocaleRefreshesIdle();
    // Forgets the map in memory and its fetch time, as at process start.
    static void clearMemoryCache();
};

// Corpus name to its label for the app locale; {} on any error.
QCoro::Task<QHash<QString, QString>> readLocalizedCorpusLabelsFromCache();

// The online book list, one request at a time; callers during a request share it.
class CorpusBookIndexCatalogLoader {
public:
    using Fetch = std::function<QCoro::Task<Json>()>;

    static QCoro::Task<Json> load();
    // Replaces the backend call (tests, the stand-in); null restores it.
    static void setFetch(Fetch fetch);
};

// Fills the cache from the online book list once per account and process.
class CorpusBookIndexWarmup {
public:
    QCoro::Task<> refreshOnce(QString account) const;

    // Forgets which accounts are done, as at process start.
    static void forgetCompletedAccounts();
};

}  // namespace corvanta
