#pragma once

#include "services/practice_data/practice_data_account_scope.h"
#include "services/practice_data/practice_data_draft.h"
#include "services/utils/app_exception.h"
#include "services/utils/background_task.h"
#include "services/utils/json.h"
#include "services/utils/shared_json.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvanta {

// Raised when practice data could not be written: the cloud baseline, and field saves whose
// files the file store refused. Its text is an interface text.
class PracticeDataStorageException : public AppException {
public:
    using AppException::AppException;
};

// A number that rises by one on every bump, for views that reload when a store changes. Each
// store derives its own process-wide instance.
class RevisionCounter : public QObject {
    Q_OBJECT
    Q_PROPERTY(int value READ value NOTIFY valueChanged)

public:
    int value() const { return m_value; }
    void bump();

signals:
    void valueChanged(int value);

protected:
    RevisionCounter() = default;

private:
    int m_value = 0;
};

// The store's revision counters, for C++ listeners and QML bindings alike.
class PracticeDataRevisions : public QObject {
    Q_OBJECT
    Q_PROPERTY(
        int practiceDataRevision READ practiceDataRevision NOTIFY practiceDataRevisionChanged)
    Q_PROPERTY(
        int localMutationRevision READ localMutationRevision NOTIFY localMutationRevisionChanged)
    Q_PROPERTY(int replacementRevision READ replacementRevision NOTIFY replacementRevisionChanged)

public:
    static PracticeDataRevisions& instance();

    int practiceDataRevision() const { return m_practiceData; }
    int localMutationRevision() const { return m_localMutation; }
    int replacementRevision() const { return m_replacement; }

    void bumpPracticeData();
    void bumpLocalMutation();
    void bumpReplacement();
    void notifyRevisionCopied();

signals:
    void practiceDataRevisionChanged(int revision);
    void localMutationRevisionChanged(int revision);
    void replacementRevisionChanged(int revision);
    // A field save made the cache's next revision as a copy, since readers held it: one that
    // keeps its revision may ask `PracticeDataStorage::successorOf` for the new one.
    void revisionCopied();

private:
    PracticeDataRevisions() = default;

    int m_practiceData = 0;
    int m_localMutation = 0;
    int m_replacement = 0;
};

// Options every save understands.
struct PracticeDataSaveOptions {
    bool notifyCloudSync = true;
    bool notifyPracticeData = true;
    // Whole saves only: the metadata file is written even when its text is unchanged.
    bool persistSyncMetadata = false;
    // A local change: a new timestamp by the timestamp rule, cloud_file_name dropped.
    bool touchTimestamp = false;
};

// Where the store reaches subsystems built on top of it. Each defaults to doing nothing.
struct PracticeDataStorageHooks {
    // The pending drafts of the given keys (the draft store's snapshot).
    std::function<QCoro::Task<PracticeDataDraftSnapshot>(QStringList onlyKeys)> pendingDrafts = {};
    // Cancels the scheduled practice-data flush.
    std::function<void()> cancelScheduledFlush = {};
    // Drops what the companion stores still hold in memory for a deleted account.
    std::function<void(const QString& normalizedEmail)> accountDataDeleted = {};
};

// The facade over the account-scoped practice data. Instances hold nothing: every operation
// works on process-wide state on the UI thread, so callers create one wherever they need it.
// Whole-data reads hand out the cached map's current revision, shared: no later save changes it
// (a save makes the next revision), so a reader may keep it or read it on another thread.
class PracticeDataStorage {
public:
    using Updater = std::function<std::optional<Json>(const std::optional<Json>& stored)>;

    PracticeDataStorage() = default;

    // Writes; each runs on the one write queue.
    QCoro::Task<bool> saveCorpusData(Json data, PracticeDataSaveOptions options = {});
    QCoro::Task<bool> saveFields(Json fields, bool notifyCloudSync, bool touchTimestamp,
                                 bool notifyPracticeData = true);
    // The same with values their caller keeps holding, read where they are: a heavy learner's
    // review plan would otherwise be copied for the store. Keys are distinct.
    using SharedFields = std::vector<std::pair<QString, SharedJson>>;
    QCoro::Task<bool> saveSharedFields(SharedFields fields, bool notifyCloudSync,
                                       bool touchTimestamp, bool notifyPracticeData = true);
    QCoro::Task<bool> saveField(QString key, Json value, bool touchTimestamp,
                                bool notifyCloudSync = true, bool notifyPracticeData = true);
    QCoro::Task<bool> saveEncodedField(QString key, QString jsonText, Json value,
                                       bool notifyCloudSync, bool touchTimestamp);
    QCoro::Task<bool> updateCorpusField(QString key, Updater updater, bool notifyCloudSync,
                                        bool notifyPracticeData, bool touchTimestamp);
    // Reads the whole data and saves what `updater` makes of a copy, both on the write queue, so
    // that no save queued meanwhile is lost. Nothing is saved when it gives none; what it throws
    // reaches the caller.
    using DataUpdater = std::function<std::optional<Json>(Json data)>;
    QCoro::Task<bool> updateCorpusData(DataUpdater updater, PracticeDataSaveOptions options = {});

    // Reads. Whole-data reads give nullptr when nothing is stored or nobody is signed in.
    static QCoro::Task<std::shared_ptr<const Json>> readCorpusData();
    static std::shared_ptr<const Json> cachedCorpusData();
    // The current revision when field saves made it from `held` and changed none of the
    // top-level keys `reads` accepts, so that it holds the same under every key `reads` does;
    // nullptr when it is not known to. A reader can then let the older revision go.
    static std::shared_ptr<const Json> successorOf(
        const std::shared_ptr<const Json>& held,
        const std::function<bool(const std::string&)>& reads);
    static QCoro::Task<Json> readCorpusMetadata();
    static QCoro::Task<std::optional<QString>> readCorpusTimestamp();
    static QCoro::Task<std::optional<Json>> readCorpusField(QString key);
    static QCoro::Task<std::optional<QString>> readCorpusDataJson();
    // The projector runs on a worker thread over the whole data's JSON text.
    template <typename T>
    static QCoro::Task<std::optional<T>> readCorpusStoredProjection(
        std::optional<T> (*projector)(QString));
    static QCoro::Task<std::optional<Json>> readPersonalCorpusRaw();
    // {chapter, corpus_info, article_corpus_info} with the pending draft applied.
    static QCoro::Task<std::optional<Json>> readCorpusSectionData(int chapterIndex, QString book,
                                                                  int testIndex);
    static QCoro::Task<std::optional<Json>> readCorpusBookShard(QString book);
    static void clearMemoryCacheOnly();

    // Cloud baseline and last cloud file name.
    static QCoro::Task<> saveCloudData(Json baseline);
    static QCoro::Task<std::optional<Json>> readCloudData();
    static QCoro::Task<> saveLatestCloudFileName(QString name);
    static QCoro::Task<std::optional<QString>> readLatestCloudFileName();
    static bool isActiveAccount(const std::optional<QString>& email);
    static void notifyCorpusDataReplaced();

    // Removes what this device stores for the given accounts. Never fails.
    static QCoro::Task<> deleteAccountData(QStringList emails);

    static void bindAccount(const std::optional<QString>& email);
    static void markShardDirty(const QString& key);
    // Top-level keys written since the last clear, "metadata" expanded; none when empty.
    static std::optional<QStringList> dirtyShardKeys();
    static void clearDirtyShardKeys();
    // Each dirty key with its change count; clearing with these marks keeps every key changed
    // again since they were taken.
    static QHash<QString, quint64> dirtyShardMarks();
    static void clearDirtyShardKeys(const QHash<QString, quint64>& marks);
    static void notifyPracticeDataChanged();
    static void notifyLocalMutation();
    static PracticeDataRevisions& revisions() { return PracticeDataRevisions::instance(); }

    static void installHooks(PracticeDataStorageHooks hooks);
    // Seconds since the epoch for the timestamp rule; nullptr restores the system clock.
    static void setClock(std::function<qint64()> nowSeconds);
    // Completes when every save queued so far has run.
    static QCoro::Task<> whenWritesIdle();
};

template <typename T>
QCoro::Task<std::optional<T>> PracticeDataStorage::readCorpusStoredProjection(
    std::optional<T> (*projector)(QString)) {
    if (PracticeDataAccountScope::isBoundWithoutAccount()) {
        co_return std::nullopt;
    }
    const PracticeDataScopeToken scope;
    co_await yieldToUiIdle();
    std::optional<QString> text = co_await readCorpusDataJson();
    if (!scope.isCurrent() || !text) {
        co_return std::nullopt;
    }
    std::optional<T> result = co_await runBackgroundTask(projector, std::move(*text));
    if (!scope.isCurrent()) {
        co_return std::nullopt;
    }
    co_return result;
}

}  // namespace corvanta
