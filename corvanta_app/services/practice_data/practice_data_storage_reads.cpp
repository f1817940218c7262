/*
 * Answers reads of one account's practice data from the cached map when it exists, and otherwise
 * from stored files: a manifest names the shards, or an older single payload is decoded and moved
 * into shards. Whole-map reads join one shared task, which caches its map when no write overlapped
 * the read; reads of a field, book or section try a small file first and fall back to wider ones.
 * Damaged files are moved aside and rebuilt where section files or the cloud baseline allow it. A
 * `Step` taken at the start is checked after suspensions, because the account binding or the
 * memory state may have moved meanwhile.
 */
#include "services/backend/backend_payload_codec.h"
#include "services/practice_data/practice_data_drafts_apply.h"
#include "services/practice_data/practice_data_files.h"
#include "services/practice_data/practice_data_sanitizer.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/practice_data/practice_data_storage_internal.h"
#include "services/storage/app_preferences.h"
#include "services/storage/stored_data_damage.h"
#include "services/utils/text_semantics.h"
#include "services/utils/time_of_day.h"
#include "models/json_value_utils.h"

#include "preference_store.h"

#include <QTimer>
#include <QtDebug>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

namespace corvanta {

using namespace practice_layout;
using practice_store::AccountState;
using practice_store::LayoutStatus;
using practice_store::readFile;
using practice_store::Step;
using practice_store::StepAbandoned;
using practice_store::store;
using practice_store::StoreState;
using practice_store::UncachedRead;

namespace practice_store {

Json decodePracticeDataJson(QString text) {
    Json value = PracticePayloadCodec().decode(text);
    // Only an object goes through the sanitizer; a list such as the personal corpus, or a plain
    // value, comes back just as the codec decoded it. Compacting comes last because the sanitizer
    // builds a new map, which is the one that is kept.
    if (value.is_object()) {
        Json sanitized = sanitizePracticeDataForPersistence(value);
        compactJson(sanitized);
        return sanitized;
    }
    return value;
}

// The unsanitized counterpart of `decodePracticeDataJson`, used for single fields, whose shape the
// caller checks itself afterwards.
Json decodePracticeJsonValue(QString text) {
    return PracticePayloadCodec().decode(text);
}

}  // namespace practice_store

namespace {

using RawForm = std::vector<std::pair<std::string, QString>>;

// The worker only names the shards it could not decode. Repairing them needs file access and the
// account's state, so that is left to the coroutine that started the work.
struct AssembledMap {
    Json map;
    std::vector<std::string> undecodable;
};

AssembledMap assembleWork(RawForm raw) {
    AssembledMap assembled;
    assembled.map = assembleShardedCorpus(raw, &assembled.undecodable);
    practice_store::compactJson(assembled.map);
    return assembled;
}

std::optional<Json> rebuildBookWork(std::vector<StoredSectionShard> shards) {
    return rebuildBookFromSectionShards(shards);
}

// The text in the form the caller takes: turning the whole data's UTF-8 into a QString held the
// UI thread about as long as encoding it.
QString encodeJsonTextWork(Json value) {
    return QString::fromStdString(practice_store::encodeJsonValue(std::move(value)));
}

// The caller must have checked that the key exists, since `at` throws without it. Holding the
// shared pointer here also protects the copy: a field save that finds the revision held elsewhere
// makes a new one and leaves this one unchanged.
Json personalCorpusCopyWork(std::shared_ptr<const Json> data) {
    return data->at("personal_corpus");
}

QString decodeStoragePayloadWork(QString text) {
    return PracticePayloadCodec().decodeJsonText(text);
}

Json plainJsonWork(QString text) {
    return parseJsonText(text);
}

// The texts carry no keys; they stand in the map's iteration order with metadata keys left out.
// `migrateToShardedStorage` walks the same map with a running index, so both loops must skip
// exactly the same keys. With book A, a metadata key and book B in that order, texts[0] is A and
// texts[1] is B.
std::vector<std::string> encodeValuesWork(std::shared_ptr<const Json> map) {
    std::vector<std::string> texts;
    for (const auto& [key, value] : map->items()) {
        if (!isMetadataKey(key)) {
            texts.push_back(jsonDump(value));
        }
    }
    return texts;
}

// `raw` is what the assembler consumes, with the metadata entry among it. `shards` repeats the
// same shard texts without the metadata, and `metadataText` keeps that one apart, because digests
// are taken from them after `raw` has been moved to the worker.
struct RawRead {
    RawForm raw;
    std::optional<QString> manifestText;
    std::optional<QString> metadataText;
    std::vector<std::pair<std::string, QString>> shards;
    // Listed shards with no text to read: missing, blank, or not UTF-8.
    std::vector<std::string> unread;
};

// The texts a manifest lists, as stored (untrimmed).
QCoro::Task<RawRead> readRawTexts(Step step, QString manifestText, QStringList names) {
    RawRead read;
    read.manifestText = manifestText;
    const std::optional<QString> metadata = co_await readFile(step.key(kMetadataKey));
    if (hasStoredText(metadata)) {
        read.metadataText = metadata;
        // `readShardedMap` looks for this literal name when it has to swap in a rebuilt metadata
        // text, so the two must agree.
        read.raw.emplace_back("metadata", *metadata);
    }
    for (const QString& name : names) {
        const std::optional<QString> text = co_await readFile(step.key(shardBase(name)));
        if (hasStoredText(text)) {
            read.raw.emplace_back(name.toStdString(), *text);
            read.shards.emplace_back(name.toStdString(), *text);
        } else {
            read.unread.push_back(name.toStdString());
        }
    }
    co_return read;
}

// A listed book shard that is damaged or gone: the damaged file is moved aside, never read
// again, and the book comes back from its section shards, which the write path keeps beside it
// with every answer. The rebuilt shard is written at once, so no later save starts from a map
// without the book. Whether something was found damaged, and whether the book came back.
enum class Repair { nothingFound, rebuilt, lost };

// `present` says that text was read but did not decode; otherwise the text was missing, blank or
// unreadable, and the file's existence decides whether that counts as damage. `map` is a reference
// used after suspensions, so the caller must keep it alive and await this call, as
// `readShardedMap` does.
QCoro::Task<Repair> repairShard(Step step, std::string name, bool present, Json& map) {
    const QString key = QString::fromStdString(name);
    const std::shared_ptr<PracticeDataFiles> files = PracticeDataFiles::current();
    bool damaged = false;
    bool leftInPlace = false;
    if (present || co_await files->exists(step.key(shardBase(key)))) {
        damaged = true;
        const QString aside = co_await files->moveAside(step.key(shardBase(key)));
        // Left in place, it is not written over: the rebuilt book lives in memory until a save.
        leftInPlace = aside.isEmpty();
        qWarning().noquote() << "Practice data: the shard of" << key << "was damaged;"
                             << (leftInPlace ? QStringLiteral("it could not be moved aside")
                                             : QStringLiteral("moved to ") + aside);
    }
    std::vector<StoredSectionShard> sections;
    const QStringList entries = co_await practice_store::readSectionManifest(step, key);
    // Entries that do not parse and sections without text are passed over, so the book is rebuilt
    // from whichever sections can still be read instead of being given up for one bad file.
    for (const QString& entry : entries) {
        const std::optional<std::pair<int, int>> position = parseSectionManifestEntry(entry);
        if (!position) {
            continue;
        }
        const std::optional<QString> text =
            co_await readFile(step.key(sectionShardBase(key, position->first, position->second)));
        if (hasStoredText(text)) {
            sections.push_back(StoredSectionShard{position->first, position->second, *text});
        }
    }
    const std::optional<Json> book =
        co_await runBackgroundTask(&rebuildBookWork, std::move(sections));
    // With no file found and no sections to rebuild from, the answer is `nothingFound`, so a
    // listed shard that simply is not there causes no notice to the learner. A damaged file
    // without a rebuilt book is `lost`. A stale step ends here too, before anything is written or
    // put into the map.
    if (!book || !step.isCurrent()) {
        co_return !damaged ? Repair::nothingFound : (book ? Repair::rebuilt : Repair::lost);
    }
    if (!leftInPlace) {
        const std::string text =
            co_await runBackgroundTask(&practice_store::encodeJsonValue, *book);
        // Encoding ran on a worker, so the binding may have moved since the check above; the write
        // and the digest belong to the account the step started under.
        if (!step.isCurrent()) {
            co_return Repair::rebuilt;
        }
        if (co_await practice_store::writeFile(step, step.key(shardBase(key)),
                                               QString::fromStdString(text))) {
            // The digest is recorded only once the write has succeeded. Recorded for a refused
            // write, it would make a later save take the rebuilt text for stored and skip it.
            step.account().shardHashes[name] = contentDigest(text);
        }
    }
    if (!map.contains(name)) {
        map[name] = *book;
    }
    qWarning().noquote() << "Practice data: the book" << key << "was rebuilt from" << (*book).size()
                         << "chapters of section files";
    co_return Repair::rebuilt;
}

// A metadata file that does not read as an object: moved aside, reported, and rebuilt from the
// cloud baseline's metadata (the state of the last sync), else with the time stamp of now. Left
// without its time stamp and its cloud file name, the data would look older than any cloud file
// and the next sync would replace it with the cloud's. The rebuilt text, or nothing when the
// step went stale.
QCoro::Task<std::optional<QString>> rebuildMetadata(Step step) {
    const std::shared_ptr<PracticeDataFiles> files = PracticeDataFiles::current();
    const QString aside = co_await files->moveAside(step.key(kMetadataKey));
    qWarning().noquote() << "Practice data: the metadata file was damaged;"
                         << (aside.isEmpty() ? QStringLiteral("it could not be moved aside")
                                             : QStringLiteral("moved to ") + aside);
    reportStoredDataDamage(StoredDataDamage::practiceData);
    const std::optional<Json> baseline = co_await PracticeDataStorage::readCloudData();
    // Checked before the baseline is used: it was read after a suspension, and metadata of another
    // binding must not end up in this account's file.
    if (!step.isCurrent()) {
        co_return std::nullopt;
    }
    Json metadata = Json::object();
    if (baseline) {
        // The baseline may hold the practice data directly or wrapped under `corpus_data`; a
        // wrapper that is not an object is ignored and the outer value is used. Null values are
        // skipped below, so a null time stamp in the baseline still gets the current time.
        const Json* wrapped = jsonFind(*baseline, "corpus_data");
        const Json& inner = wrapped && wrapped->is_object() ? *wrapped : *baseline;
        for (const std::string& key : metadataKeys()) {
            if (const Json* value = jsonFind(inner, key); value && !value->is_null()) {
                metadata[key] = *value;
            }
        }
    }
    if (!metadata.contains("timestamp")) {
        metadata["timestamp"] = std::to_string(clockSecsSinceEpoch());
    }
    // The text is returned even when it is not written, so the map assembled by this read has
    // usable metadata in either case.
    const std::string text = jsonDump(metadata);
    // Written only where the damaged file is gone: one left in place is not written over.
    if (!aside.isEmpty() &&
        co_await practice_store::writeFile(step, step.key(kMetadataKey), QString::fromStdString(text))) {
        step.account().metadataHash = contentDigest(text);
    }
    co_return QString::fromStdString(text);
}

// A manifest that is not a list gives no names, and elements are taken in their text form, so one
// that is not a string still yields a name.
QStringList namesOf(const Json& manifest) {
    QStringList names;
    if (manifest.is_array()) {
        for (const Json& element : manifest) {
            names.append(jsonTextForm(element));
        }
    }
    return names;
}

// The map a manifest lists. A listed book shard that does not decode, or is gone, is repaired
// from its section shards (and the learner told once), so no read of the sharded form ever
// hands on a book that lost its answers. With `recordHashes`, the account keeps the digests of
// the files read, as the writes compare against them.
struct ShardedRead {
    Json map;
    // Whether the manifest's files held any text (the metadata or a shard).
    bool anyText = false;
};

QCoro::Task<ShardedRead> readShardedMap(Step step, QString manifestText, Json manifest,
                                        bool recordHashes) {
    // Must be created before the first file is read. Created later, it would miss a write that
    // landed between two of the reads and would let digests of mixed texts through.
    const practice_store::FileWriteWatch watch;
    RawRead read = co_await readRawTexts(step, manifestText, namesOf(manifest));
    const bool anyText = !read.raw.empty();
    // Text that does not parse and text that parses to something other than an object are treated
    // alike. The rebuilt text has to replace the damaged one in `raw` as well, since that is what
    // the assembler reads.
    if (read.metadataText && !parseJsonText(*read.metadataText).is_object()) {
        const std::optional<QString> rebuilt = co_await rebuildMetadata(step);
        if (!rebuilt) {
            co_return ShardedRead{Json::object(), anyText};
        }
        read.metadataText = rebuilt;
        for (auto& [key, text] : read.raw) {
            if (key == "metadata") {
                text = *rebuilt;
                break;
            }
        }
    }
    // These are copied because `raw` and its texts move to the worker in the next step, while the
    // repairs and the digests below still need the lists.
    std::vector<std::pair<std::string, QString>> shards = read.shards;
    std::optional<QString> metadataText = read.metadataText;
    std::vector<std::string> unread = read.unread;
    AssembledMap assembled = co_await runBackgroundTask(&assembleWork, std::move(read.raw));
    Json map = std::move(assembled.map);
    // A set, so that many repairs lead to one notice of each kind: three rebuilt books and one
    // lost book give two reports, not four.
    std::set<Repair> repairs;
    for (const std::string& name : assembled.undecodable) {
        repairs.insert(co_await repairShard(step, name, true, map));
        // The damaged text is dropped from the list so that the digest loop below does not
        // overwrite the digest `repairShard` recorded for the rebuilt shard.
        std::erase_if(shards, [&name](const auto& shard) { return shard.first == name; });
    }
    for (const std::string& name : unread) {
        repairs.insert(co_await repairShard(step, name, false, map));
    }
    // The learner hears "restored from the others" only for what came back.
    if (repairs.contains(Repair::rebuilt)) {
        reportStoredDataDamage(StoredDataDamage::practiceData);
    }
    if (repairs.contains(Repair::lost)) {
        reportStoredDataDamage(StoredDataDamage::practiceDataLost);
    }
    // Digests of texts a write replaced meanwhile would let a later save skip a real change.
    if (recordHashes && step.isCurrent() && !watch.overlapped()) {
        AccountState& account = step.account();
        if (metadataText) {
            account.metadataHash = contentDigest(*metadataText);
        }
        for (const auto& [name, text] : shards) {
            account.shardHashes[name] = contentDigest(text);
        }
        account.manifestHash = contentDigest(manifestText);
        account.hashesLoaded = true;
    }
    co_return ShardedRead{std::move(map), anyText};
}

// The legacy payload of the data key: its file, else its preference (moved into the file).
// Data from before accounts were separated is not handed to an account.
QCoro::Task<std::optional<QString>> readCorpusStorageValue(Step step) {
    // The file goes before the preference, so once the payload has been moved, an old preference
    // that is still there is not consulted.
    const QString key = step.dataKey();
    const std::optional<QString> file = co_await readFile(key);
    if (hasStoredText(file)) {
        co_return file;
    }
    PreferenceStore& preferences = appPreferenceStore();
    const std::optional<QString> preference = preferences.getString(key);
    if (!hasStoredText(preference)) {
        co_return std::nullopt;
    }
    // The preference is removed only after the file was written, so the payload exists in at least
    // one of the two places throughout. A refused write or an abandoned step leaves the preference
    // alone, and the value is still returned to the reader.
    try {
        if (co_await practice_store::writeFile(step, key, *preference)) {
            appPreferenceStore().remove(key);
        }
    } catch (const StepAbandoned&) {
    }
    co_return preference;
}

// Moves a decoded legacy payload into shards. The manifest is written last and only when every
// shard was written: before that, reads keep using the legacy payload.
QCoro::Task<bool> migrateToShardedStorage(Step step, std::shared_ptr<Json> map) {
    try {
        // Nobody else holds the map until the read caches it, so the worker reads it in place.
        const std::vector<std::string> texts =
            co_await runBackgroundTask(&encodeValuesWork, std::shared_ptr<const Json>(map));
        Json metadata = Json::object();
        Json manifest = Json::array();
        std::size_t index = 0;
        for (auto entry = map->begin(); entry != map->end(); ++entry) {
            const std::string& key = entry.key();
            const Json& value = entry.value();
            if (isMetadataKey(key)) {
                metadata[key] = value;
                continue;
            }
            manifest.push_back(key);
            const QString name = QString::fromStdString(key);
            const bool book = looksLikeCorpusBookValue(value);
            // The section manifest is emptied before the book's shard is written. Sections listed
            // from earlier would otherwise be served beside the new shard; with "[]" a section
            // read finds no entry and cuts from the shard until the sections are written again.
            if (book && !co_await practice_store::writeFile(
                            step, step.key(sectionManifestBase(name)), QStringLiteral("[]"))) {
                co_return false;
            }
            // `index` moves only for keys that have a shard, in step with `encodeValuesWork`;
            // advancing it for a metadata key would store one book's text under another's name.
            const std::string& text = texts[index++];
            if (!co_await practice_store::writeFile(step, step.key(shardBase(name)),
                                                    QString::fromStdString(text))) {
                co_return false;
            }
            step.account().shardHashes[key] = contentDigest(text);
            if (book) {
                co_await practice_store::writeBookSectionShards(step, name, value);
            }
        }
        const std::string metadataText = jsonDump(metadata);
        if (!co_await practice_store::writeFile(step, step.key(kMetadataKey),
                                                QString::fromStdString(metadataText))) {
            co_return false;
        }
        step.account().metadataHash = contentDigest(metadataText);
        const std::string manifestText = jsonDump(manifest);
        if (!co_await practice_store::writeFile(step, step.key(kManifestKey),
                                                QString::fromStdString(manifestText))) {
            co_return false;
        }
        // `hashesLoaded` is set only here at the end, once every shard, the metadata and the
        // manifest are stored. Set earlier, a failed migration would make `ensureShardedLayout`
        // report a sharded layout that has no manifest yet.
        AccountState& account = step.account();
        account.manifestHash = contentDigest(manifestText);
        account.hashesLoaded = true;
        co_return true;
    } catch (...) {
        // Every failure, including an abandoned step, ends as false. The caller still hands on the
        // decoded map with the status `NotMigrated`, and the legacy payload has not been touched
        // here, so a later read can start over from it.
        co_return false;
    }
}

// Runs the uncached read and caches its map when the binding held. The read is not on the write
// queue: a save that lands while it runs makes it read again, since its map may predate the
// save (or hold part of it), and cached it would hide the save from every later reader and be
// written back whole by the next update.
QCoro::Task<std::shared_ptr<Json>> runRead(Step step) {
    // Before an attempt the read lets the UI run for up to 500 turns while writes are in flight,
    // then goes ahead regardless, so steady saving cannot hold a reader up for ever. Over four
    // attempts that is at most 2000 turns of waiting.
    constexpr int kAttempts = 4;
    constexpr int kSettleTurns = 500;
    for (int attempt = 1;; ++attempt) {
        for (int turn = 0; store().writesInFlight > 0 && turn < kSettleTurns; ++turn) {
            co_await yieldToUiIdle();
        }
        const practice_store::FileWriteWatch watch;
        const UncachedRead result = co_await practice_store::readCorpusDataUncached(step);
        // This comes before any use of `account()`, which creates a missing entry: a stale read
        // must not bring an account's state back after the memory was cleared.
        if (!step.isCurrent()) {
            co_return std::shared_ptr<Json>();
        }
        const bool overlapped = watch.overlapped();
        if (!overlapped && result.map) {
            step.account().cache = result.map;
        }
        // When a write overlapped even the fourth attempt, the map is returned without being
        // cached. This reader gets an answer, and the next one reads the files afresh.
        if (!overlapped || attempt == kAttempts) {
            co_return result.map;
        }
    }
}

// Callers that arrive while a read is running wait for the same task, so the files are read and
// decoded once, and they all receive the same map. Gives null when the scope refuses data or the
// binding moved during the read.
QCoro::Task<std::shared_ptr<Json>> readCorpusDataShared() {
    const Step step;
    if (step.scope.refusesData()) {
        co_return std::shared_ptr<Json>();
    }
    if (std::shared_ptr<Json> cached = step.account().cache) {
        co_return cached;
    }
    // A finished read is not joined: its map is in the cache, or it failed and is asked again.
    SharedTask<std::shared_ptr<Json>> read = step.account().read;
    if (!read.isValid() || read.isDone()) {
        read = SharedTask<std::shared_ptr<Json>>::start(runRead(step));
        step.account().read = read;
    }
    std::shared_ptr<Json> value = co_await read.result();
    // The slot is emptied only while it still holds the read awaited here. Another caller may have
    // started a newer one before this coroutine resumed, and clearing that would let a third
    // caller start a duplicate.
    if (step.isCurrent() && step.account().read.isSameAs(read)) {
        step.account().read = {};
    }
    co_return value;
}

// Gives an object in every case, empty when the text is not one or holds neither key, so callers
// need not tell a failed parse from absent metadata.
std::optional<Json> extractMetadataProjection(QString text) {
    Json result = Json::object();
    const Json decoded = parseJsonText(text);
    if (decoded.is_object()) {
        for (const char* key : {"corpus_info", "article_corpus_info"}) {
            if (decoded.contains(key)) {
                result[key] = decoded[key];
            }
        }
    }
    return result;
}

// Accepts the list itself or a string that `jsonListIfAny` can turn into a list. Other types, a
// missing key and a decoding error all come out as nothing.
std::optional<Json> extractPersonalCorpusProjection(QString text) {
    try {
        const Json decoded = PracticePayloadCodec().decode(text);
        if (!decoded.is_object() || !decoded.contains("personal_corpus")) {
            return std::nullopt;
        }
        const Json& value = decoded["personal_corpus"];
        if (value.is_array()) {
            return value;
        }
        if (value.is_string()) {
            return jsonListIfAny(value);
        }
    } catch (...) {
    }
    return std::nullopt;
}

// The key's own shard when it decodes to its field's shape, else its entry in the whole corpus,
// whose read moves a damaged shard aside.
QCoro::Task<std::optional<Json>> readShardOrWholeEntry(Step step, QString key,
                                                      Json (*decode)(QString)) {
    const std::string name = key.toStdString();
    const std::optional<QString> text = co_await readFile(step.key(shardBase(key)));
    if (hasStoredText(text)) {
        try {
            Json value = co_await runBackgroundTask(decode, *text);
            // A shard that decodes to the wrong shape is treated like one that does not decode:
            // the answer then comes from the whole map. An error thrown by `decode` takes the same
            // way, so it does not reach the caller.
            if (hasStoredFieldShape(name, value)) {
                co_return value;
            }
        } catch (...) {
        }
    }
    const std::shared_ptr<const Json> whole = co_await PracticeDataStorage::readCorpusData();
    if (whole && whole->contains(name)) {
        co_return (*whole)[name];
    }
    co_return std::nullopt;
}

}  // namespace

namespace practice_store {

// The manifest decides first. When its text parses, the legacy payload is not looked at, so old
// data cannot replace shards written since. The legacy payload is tried when there is no manifest
// text or when it does not parse. This reads and repairs files but does not fill the cache;
// `runRead` does that after checking for overlapping writes.
QCoro::Task<UncachedRead> readCorpusDataUncached(Step step) {
    UncachedRead result;
    if (step.scope.refusesData()) {
        co_return result;
    }
    const std::optional<QString> manifestText = co_await readFile(step.key(kManifestKey));
    bool undecodable = false;
    if (hasStoredText(manifestText)) {
        const Json manifest = parseJsonText(*manifestText);
        if (!manifest.is_discarded()) {
            ShardedRead read = co_await readShardedMap(step, *manifestText, manifest, true);
            result.map = makeRevision(std::move(read.map));
            result.status = LayoutStatus::Sharded;
            co_return result;
        }
        undecodable = true;
    }
    const std::optional<QString> legacy = co_await readCorpusStorageValue(step);
    if (legacy) {
        Json decoded = co_await runBackgroundTask(&decodePracticeDataJson, *legacy);
        if (decoded.is_object()) {
            result.map = makeRevision(std::move(decoded));
            // The map is handed over before anyone else can see it, and it is returned whether or
            // not the migration succeeds; only the status differs.
            const bool migrated = co_await migrateToShardedStorage(step, result.map);
            result.status = migrated ? LayoutStatus::Migrated : LayoutStatus::NotMigrated;
            co_return result;
        }
    }
    result.status = undecodable ? LayoutStatus::Undecodable : LayoutStatus::Empty;
    co_return result;
}

// Throws `StepAbandoned` when the binding moves, unlike the reads, which answer with nothing.
// Without a list as manifest it runs the full read, which migrates a legacy payload and records
// the digests on its own way.
QCoro::Task<LayoutStatus> ensurePersistedHashesLoaded(Step step) {
    if (step.account().hashesLoaded) {
        co_return LayoutStatus::Sharded;
    }
    const std::optional<QString> manifestText = co_await readFile(step.key(kManifestKey));
    requireCurrent(step);
    const Json manifest = hasStoredText(manifestText) ? parseJsonText(*manifestText) : Json();
    if (!manifest.is_array()) {
        const UncachedRead read = co_await readCorpusDataUncached(step);
        co_return read.status;
    }
    const QStringList names = namesOf(manifest);
    {
        // Digests of shards the manifest no longer lists are dropped first. If such a key came
        // back with its old text, a left-over digest would make the save skip a file that has to
        // be written. The reference lives only in this block, because clearing the memory state
        // during a later suspension would leave it dangling.
        AccountState& account = step.account();
        const QSet<QString> listed(names.begin(), names.end());
        for (auto it = account.shardHashes.begin(); it != account.shardHashes.end();) {
            it = listed.contains(QString::fromStdString(it->first)) ? std::next(it)
                                                                    : account.shardHashes.erase(it);
        }
    }
    for (const QString& name : names) {
        const std::optional<QString> text = co_await readFile(step.key(shardBase(name)));
        requireCurrent(step);
        if (hasStoredText(text)) {
            step.account().shardHashes[name.toStdString()] = contentDigest(*text);
        } else {
            // A listed shard without text loses its digest, so the next save sees a difference and
            // writes the file again.
            step.account().shardHashes.erase(name.toStdString());
        }
    }
    const std::optional<QString> metadata = co_await readFile(step.key(kMetadataKey));
    requireCurrent(step);
    AccountState& account = step.account();
    if (hasStoredText(metadata)) {
        account.metadataHash = contentDigest(*metadata);
    }
    account.manifestHash = contentDigest(*manifestText);
    account.hashesLoaded = true;
    co_return LayoutStatus::Sharded;
}

// Looks at no more than the manifest when it has text, and leaves `hashesLoaded` as it is, since
// no shard text was read. Only without manifest text does it run the full read, so that a legacy
// payload is in shards before a field save adds to them.
QCoro::Task<LayoutStatus> ensureShardedLayout(Step step) {
    if (step.account().hashesLoaded) {
        co_return LayoutStatus::Sharded;
    }
    const std::optional<QString> manifestText = co_await readFile(step.key(kManifestKey));
    requireCurrent(step);
    if (hasStoredText(manifestText)) {
        co_return parseJsonText(*manifestText).is_array() ? LayoutStatus::Sharded
                                                          : LayoutStatus::Undecodable;
    }
    const UncachedRead read = co_await readCorpusDataUncached(step);
    co_return read.status;
}

}  // namespace practice_store

QCoro::Task<std::shared_ptr<const Json>> PracticeDataStorage::readCorpusData() {
    if (PracticeDataAccountScope::isBoundWithoutAccount()) {
        co_return std::shared_ptr<const Json>();
    }
    co_await yieldToUiIdle();
    co_return co_await readCorpusDataShared();
}

// Uses `find` instead of `Step::account()`, which would create an empty entry for an account
// nobody has read yet. The pointer counts as a holder of the revision: while it is kept, a field
// save has to make a new revision instead of changing this one in place.
std::shared_ptr<const Json> PracticeDataStorage::cachedCorpusData() {
    const Step step;
    if (step.scope.refusesData()) {
        return nullptr;
    }
    const auto it = store().accounts.find(step.dataKey());
    return it == store().accounts.end() ? nullptr : it->second.cache;
}

std::shared_ptr<const Json> PracticeDataStorage::successorOf(
    const std::shared_ptr<const Json>& held, const std::function<bool(const std::string&)>& reads) {
    const Step step;
    if (step.scope.refusesData() || !held) {
        return nullptr;
    }
    const auto it = store().accounts.find(step.dataKey());
    if (it == store().accounts.end() || !it->second.cache) {
        return nullptr;
    }
    const AccountState& account = it->second;
    const std::shared_ptr<const Json> current = account.cache;
    if (held == current) {
        return current;
    }
    // The recorded ancestors describe one particular revision. When the cache was replaced by
    // other means, such as a fresh read, the list says nothing about the current map, and the
    // reader has to keep or reload its own.
    if (account.lineageOf.lock() != current) {
        return nullptr;
    }
    for (const AccountState::Ancestor& ancestor : account.ancestors) {
        // An ancestor that has been freed locks to null and cannot match, as `held` is not null
        // here. If "bookA" is the one key changed since `held`, a reader of "personal_corpus" gets
        // the current revision, while a reader of "bookA" gets nullptr.
        if (ancestor.revision.lock() == held) {
            return std::none_of(ancestor.changedKeys.begin(), ancestor.changedKeys.end(), reads)
                       ? current
                       : nullptr;
        }
    }
    return nullptr;
}

// Tries the cached map, then the metadata file, then the whole data's text. The last way brings
// back only `corpus_info` and `article_corpus_info`, so a caller must not count on other metadata
// keys being present. The result is an object in every case.
QCoro::Task<Json> PracticeDataStorage::readCorpusMetadata() {
    const Step step;
    if (step.scope.refusesData()) {
        co_return Json::object();
    }
    if (const std::shared_ptr<const Json> cached = cachedCorpusData()) {
        co_return extractMetadata(*cached);
    }
    const std::optional<QString> text = co_await readFile(step.key(kMetadataKey));
    if (hasStoredText(text)) {
        Json decoded = parseJsonText(*text);
        if (decoded.is_object()) {
            co_return decoded;
        }
    }
    const std::optional<Json> projected =
        co_await readCorpusStoredProjection<Json>(&extractMetadataProjection);
    co_return projected.value_or(Json::object());
}

// A null, empty or blank time stamp counts as absent, so a cached value of spaces falls through to
// the legacy preference instead of being returned.
QCoro::Task<std::optional<QString>> PracticeDataStorage::readCorpusTimestamp() {
    const Step step;
    if (step.scope.refusesData()) {
        co_return std::nullopt;
    }
    if (const std::shared_ptr<const Json> cached = cachedCorpusData()) {
        if (cached->contains("timestamp") && !(*cached)["timestamp"].is_null()) {
            const QString text = jsTrim(jsonTextForm((*cached)["timestamp"]));
            if (!text.isEmpty()) {
                co_return text;
            }
        }
    }
    const std::optional<QString> legacy =
        appPreferenceStore().getString(step.key(kLegacyMetadataKey));
    if (hasStoredText(legacy)) {
        const Json decoded = parseJsonText(*legacy);
        if (decoded.is_object() && decoded.contains("timestamp") &&
            !decoded["timestamp"].is_null()) {
            const QString text = jsTrim(jsonTextForm(decoded["timestamp"]));
            if (!text.isEmpty()) {
                co_return text;
            }
        }
    }
    co_return std::nullopt;
}

// The trimmed key serves only to refuse a blank one; the lookups use the key as given. A key
// missing from the cached map is still looked for in the files.
QCoro::Task<std::optional<Json>> PracticeDataStorage::readCorpusField(QString key) {
    const Step step;
    const QString trimmed = jsTrim(key);
    if (step.scope.refusesData() || trimmed.isEmpty()) {
        co_return std::nullopt;
    }
    const std::string name = key.toStdString();
    if (const std::shared_ptr<const Json> cached = cachedCorpusData()) {
        if (cached->contains(name)) {
            co_return (*cached)[name];
        }
    }
    // Metadata keys share one file and have no shard of their own, so looking for a shard under
    // such a name would be in vain.
    if (isMetadataKey(name)) {
        const Json metadata = co_await readCorpusMetadata();
        if (metadata.contains(name)) {
            co_return metadata[name];
        }
        co_return std::nullopt;
    }
    co_return co_await readShardOrWholeEntry(step, key, &practice_store::decodePracticeJsonValue);
}

QCoro::Task<std::optional<QString>> PracticeDataStorage::readCorpusDataJson() {
    const Step step;
    if (step.scope.refusesData()) {
        co_return std::nullopt;
    }
    co_await yieldToUiIdle();
    if (!step.isCurrent()) {
        co_return std::nullopt;
    }
    // The sharded form when its manifest reads, through the same repair as the map's reads.
    const std::optional<QString> manifestText = co_await readFile(step.key(kManifestKey));
    const Json manifest = hasStoredText(manifestText) ? parseJsonText(*manifestText) : Json();
    if (manifest.is_array()) {
        // With `recordHashes` false this read does not load the account's digests, and its map is
        // moved to the encoder instead of being cached.
        ShardedRead read = co_await readShardedMap(step, *manifestText, manifest, false);
        // A manifest whose listed files hold no text, and for which no book could be rebuilt,
        // gives an empty map. The legacy payload is then still asked, instead of answering with an
        // empty object.
        if (read.anyText || !read.map.empty()) {
            QCoro::Task<QString> encoding =
                runBackgroundTask(&encodeJsonTextWork, std::move(read.map));
            QString text = co_await std::move(encoding);
            co_return text;
        }
    }
    const std::optional<QString> legacy = co_await readCorpusStorageValue(step);
    if (legacy) {
        const QString text = co_await runBackgroundTask(&decodeStoragePayloadWork, *legacy);
        if (!jsIsBlank(text)) {
            co_return text;
        }
    }
    co_return std::nullopt;
}

// Goes from cheapest to dearest: a list in the cached map, the corpus's own shard, then the whole
// data. The second look at the cache is made after suspensions, so it may find a map that another
// read has stored meanwhile.
QCoro::Task<std::optional<Json>> PracticeDataStorage::readPersonalCorpusRaw() {
    const Step step;
    if (step.scope.refusesData()) {
        co_return std::nullopt;
    }
    if (const std::shared_ptr<const Json> cached = cachedCorpusData()) {
        if (cached->contains("personal_corpus") && (*cached)["personal_corpus"].is_array()) {
            // Copied on a worker from the cached map, which is never changed in place: a large
            // vocabulary's copy held the UI thread.
            QCoro::Task<Json> copying = runBackgroundTask(&personalCorpusCopyWork, cached);
            co_return co_await std::move(copying);
        }
    }
    const std::optional<QString> text =
        co_await readFile(step.key(shardBase(QStringLiteral("personal_corpus"))));
    if (hasStoredText(text)) {
        try {
            Json decoded =
                co_await runBackgroundTask(&practice_store::decodePracticeDataJson, *text);
            // A shard that holds something other than a list, or that fails to decode, is not an
            // error here; the wider sources below are asked next.
            if (decoded.is_array()) {
                co_return decoded;
            }
        } catch (...) {
        }
    }
    // The cached map holds what the whole data's text would give, so a learner without a
    // personal book does not cost a read and a parse of the whole data on every group load.
    if (const std::shared_ptr<const Json> cached = cachedCorpusData()) {
        const auto it = cached->find("personal_corpus");
        if (it != cached->end() && it->is_string()) {
            co_return jsonListIfAny(*it);
        }
        co_return std::nullopt;
    }
    co_return co_await readCorpusStoredProjection<Json>(&extractPersonalCorpusProjection);
}

// Drops memory only; the stored files stay. The flush is cancelled first, so that it does not
// start on emptied state, and listeners are told last, so that a reload they start finds the
// caches already gone.
void PracticeDataStorage::clearMemoryCacheOnly() {
    StoreState& state = store();
    if (state.hooks.cancelScheduledFlush) {
        state.hooks.cancelScheduledFlush();
    }
    state.accounts.clear();
    state.cloudCaches.clear();
    // Makes every `Step` taken before this point stale, even when the account stays the same.
    // Reads still running then neither cache their maps nor record digests in the cleared state.
    ++state.generation;
    clearDirtyShardKeys();
    PracticeDataRevisions::instance().bumpReplacement();
}

// ---- Section reads ----

namespace {

struct SectionCut {
    QString raw;
    QString book;
    int chapterIndex = -1;
    int testIndex = -1;
};

// Runs on a worker, so it takes its input by value and turns every error into nothing. Indices
// count from zero: with three chapters, 2 is the last one accepted and 3 gives nothing, as does a
// negative index.
std::optional<Json> cutSectionWork(SectionCut input) {
    try {
        if (jsIsBlank(input.raw) || input.chapterIndex < 0 || input.testIndex < 0) {
            return std::nullopt;
        }
        Json decoded = PracticePayloadCodec().decode(input.raw);
        const std::string book = input.book.toStdString();
        // A shard may hold the chapters directly or wrapped in an object under the book's name.
        // The inner value is moved to a local first, because the assignment replaces the object
        // that contains it.
        if (decoded.is_object() && decoded.contains(book)) {
            Json inner = std::move(decoded[book]);
            decoded = std::move(inner);
        }
        const std::optional<Json> chapters = jsonListIfAny(decoded);
        if (!chapters || input.chapterIndex >= static_cast<int>(chapters->size())) {
            return std::nullopt;
        }
        const Json& chapter = (*chapters)[static_cast<std::size_t>(input.chapterIndex)];
        if (!chapter.is_object()) {
            return std::nullopt;
        }
        return chapterWithSelectedTestOnly(chapter, input.testIndex);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<Json> selectSectionFromDecoded(const Json& decoded, int chapterIndex,
                                             const QString& book, int testIndex) {
    const std::string name = book.toStdString();
    if (!decoded.is_object() || !decoded.contains(name)) {
        return std::nullopt;
    }
    // The book's chapters are read in place: a copy of them cost the dictation's opening a turn.
    std::optional<Json> decodedChapters;
    // `decodedChapters` provides the room for a list that has to be decoded first, and the
    // returned pointer may lead into it, so it must live as long as `chapters` is used.
    const Json* chapters = jsonListRefIfAny(decoded[name], decodedChapters);
    if (!chapters || chapterIndex < 0 || chapterIndex >= static_cast<int>(chapters->size())) {
        return std::nullopt;
    }
    const Json& chapter = (*chapters)[static_cast<std::size_t>(chapterIndex)];
    if (!chapter.is_object()) {
        return std::nullopt;
    }
    std::optional<Json> selected = chapterWithSelectedTestOnly(chapter, testIndex);
    if (!selected) {
        return std::nullopt;
    }
    Json section = Json::object();
    section["chapter"] = std::move(*selected);
    // Absent metadata becomes a JSON null, so a section has the same three keys whichever way it
    // was read; `sectionData` keeps to the same form.
    section["corpus_info"] = decoded.contains("corpus_info") ? decoded["corpus_info"] : Json();
    section["article_corpus_info"] =
        decoded.contains("article_corpus_info") ? decoded["article_corpus_info"] : Json();
    return section;
}

Json sectionData(Json chapter, const Json& metadata) {
    Json section = Json::object();
    section["chapter"] = std::move(chapter);
    section["corpus_info"] = metadata.contains("corpus_info") ? metadata["corpus_info"] : Json();
    section["article_corpus_info"] =
        metadata.contains("article_corpus_info") ? metadata["article_corpus_info"] : Json();
    return section;
}

QCoro::Task<std::optional<Json>> readPersistedCorpusSection(Step step, QString book,
                                                            int chapterIndex, int testIndex) {
    const QStringList manifest =
        decodeSectionManifest(co_await readFile(step.key(sectionManifestBase(book))));
    // A section file counts only when the manifest lists it. Files are written before their entry,
    // so one left by an interrupted write, or kept after the manifest was emptied, is not taken
    // for current.
    if (!manifest.contains(sectionManifestEntry(chapterIndex, testIndex))) {
        co_return std::nullopt;
    }
    const std::optional<QString> text =
        co_await readFile(step.key(sectionShardBase(book, chapterIndex, testIndex)));
    if (!hasStoredText(text)) {
        co_return std::nullopt;
    }
    Json decoded = co_await runBackgroundTask(&plainJsonWork, *text);
    if (!decoded.is_object()) {
        // Moved aside and reported: the caller cuts the section from the book again and writes
        // it anew. Left in place, a later rebuild of the book would take the section without
        // its answers.
        if (step.isCurrent()) {
            const QString key = step.key(sectionShardBase(book, chapterIndex, testIndex));
            const QString aside = co_await PracticeDataFiles::current()->moveAside(key);
            qWarning().noquote() << "Practice data: the section file" << key << "was damaged;"
                                 << (aside.isEmpty() ? QStringLiteral("it could not be moved aside")
                                                     : QStringLiteral("moved to ") + aside);
            reportStoredDataDamage(StoredDataDamage::practiceData);
        }
        co_return std::nullopt;
    }
    co_return decoded;
}

// Runs on the write queue, after the saves queued before it. `cutFrom` is the digest of the shard
// text the chapter was cut from; if the shard reads differently by now, the section is discarded,
// since storing it would put older answers beside a newer book.
QCoro::Task<bool> cacheSectionProjectionStep(Step step, QString book, int chapterIndex,
                                             int testIndex, Json chapter, QByteArray cutFrom) {
    if (!step.isCurrent()) {
        co_return false;
    }
    try {
        // A save queued before this step may have stored newer answers for the book.
        const std::optional<QString> shard = co_await readFile(step.key(shardBase(book)));
        if (!shard || contentDigest(*shard) != cutFrom) {
            co_return false;
        }
        // The section goes first and its manifest entry second. Stopped between the two, this
        // leaves an unlisted file that readers ignore; the other way round, the manifest would
        // promise a file that is not there.
        if (!co_await practice_store::writeFile(
                step, step.key(sectionShardBase(book, chapterIndex, testIndex)),
                QString::fromStdString(jsonDump(chapter)))) {
            co_return false;
        }
        const QString manifestKey = step.key(sectionManifestBase(book));
        QStringList entries = decodeSectionManifest(co_await readFile(manifestKey));
        const QString entry = sectionManifestEntry(chapterIndex, testIndex);
        // The same section may be cut by two reads before either write has run, so the entry is
        // added only once. Sorting makes the text independent of the order in which sections were
        // opened.
        if (!entries.contains(entry)) {
            entries.append(entry);
        }
        entries.sort();
        Json manifest = Json::array();
        for (const QString& name : entries) {
            manifest.push_back(name.toStdString());
        }
        co_return co_await practice_store::writeFile(step, manifestKey,
                                                     QString::fromStdString(jsonDump(manifest)));
    } catch (...) {
        co_return false;
    }
}

void cacheCorpusSectionProjection(QString book, int chapterIndex, int testIndex, Json chapter,
                                  QByteArray cutFrom) {
    // Taken now and not when the job runs, so the write belongs to the account that was read and
    // is dropped if the binding has moved by then.
    const Step step;
    // The outer lambda is not a coroutine itself. Its captures could be destroyed while a
    // coroutine is suspended, so it passes them by value to a lambda without captures, whose
    // coroutine frame then owns its own copies.
    auto job = [step, book, chapterIndex, testIndex, chapter = std::move(chapter),
                cutFrom]() -> QCoro::Task<> {
        return [](Step s, QString b, int c, int t, Json ch, QByteArray digest) -> QCoro::Task<> {
            co_await cacheSectionProjectionStep(s, b, c, t, std::move(ch), digest);
        }(step, book, chapterIndex, testIndex, chapter, cutFrom);
    };
    // Not awaited: the read answers at once and the write follows the queued saves.
    [](QCoro::Task<> task) -> QCoro::Task<> {
        try {
            co_await std::move(task);
        } catch (...) {
        }
    }(store().queue.enqueue(std::move(job)));
}

// Lays unsaved answers over the stored section. When something needed for that is missing, such as
// the hook, the sections list or the test itself, the section comes back unchanged: a draft that
// cannot be matched does not cost the reader the stored data.
QCoro::Task<std::optional<Json>> applyPendingDraftToSection(std::optional<Json> section,
                                                            int chapterIndex, QString book,
                                                            Step step, int testIndex) {
    if (!section || !step.isCurrent() || !store().hooks.pendingDrafts) {
        co_return section;
    }
    const Json& chapter = (*section)["chapter"];
    const Json* entry = chapterSectionsEntry(chapter);
    const std::optional<Json> sections = entry ? jsonListIfAny(*entry) : std::nullopt;
    if (!sections || testIndex < 0 || testIndex >= static_cast<int>(sections->size()) ||
        !(*sections)[static_cast<std::size_t>(testIndex)].is_object()) {
        co_return section;
    }
    const Json& test = (*sections)[static_cast<std::size_t>(testIndex)];
    // A missing or null id gives an empty text, so the draft key can still be formed from the book
    // and the two indices.
    const QString testId =
        test.contains("id") && !test["id"].is_null() ? jsonTextForm(test["id"]) : QString();
    const QString key = practiceDataDraftKey(book, chapterIndex, testIndex, testId);
    // Copied before the call is awaited, because `installHooks` may replace the stored function
    // while this coroutine is suspended.
    const auto pendingDrafts = store().hooks.pendingDrafts;
    QStringList onlyKeys;
    onlyKeys.append(key);
    const PracticeDataDraftSnapshot snapshot = co_await pendingDrafts(onlyKeys);
    if (!step.isCurrent()) {
        co_return section;
    }
    co_return applyPracticeDataDraftToSection(std::move(*section), snapshot, key);
}

}  // namespace

QCoro::Task<std::optional<Json>> PracticeDataStorage::readCorpusSectionData(int chapterIndex,
                                                                            QString book,
                                                                            int testIndex) {
    const Step step;
    if (step.scope.refusesData()) {
        co_return std::nullopt;
    }
    std::optional<Json> section;
    // With a cached map the answer is final, even when it is nothing: the map is the whole data,
    // so the files are not asked for a section it lacks. Pending drafts are applied on this way as
    // on the others.
    if (const std::shared_ptr<const Json> cached = cachedCorpusData()) {
        section = selectSectionFromDecoded(*cached, chapterIndex, book, testIndex);
        co_return co_await applyPendingDraftToSection(std::move(section), chapterIndex, book, step,
                                                      testIndex);
    }
    const QString trimmed = jsTrim(book);
    // Without a cached map three sources are tried, each wider than the one before: the section's
    // own file, a cut from the book's shard, and the book as `readCorpusBookShard` finds it, which
    // can lead to the whole data and its repair.
    std::optional<Json> chapter =
        co_await readPersistedCorpusSection(step, trimmed, chapterIndex, testIndex);
    if (chapter) {
        const Json metadata = co_await readCorpusMetadata();
        if (!step.isCurrent()) {
            co_return std::nullopt;
        }
        section = sectionData(std::move(*chapter), metadata);
    } else {
        const std::optional<QString> shard = co_await readFile(step.key(shardBase(trimmed)));
        bool found = false;
        if (hasStoredText(shard)) {
            SectionCut request{*shard, trimmed, chapterIndex, testIndex};
            std::optional<Json> cut =
                co_await runBackgroundTask(&cutSectionWork, std::move(request));
            const Json metadata = co_await readCorpusMetadata();
            // Chapter and metadata come from separate reads with a suspension between them;
            // without this check, a switch of accounts could join one account's chapter to
            // another's metadata.
            if (!step.isCurrent()) {
                co_return std::nullopt;
            }
            if (cut) {
                // Stores the cut for the next opening of this section. It must come before the
                // move below, and the digest is of the very text that was cut, which the queued
                // step compares with the shard it finds.
                cacheCorpusSectionProjection(trimmed, chapterIndex, testIndex, *cut,
                                             contentDigest(*shard));
                section = sectionData(std::move(*cut), metadata);
                found = true;
            }
        }
        if (!found) {
            const std::optional<Json> bookValue = co_await readCorpusBookShard(book);
            if (!bookValue) {
                co_return std::nullopt;
            }
            const Json metadata = co_await readCorpusMetadata();
            // A small object in the form of the whole map, holding just this book and the two info
            // entries, so that the section is selected by the same function as from the cache.
            Json decoded = Json::object();
            decoded[book.toStdString()] = *bookValue;
            decoded["corpus_info"] =
                metadata.contains("corpus_info") ? metadata["corpus_info"] : Json();
            decoded["article_corpus_info"] =
                metadata.contains("article_corpus_info") ? metadata["article_corpus_info"] : Json();
            section = selectSectionFromDecoded(decoded, chapterIndex, book, testIndex);
        }
    }
    co_return co_await applyPendingDraftToSection(std::move(section), chapterIndex, book, step,
                                                  testIndex);
}

// Differs from `readCorpusField` in its decoder: a book stored as an object is sanitized and
// compacted when read from its shard. A cached book is returned as it is, having gone through a
// whole-data read or a save before.
QCoro::Task<std::optional<Json>> PracticeDataStorage::readCorpusBookShard(QString book) {
    const Step step;
    if (step.scope.refusesData() || jsTrim(book).isEmpty()) {
        co_return std::nullopt;
    }
    const std::string name = book.toStdString();
    if (const std::shared_ptr<const Json> cached = cachedCorpusData()) {
        if (cached->contains(name)) {
            co_return (*cached)[name];
        }
    }
    co_return co_await readShardOrWholeEntry(step, book, &practice_store::decodePracticeDataJson);
}

}  // namespace corvanta
