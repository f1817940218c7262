#pragma once

// Shared internals of PracticeDataStorage, split over several files; not for other callers.

#include "services/practice_data/practice_data_account_scope.h"
#include "services/practice_data/practice_data_layout.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/storage/app_file_store_io.h"
#include "services/utils/background_release.h"
#include "services/utils/serial_queue.h"

#include <QByteArray>
#include <QHash>
#include <QSet>

#include <coroutine>
#include <exception>
#include "services/utils/shared_task.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace corvanta::practice_store {


struct AccountState {
    // The current revision of the whole data. A field save changes it in place only while the
    // store alone holds it; a revision handed out to a reader stays as it was.
    std::shared_ptr<Json> cache;
    // The revisions `cache` was made from by field saves, each with the top-level keys changed
    // since; they describe `cache` only while `lineageOf` is it.
    struct Ancestor {
        std::weak_ptr<const Json> revision;
        std::set<std::string> changedKeys;
    };
    std::vector<Ancestor> ancestors;
    std::weak_ptr<const Json> lineageOf;
    // The one whole-data read under way, which every concurrent caller joins.
    SharedTask<std::shared_ptr<Json>> read;
    // Digests of the stored texts as last read or written, to skip unchanged writes.
    std::unordered_map<std::string, QByteArray> shardHashes;
    // A book's chapters' fingerprints as last written, beside that text's digest: while the
    // digest is still the stored one, a save can tell a changed book before its digest is done.
    struct BookFingerprints {
        QByteArray digest;
        std::vector<QByteArray> chapters;
    };
    std::unordered_map<std::string, BookFingerprints> bookFingerprints;
    bool hashesLoaded = false;
    std::optional<QByteArray> metadataHash;
    std::optional<QByteArray> manifestHash;
};

struct StoreState {
    std::map<QString, AccountState> accounts;              // by data key
    std::map<QString, std::shared_ptr<Json>> cloudCaches;  // by scoped cloud_data key
    std::vector<QString> dirtyOrder;
    QSet<QString> dirty;
    // Each dirty key's change count at its last change, so an upload clears only the keys that
    // did not change again while it ran.
    QHash<QString, quint64> dirtyMarks;
    quint64 dirtyChanges = 0;
    // Moves when the memory state is dropped, so running work stops writing.
    quint64 generation = 0;
    quint64 nextReadId = 0;
    // Writes to the stored files under way, and a count that moves as each starts and ends.
    int writesInFlight = 0;
    quint64 writeSerial = 0;
    SerialQueue queue;
    PracticeDataStorageHooks hooks;
    std::function<qint64()> clock;
};

StoreState& store();

// The binding and memory generation a piece of work started under; every key it touches is
// scoped through it.
struct Step {
    PracticeDataScopeToken scope;
    quint64 generation = store().generation;

    QString key(const QString& base) const { return scope.keyFor(base); }
    QString dataKey() const { return key(practice_layout::kDataKey); }
    bool isCurrent() const { return scope.isCurrent() && generation == store().generation; }
    AccountState& account() const { return store().accounts[dataKey()]; }
};

// Thrown inside a step when its binding moved: the step writes nothing more.
struct StepAbandoned {};

inline void requireCurrent(const Step& step) {
    if (!step.isCurrent()) {
        throw StepAbandoned{};
    }
}

QCoro::Task<std::optional<QString>> readFile(QString key);

// Held around every write to the stored files.
class FileWriteMark {
public:
    FileWriteMark() {
        ++store().writesInFlight;
        ++store().writeSerial;
    }
    ~FileWriteMark() {
        --store().writesInFlight;
        ++store().writeSerial;
    }
    FileWriteMark(const FileWriteMark&) = delete;
    FileWriteMark& operator=(const FileWriteMark&) = delete;
};

// Taken when a read of several files starts: `overlapped` tells whether a write ran during any
// part of it, so that what it read may mix files from before and after that write.
class FileWriteWatch {
public:
    FileWriteWatch() : m_quiet(store().writesInFlight == 0), m_serial(store().writeSerial) {}
    bool overlapped() const { return !m_quiet || store().writeSerial != m_serial; }

private:
    bool m_quiet;
    quint64 m_serial;
};

// Checks the step before writing; false when the file store refused the write.
QCoro::Task<bool> writeFile(const Step& step, QString key, QString text);
QCoro::Task<> removeFile(const Step& step, QString key);

// File changes that land together at the cost of about one flush (applyAppFileChanges): the
// changes added before `closeTogether` land all or none, the later ones in order up to the first
// that fails.
struct FileBatch {
    std::vector<AppFileChange> changes;
    qsizetype together = 0;

    void write(QString key, AppFileText text) {
        changes.push_back(AppFileChange{std::move(key), std::move(text)});
    }
    void remove(QString key) { changes.push_back(AppFileChange{std::move(key), std::nullopt}); }
    // A change that may land in any order with the any-order changes beside it.
    void writeAnyOrder(QString key, AppFileText text) {
        changes.push_back(AppFileChange{std::move(key), std::move(text), true});
    }
    void removeAnyOrder(QString key) {
        changes.push_back(AppFileChange{std::move(key), std::nullopt, true});
    }
    qsizetype size() const { return static_cast<qsizetype>(changes.size()); }
    void closeTogether() { together = size(); }
};

// Checks the step before writing; how many changes took effect.
QCoro::Task<qsizetype> applyBatch(const Step& step, FileBatch batch);

enum class LayoutStatus {
    Sharded,      // a usable manifest
    Empty,        // nothing stored at all
    Migrated,     // a legacy payload was moved into shards
    NotMigrated,  // a legacy payload exists but could not be moved
    Undecodable,  // a manifest that is not a JSON array
};

struct UncachedRead {
    std::shared_ptr<Json> map;
    LayoutStatus status = LayoutStatus::Empty;
};

QCoro::Task<UncachedRead> readCorpusDataUncached(Step step);
// Loads the digests of the stored texts (whole saves), migrating a legacy payload first.
QCoro::Task<LayoutStatus> ensurePersistedHashesLoaded(Step step);
// Makes sure the sharded layout is in place before a field save, without reading shards.
QCoro::Task<LayoutStatus> ensureShardedLayout(Step step);

// Section shards of one book; the section manifest is written last, only after every shard.
QCoro::Task<bool> writeBookSectionShards(Step step, QString book, Json bookValue);
// Adds what replaces a book's section shards once its section manifest reads "[]": the shards of
// `oldEntries` the new manifest drops, every shard, then the new manifest. An entry that does
// not parse ends the list early, so the manifest stays "[]".
QCoro::Task<> addBookSectionShards(Step step, QString book, Json bookValue, QStringList oldEntries,
                                   FileBatch& batch);
// An encoded text in the batch's form: its bytes as they are when they are UTF-8 (written ahead
// for the key's file when a stager is given), or else the text they decode to, as the file store
// would have stored it.
AppFileText batchText(const std::string& text, const AppFileStager& stager = {},
                      const QString& key = {});
// A book's section shards in the batch's own text form, encoded on a worker.
struct BatchSectionShards {
    QStringList manifest;
    std::vector<AppFileText> texts;  // in manifest order
    // Each text's file key where the worker made it beside the text; empty ones are derived when
    // the batch is built.
    std::vector<QString> keys = {};
};
BatchSectionShards batchSectionShards(practice_layout::SectionShards shards);
// The same with shards already encoded.
void addEncodedSectionShards(const Step& step, const QString& book,
                             const BatchSectionShards& shards, const QStringList& oldEntries,
                             FileBatch& batch);
// Adds emptying the book's section manifest and deleting the shards it lists now.
QCoro::Task<> addClearedSectionShards(Step step, QString book, FileBatch& batch);
QCoro::Task<QStringList> readSectionManifest(Step step, QString book);
QCoro::Task<std::optional<Json>> readCanonicalMetadata(Step step);

qint64 nextTimestamp(const Step& step, qint64 current);
void markDirty(const QString& key);

// A revision of the cached map. Readers hold it on in the words they read from it, so the last
// holder may be the UI thread, and freeing a heavy learner's map takes longer than a frame.
inline std::shared_ptr<Json> makeRevision(Json value) {
    return makeSharedReleasedOffUiThread(std::move(value));
}

// Worker-thread functions.
// Gives every object and list in `value` the exact room it holds: a map built by adding keys one
// by one (the parser, the sanitizer) keeps up to twice the room, and the cached map lives as
// long as the account does.
void compactJson(Json& value);
Json decodePracticeDataJson(QString text);
Json decodePracticeJsonValue(QString text);
std::string encodeJsonValue(Json value);

}  // namespace corvanta::practice_store
