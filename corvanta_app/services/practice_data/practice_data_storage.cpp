/*
 * Stores each account's practice data as a set of files: a text per ordinary key, a manifest
 * listing those keys, one metadata text, and for books additional section shards under a manifest
 * of their own. A public save captures a Step, puts a job on the store's serial queue, cleans and
 * encodes on workers, collects its file changes in a FileBatch and applies that. Only after the
 * batch has landed are digests, dirty marks, the cached map and lastly the revision counters
 * brought up to date, so listeners meet finished state. Digests of what was last stored let a save
 * skip unchanged texts. Because the account can change during any wait, steps check again that
 * they are current before they go on.
 */
#include "services/practice_data/practice_data_storage.h"

#include "services/backend/backend_interface_text.h"
#include "services/practice_data/practice_data_files.h"
#include "services/practice_data/practice_data_sanitizer.h"
#include "services/practice_data/practice_data_storage_internal.h"
#include "services/storage/app_preferences.h"
#include "services/utils/background_release.h"
#include "services/utils/json_object_room.h"
#include "services/utils/json_patch_compare.h"
#include "services/utils/parallel_for.h"
#include "services/utils/text_semantics.h"

#include "preference_store.h"
#include "services/utils/time_of_day.h"

#include <QDateTime>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace corvanta {

using namespace practice_layout;
using practice_store::AccountState;
using practice_store::LayoutStatus;
using practice_store::Step;
using practice_store::StepAbandoned;
using practice_store::store;

void RevisionCounter::bump() {
    // The counter is raised before the signal goes out, so a slot that reads it back sees the same
    // number it was handed.
    emit valueChanged(++m_value);
}

PracticeDataRevisions& PracticeDataRevisions::instance() {
    // Allocated once and never deleted, so code that still runs while other statics are being
    // destroyed can go on using it. The first call creates it, and C++ guarantees that a local
    // static is initialised once even with several threads.
    static PracticeDataRevisions* revisions = new PracticeDataRevisions;
    return *revisions;
}

void PracticeDataRevisions::bumpPracticeData() {
    emit practiceDataRevisionChanged(++m_practiceData);
}

void PracticeDataRevisions::bumpLocalMutation() {
    emit localMutationRevisionChanged(++m_localMutation);
}

void PracticeDataRevisions::bumpReplacement() {
    emit replacementRevisionChanged(++m_replacement);
}

void PracticeDataRevisions::notifyRevisionCopied() {
    // Carries no number, unlike the other signals. A field save sends it when it had to put a copy
    // in place of the cached map, which is how holders of the earlier revision learn that theirs
    // is no longer the cached one.
    emit revisionCopied();
}

namespace practice_store {

StoreState& store() {
    static StoreState* state = new StoreState;
    return *state;
}

QCoro::Task<std::optional<QString>> readFile(QString key) {
    // The local pointer keeps the file store alive in the coroutine frame until the read is done,
    // even if current() hands out another one meanwhile. The key is taken by value for the same
    // reason: the caller's string may be gone after the first suspension.
    const std::shared_ptr<PracticeDataFiles> files = PracticeDataFiles::current();
    co_return co_await files->read(std::move(key));
}

QCoro::Task<bool> writeFile(const Step& step, QString key, QString text) {
    // Checked before the file store is picked up, so that a step left over from another account
    // does not start a write.
    requireCurrent(step);
    const std::shared_ptr<PracticeDataFiles> files = PracticeDataFiles::current();
    // Lives in the coroutine frame until the awaited write has finished, so it spans the whole
    // operation and not just its start. A temporary without a name would end at once.
    const FileWriteMark writing;
    co_return co_await files->write(std::move(key), std::move(text));
}

QCoro::Task<> removeFile(const Step& step, QString key) {
    requireCurrent(step);
    const std::shared_ptr<PracticeDataFiles> files = PracticeDataFiles::current();
    const FileWriteMark writing;
    co_await files->remove(std::move(key));
}

// Remembers that a key changed since the marks were last cleared. The name "metadata" is spread
// over the individual metadata keys, so it never appears in the set itself.
void markDirty(const QString& key) {
    StoreState& state = store();
    auto add = [&state](const QString& name) {
        // The list keeps each name once, at the place of its first mark, while the set answers
        // whether it is already there. Both have to change together.
        if (!state.dirty.contains(name)) {
            state.dirty.insert(name);
            state.dirtyOrder.push_back(name);
        }
        // The number is renewed even for a key that is already dirty. That is what lets a later
        // clear with older marks notice that the key changed again in between.
        state.dirtyMarks.insert(name, ++state.dirtyChanges);
    };
    if (key == QLatin1String("metadata")) {
        for (const std::string& name : metadataKeys()) {
            add(QString::fromStdString(name));
        }
    } else {
        add(key);
    }
}

// Gives a stamp above both the step's current one and the cloud baseline, even when this device's
// clock runs behind. With a clock at 1000, a current stamp of 1005 and a baseline of 1010 the
// result is 1011; with a clock at 2000 it is 2000.
qint64 nextTimestamp(const Step& step, qint64 current) {
    // A stamp in milliseconds (as other clients and cloud file names may carry) counts as its
    // second, so the next change writes seconds again.
    const auto seconds = [](qint64 value) {
        // The limit tells the units apart by size: 1700000000000 is taken as milliseconds and
        // becomes 1700000000, while 1700000000 is below the limit and stays. Counted in seconds,
        // the limit lies thousands of years ahead, so a present-day stamp in seconds cannot reach
        // it.
        return std::abs(value) >= 100000000000LL ? value / 1000 : value;
    };
    current = seconds(current);
    const StoreState& state = store();
    // An installed clock has to answer in seconds already; only the system's milliseconds are
    // divided here.
    const qint64 now = state.clock ? state.clock() : clockMSecsSinceEpoch() / 1000;
    qint64 baseline = 0;
    // Without cached cloud data, or without a timestamp in it, the baseline stays 0 and only the
    // clock and the current stamp count.
    const auto it = state.cloudCaches.find(step.key(kCloudDataKey));
    if (it != state.cloudCaches.end() && it->second) {
        const Json& corpus = extractBaselineCorpus(*it->second);
        if (corpus.is_object() && corpus.contains("timestamp")) {
            baseline = seconds(positiveInt(corpus["timestamp"]));
        }
    }
    return std::max(now, std::max(baseline, current) + 1);
}

// Gives back the spare room of a whole tree. It keeps its own list of containers still to visit
// instead of calling itself, so deep nesting does not use up the call stack. The order of visits
// does not matter, because each container is shrunk on its own, and shrinking a child moves only
// what that child holds, so the addresses of its waiting siblings stay valid.
void compactJson(Json& value) {
    std::vector<Json*> pending{&value};
    while (!pending.empty()) {
        Json* next = pending.back();
        pending.pop_back();
        // Shrinking moves the elements, so their addresses are taken only after it.
        if (auto* object = next->get_ptr<Json::object_t*>()) {
            shrinkJsonObject(*object);
            for (auto& entry : *object) {
                if (entry.second.is_structured()) {
                    pending.push_back(&entry.second);
                }
            }
        } else if (auto* list = next->get_ptr<Json::array_t*>()) {
            list->shrink_to_fit();
            for (Json& element : *list) {
                if (element.is_structured()) {
                    pending.push_back(&element);
                }
            }
        }
    }
}

std::string encodeJsonValue(Json value) {
    return jsonDump(value);
}

// Missing text and text that is not an object both give nothing. The saves turn that into an empty
// object, so damaged metadata is handled like metadata that was never written.
QCoro::Task<std::optional<Json>> readCanonicalMetadata(Step step) {
    const std::optional<QString> text = co_await readFile(step.key(kMetadataKey));
    if (!hasStoredText(text)) {
        co_return std::nullopt;
    }
    Json decoded = parseJsonText(*text);
    if (!decoded.is_object()) {
        co_return std::nullopt;
    }
    co_return decoded;
}

// Returns how far the batch got, counted in changes from its start: the change at index i has
// landed when i is below the result. The batch is consumed, so a caller that needs its size or its
// `together` count has to read it before the call. An empty batch gives 0 without reaching the
// file store.
QCoro::Task<qsizetype> applyBatch(const Step& step, FileBatch batch) {
    requireCurrent(step);
    if (batch.changes.empty()) {
        co_return 0;
    }
    const std::shared_ptr<PracticeDataFiles> files = PracticeDataFiles::current();
    const FileWriteMark writing;
    co_return co_await files->apply(std::move(batch.changes), batch.together);
}

QCoro::Task<QStringList> readSectionManifest(Step step, QString book) {
    const std::optional<QString> text = co_await readFile(step.key(sectionManifestBase(book)));
    co_return decodeSectionManifest(text);
}

// Empties a book's section manifest first and removes the shards it named after that, so that in
// batch order no manifest names a shard that is already gone. Entries that cannot be parsed have
// no known key and are passed over. The batch is held by reference across a wait, so the caller
// has to keep it alive until this is done.
QCoro::Task<> addClearedSectionShards(Step step, QString book, FileBatch& batch) {
    const QStringList old = co_await readSectionManifest(step, book);
    batch.write(step.key(sectionManifestBase(book)), QStringLiteral("[]"));
    for (const QString& entry : old) {
        if (const auto position = parseSectionManifestEntry(entry)) {
            batch.remove(step.key(sectionShardBase(book, position->first, position->second)));
        }
    }
}

AppFileText batchText(const std::string& text, const AppFileStager& stager, const QString& key) {
    const QByteArrayView bytes(text.data(), static_cast<qsizetype>(text.size()));
    // Valid UTF-8 goes to the stager as plain bytes, copied out of the view so that nothing refers
    // to `text` afterwards. Other input takes the way through QString, which always yields
    // well-formed text.
    if (bytes.isValidUtf8()) {
        return stager.stage(key, bytes.toByteArray());
    }
    return AppFileText(QString::fromStdString(text));
}

// Leaves the keys empty, which tells addEncodedSectionShards to work out each file key from its
// manifest entry. Only shards written ahead bring keys with them.
BatchSectionShards batchSectionShards(SectionShards shards) {
    BatchSectionShards converted;
    converted.manifest = std::move(shards.manifest);
    converted.texts.reserve(shards.texts.size());
    for (const std::string& text : shards.texts) {
        converted.texts.push_back(batchText(text));
    }
    return converted;
}

namespace {

BatchSectionShards encodeBatchSectionShardsWork(Json book) {
    return batchSectionShards(encodeCorpusSectionShards(book));
}

}  // namespace

// Swaps a book's old section shards for new ones within the batch. With old entries A, B, C and
// new entries A, B, the shard of C is removed, A and B are overwritten, and the manifest naming A
// and B comes last. The saves here have put an empty manifest into the batch before this, so until
// the last write lands a reader finds no section shards named.
void addEncodedSectionShards(const Step& step, const QString& book,
                             const BatchSectionShards& shards, const QStringList& oldEntries,
                             FileBatch& batch) {
    const QSet<QString> kept(shards.manifest.begin(), shards.manifest.end());
    for (const QString& entry : oldEntries) {
        if (kept.contains(entry)) {
            continue;
        }
        if (const auto position = parseSectionManifestEntry(entry)) {
            batch.removeAnyOrder(
                step.key(sectionShardBase(book, position->first, position->second)));
        }
    }
    // The shards land side by side: the manifest after them names them once all are in place.
    Json manifest = Json::array();
    // Room for every shard plus the one manifest, so the list of changes is not moved again and
    // again while a large book is added.
    batch.changes.reserve(batch.changes.size() + shards.texts.size() + 1);
    for (qsizetype i = 0; i < shards.manifest.size(); ++i) {
        const auto index = static_cast<size_t>(i);
        // Keys are known only for shards that were staged; a shorter list or an empty key means
        // the key has to be derived from the entry.
        QString key = index < shards.keys.size() ? shards.keys[index] : QString();
        if (key.isEmpty()) {
            const auto position = parseSectionManifestEntry(shards.manifest[i]);
            // Leaving here skips the final manifest, so the emptied one from earlier in the batch
            // stays in force and reads keep using the book's own shard.
            if (!position) {
                return;
            }
            key = step.key(sectionShardBase(book, position->first, position->second));
        }
        batch.writeAnyOrder(std::move(key), shards.texts[index]);
        manifest.push_back(shards.manifest[i].toStdString());
    }
    batch.write(step.key(sectionManifestBase(book)), QString::fromStdString(jsonDump(manifest)));
}

// Encodes on a worker and then adds the result to the caller's batch. `oldEntries` has to be the
// manifest as it was before it was emptied, since it is the only list of shards left to remove. A
// blank book name adds nothing.
QCoro::Task<> addBookSectionShards(Step step, QString book, Json bookValue, QStringList oldEntries,
                                   FileBatch& batch) {
    if (jsTrim(book).isEmpty()) {
        co_return;
    }
    const BatchSectionShards shards =
        co_await runBackgroundTask(&encodeBatchSectionShardsWork, std::move(bookValue));
    addEncodedSectionShards(step, book, shards, oldEntries, batch);
}

// Rewrites a single book's section shards without touching its main shard. Closing the group right
// after the emptied manifest makes that write the part that must land first, with the new shards
// following it.
QCoro::Task<bool> writeBookSectionShards(Step step, QString book, Json bookValue) {
    if (jsTrim(book).isEmpty()) {
        co_return false;
    }
    FileBatch batch;
    const QStringList old = co_await readSectionManifest(step, book);
    batch.write(step.key(sectionManifestBase(book)), QStringLiteral("[]"));
    batch.closeTogether();
    co_await addBookSectionShards(step, book, std::move(bookValue), old, batch);
    // Taken before the batch is moved away. The result is true only if every change landed, the
    // final manifest included.
    const qsizetype size = batch.size();
    co_return co_await applyBatch(step, std::move(batch)) == size;
}

}  // namespace practice_store

namespace {

using practice_store::readFile;
using practice_store::writeFile;

QString writeFailedMessage() {
    return BackendInterfaceText::tr(QStringLiteral("practiceData.save.failed"));
}

// Runs `step` on the write queue and hands back its own result or error.
template <typename Fn>
QCoro::Task<bool> queued(Fn step) {
    // A queue job returns no value, so the answer travels through this shared flag, which the job
    // and this frame both hold. It stays false unless the step ran to its end.
    auto result = std::make_shared<bool>(false);
    SerialQueue::Job job = [step, result]() -> QCoro::Task<> {
        // The inner lambda captures nothing and gets everything as parameters, because a coroutine
        // copies its parameters into its own frame. Captures would stay in the lambda object,
        // which can be gone by the time the coroutine resumes.
        return [](Fn inner, std::shared_ptr<bool> out) -> QCoro::Task<> {
            *out = co_await inner();
        }(step, result);
    };
    co_await store().queue.enqueue(std::move(job));
    co_return *result;
}

// A field ready for the batch, made on a worker: its cleaned value, its text in the batch's
// form with that text's digest, and a book's section shards from the same single encoding.
struct PreparedField {
    Json sanitized;
    std::optional<AppFileText> text;
    QByteArray digest;
    // A book known to differ from the stored one gets its digest once it is done.
    std::optional<QFuture<QByteArray>> pendingDigest;
    // Empty when none were made, for example when the text was supplied or the value is not a
    // book; callers check for that before they remember them.
    std::vector<QByteArray> chapterFingerprints;
    // Tells whether the cleaned value still has the shape of a book. It decides if the section
    // shards are used or if old ones under the key have to be dropped.
    bool book = false;
    practice_store::BatchSectionShards sections;
};

struct FieldInput {
    Json value;
    QString key;
    std::optional<QString> suppliedText;
    // Read in place of `value` when set: its caller still holds it, so it is never changed.
    std::shared_ptr<const Json> shared = nullptr;
    // A book's files are written ahead of the batch through this, under the step's keys; its own
    // shard only when its digest differs from the stored one.
    AppFileStager stager = {};
    std::optional<PracticeDataScopeToken> scope = std::nullopt;
    // Stays empty when no digest is known for the key, so it cannot equal a real one and the book
    // counts as changed.
    QByteArray storedDigest = {};
    // The stored book's chapters' fingerprints, when known.
    std::optional<std::vector<QByteArray>> storedFingerprints = std::nullopt;
};

// Lets a replaced value go on a worker: a book is tens of thousands of nodes.
void releaseOnWorker(Json value) {
    // Scalars and empty containers cost next to nothing to free, so they are not worth handing to
    // a worker.
    if (value.is_structured() && !value.empty()) {
        releaseInBackground(std::move(value));
    }
}

// The value, or a book's chapter, cleaned and given the exact room it holds.
Json cleanCompact(const Json& value, const QString& key) {
    Json clean = sanitizePracticeCorpusValue(value, key);
    practice_store::compactJson(clean);
    return clean;
}

// The texts and digests are plain lists without names. persistPreparedCorpus pairs them with keys
// by walking the cleaned map in order and skipping metadata, so the order and the metadata test
// have to be the same on both sides; otherwise a text would land under another key.
struct PreparedCorpus {
    Json sanitized;
    // Each non-metadata key's text in the batch's form and that text's digest, in map order.
    std::vector<AppFileText> shardTexts;
    std::vector<QByteArray> shardDigests;
    // Each book's section shards, from the same encoding as its text.
    std::map<QString, practice_store::BatchSectionShards> sections;
};

// One value of the whole data, cleaned, with its text in the batch's form and that text's digest
// unless it is metadata, and a book's section shards.
struct PreparedValue {
    Json clean;
    std::optional<AppFileText> text;
    QByteArray digest;
    std::optional<practice_store::BatchSectionShards> sections;
};

// Takes one of three ways. Metadata is only cleaned, since it goes into the shared metadata file
// and needs no text of its own. A book is cleaned chapter by chapter inside the encoder, which
// also builds the cleaned value. Any other value is cleaned first and then dumped and digested.
PreparedValue prepareWholeValue(const std::string& key, const Json& value) {
    const QString name = QString::fromStdString(key);
    PreparedValue prepared;
    if (isMetadataKey(key)) {
        prepared.clean = cleanCompact(value, name);
    } else if (looksLikeCorpusBookValue(value)) {
        EncodedBook encoded = encodeMadeBookWithSectionShards(
            value.size(), [&](std::size_t c) { return cleanCompact(value[c], name); },
            prepared.clean);
        // Asked again of the cleaned value, because cleaning may leave something that no longer
        // counts as a book and must not get section shards.
        if (looksLikeCorpusBookValue(prepared.clean)) {
            prepared.sections = practice_store::batchSectionShards(std::move(encoded.sections));
        }
        prepared.text = practice_store::batchText(encoded.text);
        prepared.digest = std::move(encoded.digest);
    } else {
        prepared.clean = cleanCompact(value, name);
        const std::string text = jsonDump(prepared.clean);
        prepared.text = practice_store::batchText(text);
        prepared.digest = contentDigest(text);
    }
    return prepared;
}

// Books cleaned and encoded at once, each with its chapters side by side.
constexpr std::size_t kWholeSaveValuesAtOnce = 4;

// The whole data cleaned and encoded once, each book as a book save does it: cleaning the map in
// one piece, encoding each book again for its section shards and digesting the texts on the UI
// thread took most of a restore.
PreparedCorpus sanitizeCorpusWork(Json data) {
    PreparedCorpus prepared;
    if (!data.is_object()) {
        prepared.sanitized = std::move(data);
        return prepared;
    }
    // These are pointers into `data`, which therefore may not be changed or moved before the loop
    // that reads the keys for the last time is over.
    std::vector<std::pair<const std::string*, const Json*>> entries;
    entries.reserve(data.size());
    for (auto entry = data.begin(); entry != data.end(); ++entry) {
        entries.emplace_back(&entry.key(), &entry.value());
    }
    // Sized beforehand so that each worker fills only its own slot and needs no lock. Results come
    // back by index, so map order holds whichever value is finished first.
    std::vector<PreparedValue> values(entries.size());
    forEachInParallel(entries.size(), kWholeSaveValuesAtOnce, [&](std::size_t i) {
        values[i] = prepareWholeValue(*entries[i].first, *entries[i].second);
    });
    prepared.sanitized = Json::object();
    // Room first: the map growing by a key would copy every book already in it.
    reserveJsonObject(prepared.sanitized.get_ref<Json::object_t&>(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        PreparedValue& value = values[i];
        // Metadata has no text and is left out of both lists, which keeps them in step with the
        // walk over the ordinary keys.
        if (value.text) {
            prepared.shardTexts.push_back(std::move(*value.text));
            prepared.shardDigests.push_back(std::move(value.digest));
        }
        if (value.sections) {
            prepared.sections[QString::fromStdString(*entries[i].first)] =
                std::move(*value.sections);
        }
        prepared.sanitized[*entries[i].first] = std::move(value.clean);
    }
    // The caller's data is as large as the result: freeing it need not delay the save.
    releaseOnWorker(std::move(data));
    return prepared;
}

// Turns one field into everything the batch needs, on a worker. It has two ways: supplied text is
// taken over as it is, while a bare value is cleaned and encoded, a book's files being handed to
// the stager as they become ready so that the disk can start before the batch is applied.
PreparedField prepareFieldWork(FieldInput input) {
    PreparedField prepared;
    // The supplied text is what gets stored and digested, and the value beside it goes into the
    // cache uncleaned. The two are not compared, so a caller has to hand in a matching pair.
    if (input.suppliedText) {
        prepared.sanitized = std::move(input.value);
        prepared.digest = contentDigest(*input.suppliedText);
        prepared.text = AppFileText(std::move(*input.suppliedText));
        prepared.book = looksLikeCorpusBookValue(prepared.sanitized);
        if (prepared.book) {
            prepared.sections =
                practice_store::batchSectionShards(encodeCorpusSectionShards(prepared.sanitized));
        }
        return prepared;
    }
    // Only a reference, so neither the shared value nor `input.value` may be let go before the
    // last encoding that reads from it.
    const Json& source = input.shared ? *input.shared : input.value;
    EncodedBook encoded;
    // Each chapter's section shards, written ahead as soon as they are encoded, and their keys.
    std::vector<std::vector<AppFileText>> stagedSections;
    std::vector<std::vector<QString>> stagedKeys;
    if (looksLikeCorpusBookValue(source)) {
        stagedSections.resize(source.size());
        stagedKeys.resize(source.size());
        // Runs once a chapter has been encoded and writes only to the slots of chapter `c`. Since
        // both outer lists were sized before, chapters can be staged side by side.
        const auto stageChapter = [&](std::size_t c, const SectionShards& shards) {
            std::vector<AppFileText>& staged = stagedSections[c];
            staged.reserve(shards.texts.size());
            stagedKeys[c].reserve(shards.texts.size());
            for (qsizetype t = 0; t < shards.manifest.size(); ++t) {
                const auto position = parseSectionManifestEntry(shards.manifest[t]);
                // Without a scope or a readable entry there is no key to write under. The text is
                // then made with a default stager, and the empty key is filled in when the shard
                // is added to the batch.
                const QString key =
                    position && input.scope ? input.scope->keyFor(
                                   sectionShardBase(input.key, position->first, position->second))
                             : QString();
                staged.push_back(practice_store::batchText(shards.texts[static_cast<size_t>(t)],
                                                           key.isEmpty() ? AppFileStager()
                                                                         : input.stager,
                                                           key));
                stagedKeys[c].push_back(key);
            }
        };
        // A book's chapters are cleaned side by side, each encoded as soon as it is clean.
        encoded = encodeMadeBookWithSectionShards(
            source.size(), [&](std::size_t c) { return cleanCompact(source[c], input.key); },
            prepared.sanitized, stageChapter,
            ChapterFingerprinting{input.scope.has_value(), std::move(input.storedFingerprints)});
        prepared.book = looksLikeCorpusBookValue(prepared.sanitized);
        if (!prepared.book) {
            encoded.sections = SectionShards();
        }
        if (!prepared.book || !encoded.joined) {
            // Written ahead for shards that are not the book's: removed as they go.
            stagedSections.clear();
        }
    } else {
        // Something that was not a book before cleaning may be one afterwards, so the shape is
        // tested again and such a value still gets its section shards, only without being staged
        // by chapter.
        prepared.sanitized = cleanCompact(source, input.key);
        prepared.book = looksLikeCorpusBookValue(prepared.sanitized);
        if (prepared.book) {
            encoded = encodeBookWithSectionShards(prepared.sanitized);
        } else {
            encoded.text = jsonDump(prepared.sanitized);
            encoded.digest = contentDigest(encoded.text);
        }
    }
    prepared.digest = std::move(encoded.digest);
    prepared.pendingDigest = std::move(encoded.pendingDigest);
    prepared.chapterFingerprints = std::move(encoded.chapterFingerprints);
    // The caller's value is large and no longer needed: freeing it need not delay the save.
    releaseOnWorker(std::move(input.value));
    input.shared.reset();
    // The texts in the batch's form, the book's own and each section shard's, side by side.
    const std::vector<std::string>& shardTexts = encoded.sections.texts;
    prepared.sections.manifest = std::move(encoded.sections.manifest);
    prepared.sections.texts.reserve(shardTexts.size());
    // Joins the staged texts in chapter order, which has to be the order of the encoded shards
    // because both are matched with the manifest by index.
    for (std::size_t c = 0; c < stagedSections.size(); ++c) {
        for (AppFileText& text : stagedSections[c]) {
            prepared.sections.texts.push_back(std::move(text));
        }
        for (QString& key : stagedKeys[c]) {
            prepared.sections.keys.push_back(std::move(key));
        }
    }
    // Staged texts are used all together or not at all. With 3 and 2 staged for two chapters and 5
    // shards encoded, the 5 are kept; any other sum means they do not match the encoded list, and
    // every text is made again below.
    if (prepared.sections.texts.size() != shardTexts.size()) {
        prepared.sections.texts.clear();
        prepared.sections.keys.clear();
    }
    const std::size_t done = prepared.sections.texts.size();
    // Fills the list up to its full length with empty texts so that each worker below can assign
    // to its own place without the list growing.
    prepared.sections.texts.resize(shardTexts.size(), AppFileText(QString()));
    // An unchanged book's shard is not written: nothing to write ahead for it.
    const bool stageBook = input.scope && prepared.book &&
                           (prepared.pendingDigest || prepared.digest != input.storedDigest);
    // One more round than there are texts left: round 0 makes the book's own text and round i the
    // shard at done + i - 1. With 5 shards and none staged, rounds 1 to 5 fill places 0 to 4; with
    // all 5 staged only round 0 runs.
    forEachInParallel(shardTexts.size() - done + 1, kEncodingThreads, [&](std::size_t i) {
        if (i == 0) {
            prepared.text = stageBook ? practice_store::batchText(
                                            encoded.text, input.stager,
                                            input.scope->keyFor(shardBase(input.key)))
                                      : practice_store::batchText(encoded.text);
        } else {
            prepared.sections.texts[done + i - 1] =
                practice_store::batchText(shardTexts[done + i - 1]);
        }
    });
    return prepared;
}

std::shared_ptr<Json> copyRevisionWork(std::shared_ptr<const Json> revision) {
    return practice_store::makeRevision(copyJsonSideBySide(*revision));
}

// Bounds the list of earlier revisions whose differences are tracked. When it is full the oldest
// entry goes, and what changed since that revision can no longer be told from here.
constexpr std::size_t kMaxAncestors = 8;

// Notes that `next` is the cache with `changed` set, a copy or the cache itself, before it
// becomes the cache.
void recordLineage(AccountState& account, const std::shared_ptr<Json>& next,
                   const std::set<std::string>& changed) {
    const std::shared_ptr<Json>& current = account.cache;
    // The chain is valid only if the current cache is the one it was last recorded for. A whole
    // save or a reset changes the cache without recording anything, and the older entries then say
    // nothing about the new map.
    if (!current || account.lineageOf.lock() != current) {
        account.ancestors.clear();
    }
    // A revision nobody holds any more needs no list of differences, and dropping it leaves room
    // for ones still in use.
    std::erase_if(account.ancestors, [](const AccountState::Ancestor& ancestor) {
        return ancestor.revision.expired();
    });
    for (AccountState::Ancestor& ancestor : account.ancestors) {
        // Differences add up along the chain. If A became B by changing x and B now becomes C by
        // changing y, A is listed with x and y, and B with y alone.
        ancestor.changedKeys.insert(changed.begin(), changed.end());
    }
    // A cache changed in place leaves no earlier revision behind, so only a copy adds an entry.
    if (current && next != current) {
        if (account.ancestors.size() >= kMaxAncestors) {
            account.ancestors.erase(account.ancestors.begin());
        }
        account.ancestors.push_back({current, changed});
    }
    account.lineageOf = next;
}

// The cached map a field save may change: the cache itself while nobody else holds it, else a
// copy made on a worker, since a reader keeps the revision it was handed as it was. None when
// nothing is cached, or when the cache was dropped or replaced during the copy.
QCoro::Task<std::shared_ptr<Json>> revisionToChange(Step step) {
    std::shared_ptr<Json> cache = step.account().cache;
    // Two owners are expected, the account and the local pointer here; a third means that a reader
    // holds the map, which then must not change under it.
    if (!cache || cache.use_count() <= 2) {
        co_return cache;
    }
    std::shared_ptr<Json> copy = co_await runBackgroundTask(
        &copyRevisionWork, std::shared_ptr<const Json>(cache));
    // The copy was taken from a map that may have been replaced while the worker ran. Making it
    // the cache then would bring back old values, so the caller gets nothing and leaves the cache
    // as it is.
    if (!step.isCurrent() || step.account().cache != cache) {
        co_return std::shared_ptr<Json>();
    }
    co_return copy;
}

Json patchWork(std::pair<Json, Json> sides) {
    return buildJsonPatch(sides.first, sides.second);
}

// The two sides count as equal when the patch between them is empty, so the comparison follows the
// rules of buildJsonPatch and not those of the texts. It runs on a worker.
QCoro::Task<bool> metadataDiffers(Json stored, Json target) {
    std::pair<Json, Json> sides(std::move(stored), std::move(target));
    const Json patch = co_await runBackgroundTask(&patchWork, std::move(sides));
    co_return !patch.empty();
}

// Called only once the part of the batch that must land together is on disk, so the older copy is
// given up no earlier than its replacement exists.
void removeLegacyPreferences(const Step& step) {
    PreferenceStore& preferences = appPreferenceStore();
    for (const QString& base : {kLegacyFallbackKey, kDataKey, kLegacyMetadataKey}) {
        const QString key = step.key(base);
        if (preferences.contains(key)) {
            preferences.remove(key);
        }
    }
}

// A key that stopped being a book keeps no section shards that cold reads would prefer.
QCoro::Task<> addStaleSectionShardsDrop(Step step, QString key, practice_store::FileBatch& batch) {
    // With no entries in the manifest nothing is added, so plain fields that never were books cost
    // no additional writes.
    const QStringList entries = co_await practice_store::readSectionManifest(step, key);
    if (!entries.isEmpty()) {
        co_await practice_store::addClearedSectionShards(step, key, batch);
    }
}

// A book of the save, with the section manifest it had before.
struct BookSections {
    QString key;
    // Read before the manifest is emptied; afterwards the disk no longer tells which shards the
    // book had.
    QStringList oldEntries;
};

// A file of the batch whose digest is recorded once it landed.
struct DigestAt {
    // The place of the write in the batch, taken just before it was added. Comparing it with the
    // result of applyBatch tells whether this file landed.
    qsizetype index = 0;
    std::string key;
    QByteArray digest;
    // A book's digest while it is being made, and its chapters' fingerprints.
    std::optional<QFuture<QByteArray>> pendingDigest = std::nullopt;
    std::vector<QByteArray> chapterFingerprints = {};
};

// Adds each book's emptied section manifest, so that no crash can pair its new shard with its
// old section shards: reads fall back to the book's shard until the new ones are complete.
QCoro::Task<std::vector<BookSections>> addEmptiedSectionManifests(
    Step step, QStringList keys, practice_store::FileBatch& batch) {
    std::vector<BookSections> books;
    for (const QString& key : keys) {
        // Awaited into a named local: GCC 12 destroys a braced temporary around a co_await twice.
        QStringList oldEntries = co_await practice_store::readSectionManifest(step, key);
        batch.write(step.key(sectionManifestBase(key)), QStringLiteral("[]"));
        books.push_back(BookSections{key, std::move(oldEntries)});
    }
    co_return books;
}

QStringList bookKeysOf(const Json& map) {
    QStringList keys;
    for (auto entry = map.begin(); entry != map.end(); ++entry) {
        // The key is tested first, so a metadata value shaped like a book does not get section
        // shards.
        if (!isMetadataKey(entry.key()) && looksLikeCorpusBookValue(entry.value())) {
            keys.append(QString::fromStdString(entry.key()));
        }
    }
    return keys;
}

// Adds the books' section shards, encoded beforehand, by key, after everything that has to
// land first; a book without them has none.
void addEncodedSectionShardsOf(const Step& step, const std::vector<BookSections>& books,
                               const std::map<QString, practice_store::BatchSectionShards>& shards,
                               practice_store::FileBatch& batch) {
    // What was added up to here forms the group that lands together; what follows may land in
    // part. Shards, manifest and metadata therefore have to be in the batch before this call.
    batch.closeTogether();
    for (const BookSections& book : books) {
        const auto it = shards.find(book.key);
        if (it != shards.end() && !jsTrim(book.key).isEmpty()) {
            practice_store::addEncodedSectionShards(step, book.key, it->second, book.oldEntries,
                                                    batch);
        }
    }
}

// One batch per save: the books' emptied section manifests, their shards, the manifest and the
// metadata land together or not at all, so a failed book write changes nothing a read sees;
// the section shards follow behind them.
QCoro::Task<bool> persistPreparedCorpus(Step step, std::shared_ptr<Json> map,
                                        PreparedCorpus prepared, PracticeDataSaveOptions options) {
    practice_store::requireCurrent(step);
    // The stored digests have to be in memory before the loop below compares against them,
    // otherwise unchanged shards would look new and be written again.
    co_await practice_store::ensurePersistedHashesLoaded(step);
    practice_store::requireCurrent(step);
    const std::optional<Json> storedMetadata = co_await practice_store::readCanonicalMetadata(step);

    practice_store::FileBatch batch;
    // Done for every book, changed or not, because the section shards of all books are rewritten
    // at the end of the batch.
    const std::vector<BookSections> books =
        co_await addEmptiedSectionManifests(step, bookKeysOf(*map), batch);

    std::vector<DigestAt> shardWrites;
    Json manifestList = Json::array();
    std::size_t shardIndex = 0;
    for (auto entry = map->begin(); entry != map->end(); ++entry) {
        const std::string& key = entry.key();
        if (isMetadataKey(key)) {
            continue;
        }
        manifestList.push_back(key);
        AppFileText& text = prepared.shardTexts[shardIndex];
        QByteArray digest = std::move(prepared.shardDigests[shardIndex]);
        // Moved on before the test for an unchanged shard, since skipping a write still uses up
        // that key's text and digest.
        ++shardIndex;
        {
            AccountState& account = step.account();
            const auto it = account.shardHashes.find(key);
            if (it != account.shardHashes.end() && it->second == digest) {
                continue;
            }
        }
        const QString name = QString::fromStdString(key);
        shardWrites.push_back(DigestAt{batch.size(), key, std::move(digest)});
        batch.write(step.key(shardBase(name)), std::move(text));
        // Cleaning or the caller may have turned a former book into another kind of value, whose
        // old section shards would otherwise still be read.
        if (!looksLikeCorpusBookValue(entry.value())) {
            co_await addStaleSectionShardsDrop(step, name, batch);
        }
    }

    const std::string manifestText = jsonDump(manifestList);
    const QByteArray manifestDigest = contentDigest(manifestText);
    std::optional<qsizetype> manifestAt;
    QStringList removed;
    // An equal digest means that the set and order of keys are unchanged, so there is nothing to
    // remove and the old manifest is not even read.
    if (step.account().manifestHash != manifestDigest) {
        const std::optional<QString> oldText = co_await readFile(step.key(kManifestKey));
        manifestAt = batch.size();
        batch.write(step.key(kManifestKey), QString::fromStdString(manifestText));
        // Removed keys go in the same batch, after the manifest that no longer lists them.
        const Json old = hasStoredText(oldText) ? parseJsonText(*oldText) : Json();
        if (old.is_array()) {
            QSet<QString> kept;
            for (const Json& name : manifestList) {
                kept.insert(QString::fromStdString(name.get<std::string>()));
            }
            // Looks for keys that the new data no longer has. With old names a, b, b and new names
            // a, c, only b is removed, and only once, since the second b is already listed as
            // removed.
            for (const Json& element : old) {
                const QString name = jsonTextForm(element);
                if (kept.contains(name) || removed.contains(name)) {
                    continue;
                }
                removed.append(name);
                batch.remove(step.key(shardBase(name)));
                co_await practice_store::addClearedSectionShards(step, name, batch);
            }
        }
    }
    const bool writesFile = !shardWrites.empty() || manifestAt.has_value();

    const Json newMetadata = extractMetadata(*map);
    // Sync metadata is left out on both sides, so a save in which nothing else differs does not
    // count as a change and does not move the timestamp.
    const bool metadataChanged =
        co_await metadataDiffers(withoutSyncMetadata(storedMetadata.value_or(Json::object())),
                                 withoutSyncMetadata(newMetadata));
    const bool changed = writesFile || metadataChanged;
    const qint64 storedTimestamp = storedMetadata && storedMetadata->contains("timestamp")
                                       ? positiveInt((*storedMetadata)["timestamp"])
                                       : 0;
    if (options.touchTimestamp && !changed && storedTimestamp > 0 && !options.persistSyncMetadata) {
        // Nothing changed, but the books' section shards are still rewritten.
        addEncodedSectionShardsOf(step, books, prepared.sections, batch);
        co_await practice_store::applyBatch(step, std::move(batch));
        co_return false;
    }
    Json metadataToWrite = newMetadata;
    // Unchanged data gets a stamp too when none is stored yet. The higher of the stored stamp and
    // the map's own one is the floor, so the new stamp lies above both.
    if (options.touchTimestamp && (changed || storedTimestamp == 0)) {
        const qint64 own = map->contains("timestamp") ? positiveInt((*map)["timestamp"]) : 0;
        const qint64 timestamp =
            practice_store::nextTimestamp(step, std::max(storedTimestamp, own));
        (*map)["timestamp"] = std::to_string(timestamp);
        // Erased together with the new stamp, before the metadata is extracted again, so the
        // metadata text does not carry the earlier file name beside the new timestamp.
        map->erase("cloud_file_name");
        metadataToWrite = extractMetadata(*map);
    }
    const std::string metadataText = jsonDump(metadataToWrite);
    const QByteArray metadataDigest = contentDigest(metadataText);
    std::optional<qsizetype> metadataAt;
    // Written along with any shard or manifest even if its own text is unchanged. If only the
    // metadata is in question, the digest decides.
    if (options.persistSyncMetadata || writesFile ||
        step.account().metadataHash != metadataDigest) {
        metadataAt = batch.size();
        batch.write(step.key(kMetadataKey), QString::fromStdString(metadataText));
    }
    addEncodedSectionShardsOf(step, books, prepared.sections, batch);
    // Read before the batch is moved into applyBatch; afterwards the count could no longer be
    // relied on.
    const qsizetype together = batch.together;
    const qsizetype applied = co_await practice_store::applyBatch(step, std::move(batch));
    bool wroteFile = false;
    AccountState& account = step.account();
    // Digests and dirty marks are recorded only for files that landed. A file past the reported
    // count keeps its old digest, so the next save sees it as different and writes it again.
    for (const DigestAt& shard : shardWrites) {
        if (shard.index < applied) {
            account.shardHashes[shard.key] = shard.digest;
            practice_store::markDirty(QString::fromStdString(shard.key));
            wroteFile = true;
        }
    }
    if (manifestAt && *manifestAt < applied) {
        account.manifestHash = manifestDigest;
        wroteFile = true;
        for (const QString& name : removed) {
            account.shardHashes.erase(name.toStdString());
            practice_store::markDirty(name);
        }
    }
    if (metadataAt && *metadataAt < applied) {
        account.metadataHash = metadataDigest;
        practice_store::markDirty(QStringLiteral("metadata"));
        wroteFile = true;
    }

    practice_store::requireCurrent(step);
    if (applied < together) {
        // Memory must not claim what the disk lacks; the next read assembles the files.
        step.account().cache.reset();
        co_return false;
    }
    removeLegacyPreferences(step);
    // The saved map becomes the cache without an entry in the lineage, so the next field save
    // starts a new chain of ancestors.
    step.account().cache = map;
    co_return wroteFile;
}

// Reports true only when a file was recorded as written and the save landed. False covers
// unchanged data, a batch that landed in part, a step that is no longer current and any exception,
// so unlike a field save this one does not raise. Counters are bumped last, when the cache already
// holds the new map.
QCoro::Task<bool> saveCorpusStep(Step step, Json data, PracticeDataSaveOptions options) {
    try {
        practice_store::requireCurrent(step);
        PreparedCorpus prepared = co_await runBackgroundTask(&sanitizeCorpusWork, std::move(data));
        practice_store::requireCurrent(step);
        auto map = practice_store::makeRevision(std::move(prepared.sanitized));
        const bool wrote = co_await persistPreparedCorpus(step, map, std::move(prepared), options);
        if (!wrote) {
            co_return false;
        }
        if (options.touchTimestamp && options.notifyCloudSync) {
            PracticeDataRevisions::instance().bumpLocalMutation();
        }
        if (options.notifyPracticeData) {
            PracticeDataRevisions::instance().bumpPracticeData();
        }
        co_return true;
    } catch (...) {
        co_return false;
    }
}

struct FieldToSave {
    QString key;
    Json value;
    std::optional<QString> suppliedText;
    // Read in place of `value` when set (a value its caller keeps; no text is supplied with it).
    std::shared_ptr<const Json> shared = nullptr;

    // Valid only until the field is moved into a FieldInput. The save loop therefore asks for
    // shapes and reads metadata values before that.
    const Json& read() const { return shared ? *shared : value; }
};

// The stored manifest `text` with `keys` added, or nothing when it lists them all already.
std::optional<std::string> manifestWith(const std::optional<QString>& text,
                                        const QStringList& keys) {
    // A stored manifest with a and b gives a, b, c when b and c are saved, and nothing when only a
    // is. Repeated names in the stored list are dropped, but that alone does not cause a write.
    Json manifest = Json::array();
    QSet<QString> names;
    if (hasStoredText(text)) {
        const Json decoded = parseJsonText(*text);
        // Starting over with just the saved keys would drop every other stored key from the
        // manifest, so the save is given up instead.
        if (!decoded.is_array()) {
            throw PracticeDataStorageException(writeFailedMessage());
        }
        for (const Json& element : decoded) {
            const QString name = jsonTextForm(element);
            if (!names.contains(name)) {
                names.insert(name);
                manifest.push_back(name.toStdString());
            }
        }
    }
    bool added = false;
    for (const QString& key : keys) {
        if (!names.contains(key)) {
            names.insert(key);
            manifest.push_back(key.toStdString());
            added = true;
        }
    }
    if (!added) {
        return std::nullopt;
    }
    return jsonDump(manifest);
}

// The queued step of every field save: one batch, like a whole save. Write failures raise, so
// that callers keep what they meant to store.
QCoro::Task<bool> saveFieldsStep(Step step, std::vector<FieldToSave> fields,
                                 PracticeDataSaveOptions options) {
    if (!step.isCurrent()) {
        co_return false;
    }
    try {
        const LayoutStatus layout = co_await practice_store::ensureShardedLayout(step);
        if (layout == LayoutStatus::Undecodable || layout == LayoutStatus::NotMigrated) {
            // A manifest written now would hide whatever the unreadable layout still holds.
            throw PracticeDataStorageException(writeFailedMessage());
        }
        practice_store::requireCurrent(step);
        const std::optional<Json> stored = co_await practice_store::readCanonicalMetadata(step);
        // The metadata as it will be written: what is stored, overlaid with the given fields and,
        // if asked for, a new stamp.
        Json working = stored.value_or(Json::object());
        practice_store::requireCurrent(step);

        QStringList bookKeys;
        for (const FieldToSave& field : fields) {
            if (!isMetadataKey(field.key.toStdString()) && looksLikeCorpusBookValue(field.read())) {
                bookKeys.append(field.key);
            }
        }
        practice_store::FileBatch batch;
        const std::vector<BookSections> books =
            co_await addEmptiedSectionManifests(step, bookKeys, batch);
        // Read while the fields are prepared: nothing in this step writes it before the batch.
        QCoro::Task<std::optional<QString>> manifestRead = readFile(step.key(kManifestKey));

        std::vector<DigestAt> shardWrites;
        Json givenMetadata = Json::object();
        Json saved = Json::object();
        std::map<QString, practice_store::BatchSectionShards> sections;
        for (FieldToSave& field : fields) {
            const std::string key = field.key.toStdString();
            if (isMetadataKey(key)) {
                // Metadata fields have no file of their own. They are kept twice: in the full set
                // that is written, and apart, so that only the given ones are compared with the
                // disk.
                working[key] = field.read();
                givenMetadata[key] = field.read();
                continue;
            }
            FieldInput input{std::move(field.value), field.key, std::move(field.suppliedText),
                             std::move(field.shared)};
            if (bookKeys.contains(field.key)) {
                // The disk takes the book's files while the rest of the batch is prepared.
                input.stager = PracticeDataFiles::current()->stager();
                input.scope = step.scope;
                AccountState& account = step.account();
                const auto stored = account.shardHashes.find(key);
                if (stored != account.shardHashes.end()) {
                    input.storedDigest = stored->second;
                    const auto known = account.bookFingerprints.find(key);
                    // Chapter fingerprints are usable only if they belong to exactly the book
                    // whose digest is stored. With another digest they describe a different state,
                    // and unchanged chapters could be told wrongly.
                    if (known != account.bookFingerprints.end() &&
                        known->second.digest == stored->second) {
                        input.storedFingerprints = known->second.chapters;
                    }
                }
            }
            PreparedField prepared =
                co_await runBackgroundTask(&prepareFieldWork, std::move(input));
            saved[key] = std::move(prepared.sanitized);
            if (prepared.book) {
                sections[field.key] = std::move(prepared.sections);
            }
            // A pending digest means that the book is already known to differ, so there is nothing
            // to compare and waiting for it here would only delay the batch.
            if (!prepared.pendingDigest) {
                AccountState& account = step.account();
                const auto it = account.shardHashes.find(key);
                if (it != account.shardHashes.end() && it->second == prepared.digest) {
                    // Nothing is written for an unchanged book, but its fresh fingerprints are
                    // kept, so that the next save can compare chapter by chapter.
                    if (!prepared.chapterFingerprints.empty()) {
                        account.bookFingerprints[key] = {prepared.digest,
                                                         std::move(prepared.chapterFingerprints)};
                    }
                    continue;
                }
            }
            shardWrites.push_back(DigestAt{batch.size(), key, std::move(prepared.digest),
                                           std::move(prepared.pendingDigest),
                                           std::move(prepared.chapterFingerprints)});
            batch.write(step.key(shardBase(field.key)), std::move(*prepared.text));
            if (!prepared.book) {
                co_await addStaleSectionShardsDrop(step, field.key, batch);
            }
        }
        // Only keys with a shard in this batch are offered to the manifest; a field found
        // unchanged adds no name to it.
        QStringList written;
        for (const DigestAt& shard : shardWrites) {
            written.append(QString::fromStdString(shard.key));
        }
        const std::optional<QString> storedManifest = co_await manifestRead;
        const std::optional<std::string> manifest = manifestWith(storedManifest, written);
        if (manifest) {
            batch.write(step.key(kManifestKey), QString::fromStdString(*manifest));
        }

        bool metadataChanged = false;
        if (!givenMetadata.empty()) {
            // Only the given keys are compared, against a fresh read. If a is given as 5 and the
            // disk has a as 5 and b as 1, nothing differs; a given key the disk lacks always
            // counts as a difference.
            const std::optional<Json> fresh = co_await practice_store::readCanonicalMetadata(step);
            Json source = Json::object();
            for (const auto& [key, value] : givenMetadata.items()) {
                if (fresh && fresh->contains(key)) {
                    source[key] = (*fresh)[key];
                }
            }
            metadataChanged = co_await metadataDiffers(std::move(source), givenMetadata);
        }
        const bool wroteShard = !shardWrites.empty();
        if (!wroteShard && !metadataChanged) {
            // Nothing to store, but the books' section shards are still rewritten. The cleaned
            // values go unused: a book's, freed with this frame, held the UI thread for 15 ms.
            releaseOnWorker(std::move(saved));
            addEncodedSectionShardsOf(step, books, sections, batch);
            co_await practice_store::applyBatch(step, std::move(batch));
            co_return false;
        }
        if (options.touchTimestamp) {
            // A timestamp given with the fields takes precedence over the stored one as the floor
            // for the next stamp; with neither, 0 is used.
            const qint64 current =
                givenMetadata.contains("timestamp")
                    ? positiveInt(givenMetadata["timestamp"])
                    : (working.contains("timestamp") ? positiveInt(working["timestamp"]) : 0);
            working["timestamp"] = std::to_string(practice_store::nextTimestamp(step, current));
            working.erase("cloud_file_name");
        }
        // Set only if the metadata text goes into the batch. It serves below as the sign that the
        // digest and the dirty marks for metadata have to be updated.
        std::optional<QByteArray> metadataDigest;
        if (options.touchTimestamp || metadataChanged) {
            const std::string text = jsonDump(extractMetadata(working));
            const QByteArray digest = contentDigest(text);
            if (step.account().metadataHash != digest) {
                metadataDigest = digest;
                batch.write(step.key(kMetadataKey), QString::fromStdString(text));
            }
        }
        addEncodedSectionShardsOf(step, books, sections, batch);

        const qsizetype together = batch.together;
        const qsizetype applied = co_await practice_store::applyBatch(step, std::move(batch));
        if (applied < together) {
            // Nothing of a save that lands only in part is recorded, so the next one retries.
            throw PracticeDataStorageException(writeFailedMessage());
        }
        // All digests are awaited before any account state is touched. The loop after this one
        // then records digests, fingerprints and marks without a wait in between, so no other code
        // on this thread meets a half-updated state.
        for (DigestAt& shard : shardWrites) {
            if (shard.pendingDigest) {
                // Done during the batch as a rule: the digest took less than the disk.
                shard.digest = co_await *shard.pendingDigest;
            }
        }
        AccountState& account = step.account();
        for (DigestAt& shard : shardWrites) {
            if (!shard.chapterFingerprints.empty()) {
                // The fingerprints take a copy of the digest first, because the line after this
                // block moves it into the account's table.
                account.bookFingerprints[shard.key] = {shard.digest,
                                                       std::move(shard.chapterFingerprints)};
            }
            account.shardHashes[shard.key] = std::move(shard.digest);
            practice_store::markDirty(QString::fromStdString(shard.key));
        }
        if (manifest) {
            account.manifestHash = contentDigest(*manifest);
        }
        if (metadataDigest) {
            account.metadataHash = *metadataDigest;
            practice_store::markDirty(QStringLiteral("metadata"));
        }
        practice_store::requireCurrent(step);
        // Files and digests are settled by now, and only the copy in memory is left. If there is
        // no map to change, this part is skipped and a later read can build one from the files.
        if (std::shared_ptr<Json> cache = co_await revisionToChange(step)) {
            std::set<std::string> changed;
            for (const auto& [key, value] : givenMetadata.items()) {
                changed.insert(key);
            }
            if (options.touchTimestamp) {
                // Both belong to the difference: the stamp is renewed and the file name erased,
                // whether or not the caller gave them.
                changed.insert("timestamp");
                changed.insert("cloud_file_name");
            }
            for (const auto& [key, value] : saved.items()) {
                changed.insert(key);
            }
            recordLineage(step.account(), cache, changed);
            if (auto* object = cache->get_ptr<Json::object_t*>()) {
                // Growing the map by a key would otherwise copy every book in it.
                std::set<std::string> added;
                // Counts names in a set, so a key that is both given and stamped takes room once.
                // With a and b cached, saving b and c reserves three places. The erased file name
                // needs no room.
                const auto count = [&](const std::string& key) {
                    if (!cache->contains(key)) {
                        added.insert(key);
                    }
                };
                for (const auto& [key, value] : givenMetadata.items()) {
                    count(key);
                }
                if (options.touchTimestamp) {
                    count("timestamp");
                }
                for (const auto& [key, value] : saved.items()) {
                    count(key);
                }
                reserveJsonObject(*object, object->size() + added.size());
            }
            for (const auto& [key, value] : givenMetadata.items()) {
                (*cache)[key] = working[key];
            }
            if (options.touchTimestamp) {
                (*cache)["timestamp"] = working["timestamp"];
                cache->erase("cloud_file_name");
            }
            for (auto& [key, value] : saved.items()) {
                // The new value takes the place at once, and the old one, possibly a whole book,
                // is freed on a worker.
                releaseOnWorker(std::exchange((*cache)[key], std::move(value)));
            }
            // Has to be asked before the pointer is moved into the account. If the map was changed
            // in place, its holder is the account alone and no signal is needed.
            const bool copied = cache != step.account().cache;
            step.account().cache = std::move(cache);
            if (copied) {
                PracticeDataRevisions::instance().notifyRevisionCopied();
            }
        }
        if (options.touchTimestamp && options.notifyCloudSync) {
            PracticeDataRevisions::instance().bumpLocalMutation();
        }
        if (options.notifyPracticeData) {
            PracticeDataRevisions::instance().bumpPracticeData();
        }
        // Only an abandoned step ends quietly with false. Other exceptions, the storage exception
        // above included, leave the step and reach whoever awaits the save.
        co_return true;
    } catch (const StepAbandoned&) {
        co_return false;
    }
}

Json decodeFieldWork(QString text) {
    return practice_store::decodePracticeJsonValue(std::move(text));
}

// Reads the field from the files and not from the cache. A metadata key is looked up in the
// metadata text. Any other key is read from its own shard first, and a missing, unreadable or
// misshapen shard leads to a read of the whole data.
QCoro::Task<std::optional<Json>> readCanonicalFieldForUpdate(Step step, QString key) {
    if (isMetadataKey(key.toStdString())) {
        const std::optional<Json> metadata = co_await practice_store::readCanonicalMetadata(step);
        if (metadata && metadata->contains(key.toStdString())) {
            co_return (*metadata)[key.toStdString()];
        }
        co_return std::nullopt;
    }
    const std::optional<QString> text = co_await readFile(step.key(shardBase(key)));
    if (hasStoredText(text)) {
        // A decoding error is swallowed on purpose: it only means that this quick way failed, and
        // the whole read after the block takes over.
        try {
            Json value = co_await runBackgroundTask(&decodeFieldWork, *text);
            // A field of the wrong shape is damage: the whole read below moves it aside.
            if (hasStoredFieldShape(key.toStdString(), value)) {
                co_return value;
            }
        } catch (...) {
        }
    }
    const practice_store::UncachedRead whole =
        co_await practice_store::readCorpusDataUncached(step);
    if (whole.map && whole.map->contains(key.toStdString())) {
        co_return (*whole.map)[key.toStdString()];
    }
    co_return std::nullopt;
}

QCoro::Task<bool> updateFieldStep(Step step, QString key, PracticeDataStorage::Updater updater,
                                  PracticeDataSaveOptions options) {
    if (!step.isCurrent()) {
        co_return false;
    }
    const std::optional<Json> stored = co_await readCanonicalFieldForUpdate(step, key);
    if (!step.isCurrent()) {
        co_return false;
    }
    // Reading, updating and saving happen inside one queued job, so no other queued save can come
    // between the value the updater saw and the one it returns. An updater that returns nothing
    // leaves the files alone.
    std::optional<Json> updated = updater(stored);
    if (!updated) {
        co_return false;
    }
    std::vector<FieldToSave> fields;
    fields.push_back(FieldToSave{key, std::move(*updated), std::nullopt});
    co_return co_await saveFieldsStep(step, std::move(fields), options);
}

QCoro::Task<bool> updateCorpusStep(Step step, PracticeDataStorage::DataUpdater updater,
                                   PracticeDataSaveOptions options) {
    if (!step.isCurrent()) {
        co_return false;
    }
    // On the queue every earlier save has landed in what this reads.
    QCoro::Task<std::shared_ptr<const Json>> reading = PracticeDataStorage::readCorpusData();
    const std::shared_ptr<const Json> current = co_await std::move(reading);
    if (!step.isCurrent()) {
        co_return false;
    }
    // Works on a copy, so the revision shared with readers is not changed. Without any stored data
    // the updater gets an empty object, not a null value.
    std::optional<Json> updated = updater(current ? *current : Json::object());
    if (!updated) {
        co_return false;
    }
    co_return co_await saveCorpusStep(step, std::move(*updated), options);
}

}  // namespace

QCoro::Task<bool> PracticeDataStorage::updateCorpusData(DataUpdater updater,
                                                        PracticeDataSaveOptions options) {
    if (PracticeDataAccountScope::isBoundWithoutAccount()) {
        co_return false;
    }
    // Made when the call arrives and not when the job runs, so a job that waited in the queue
    // while the account changed finds its step out of date and ends with false.
    const Step step;
    auto job = [step, updater = std::move(updater), options]() {
        return updateCorpusStep(step, updater, options);
    };
    co_return co_await queued(std::move(job));
}

QCoro::Task<bool> PracticeDataStorage::saveCorpusData(Json data, PracticeDataSaveOptions options) {
    if (PracticeDataAccountScope::isBoundWithoutAccount()) {
        co_return false;
    }
    const Step step;
    // Held through a pointer so that copies of the job do not copy the data. The job moves the
    // content out, so it can do its work only once.
    auto owned = std::make_shared<Json>(std::move(data));
    auto job = [step, owned, options]() {
        return saveCorpusStep(step, std::move(*owned), options);
    };
    co_return co_await queued(std::move(job));
}

namespace {

QCoro::Task<bool> queueFieldSave(std::vector<FieldToSave> list, PracticeDataSaveOptions options) {
    // The step is made before the job is queued, which ties the save to the account that was bound
    // at the time of the call.
    const Step step;
    // Shared, not copied: a book is large and the queue copies its jobs.
    auto owned = std::make_shared<std::vector<FieldToSave>>(std::move(list));
    auto job = [step, owned, options]() {
        return saveFieldsStep(step, std::move(*owned), options);
    };
    co_return co_await queued(std::move(job));
}

}  // namespace

QCoro::Task<bool> PracticeDataStorage::saveFields(Json fields, bool notifyCloudSync,
                                                  bool touchTimestamp, bool notifyPracticeData) {
    // A signed-out binding, a value that is not an object and an object without keys are turned
    // away before anything is queued.
    if (PracticeDataAccountScope::isBoundWithoutAccount() || !fields.is_object() ||
        fields.empty()) {
        co_return false;
    }
    std::vector<FieldToSave> list;
    for (auto& [key, value] : fields.items()) {
        list.push_back(FieldToSave{QString::fromStdString(key), std::move(value), std::nullopt});
    }
    // The options are filled by position, and their order is not that of the parameters:
    // notifyPracticeData comes second here but last in the signature.
    co_return co_await queueFieldSave(
        std::move(list), {notifyCloudSync, notifyPracticeData, false, touchTimestamp});
}

QCoro::Task<bool> PracticeDataStorage::saveSharedFields(SharedFields fields, bool notifyCloudSync,
                                                        bool touchTimestamp,
                                                        bool notifyPracticeData) {
    if (PracticeDataAccountScope::isBoundWithoutAccount() || fields.empty()) {
        co_return false;
    }
    std::vector<FieldToSave> list;
    for (auto& [key, value] : fields) {
        // The field carries an empty value and a pointer to the caller's one. The content is read
        // later, when the queue gets to the job, so whoever holds it must leave it unchanged until
        // the save is done.
        list.push_back(FieldToSave{key, Json(), std::nullopt, value.shared()});
    }
    co_return co_await queueFieldSave(
        std::move(list), {notifyCloudSync, notifyPracticeData, false, touchTimestamp});
}

QCoro::Task<bool> PracticeDataStorage::saveField(QString key, Json value, bool touchTimestamp,
                                                 bool notifyCloudSync, bool notifyPracticeData) {
    Json fields = Json::object();
    fields[key.toStdString()] = std::move(value);
    // The flags come in a different order here than in saveFields: this method takes
    // touchTimestamp first, saveFields takes notifyCloudSync first. All are plain booleans, so the
    // compiler would not notice a swap.
    co_return co_await saveFields(std::move(fields), notifyCloudSync, touchTimestamp,
                                  notifyPracticeData);
}

QCoro::Task<bool> PracticeDataStorage::saveEncodedField(QString key, QString jsonText, Json value,
                                                        bool notifyCloudSync, bool touchTimestamp) {
    const QString trimmed = jsTrim(key);
    // Metadata keys are refused because they have no file of their own that the supplied text
    // could become.
    if (PracticeDataAccountScope::isBoundWithoutAccount() || trimmed.isEmpty() ||
        isMetadataKey(trimmed.toStdString())) {
        co_return false;
    }
    std::vector<FieldToSave> list;
    list.push_back(FieldToSave{key, std::move(value), std::move(jsonText)});
    const Step step;
    // Practice-data listeners are always told about this kind of save; only the cloud signal and
    // the stamp are left to the caller.
    const PracticeDataSaveOptions options{notifyCloudSync, true, false, touchTimestamp};
    // Shared, not copied: a book is large and the queue copies its jobs.
    auto owned = std::make_shared<std::vector<FieldToSave>>(std::move(list));
    auto job = [step, owned, options]() {
        return saveFieldsStep(step, std::move(*owned), options);
    };
    co_return co_await queued(std::move(job));
}

QCoro::Task<bool> PracticeDataStorage::updateCorpusField(QString key, Updater updater,
                                                         bool notifyCloudSync,
                                                         bool notifyPracticeData,
                                                         bool touchTimestamp) {
    const QString trimmed = jsTrim(key);
    if (trimmed.isEmpty() || PracticeDataAccountScope::isBoundWithoutAccount()) {
        co_return false;
    }
    const Step step;
    const PracticeDataSaveOptions options{notifyCloudSync, notifyPracticeData, false,
                                          touchTimestamp};
    // The updater is kept in the job and called only when the job runs, so whatever it refers to
    // has to live until then. It sees the value left by the saves queued before it.
    auto job = [step, trimmed, updater = std::move(updater), options]() {
        return updateFieldStep(step, trimmed, updater, options);
    };
    co_return co_await queued(std::move(job));
}

void PracticeDataStorage::bindAccount(const std::optional<QString>& email) {
    const int before = PracticeDataAccountScope::revision();
    PracticeDataAccountScope::bind(email);
    // Binding that leaves the scope's revision as it was is no change, so the dirty keys survive
    // and no listener is woken. After a real change the marks belong to the previous account and
    // are cleared before the signals, so a listener does not find them.
    if (PracticeDataAccountScope::revision() == before) {
        return;
    }
    clearDirtyShardKeys();
    PracticeDataRevisions::instance().bumpReplacement();
    PracticeDataRevisions::instance().bumpPracticeData();
}

void PracticeDataStorage::markShardDirty(const QString& key) {
    practice_store::markDirty(key);
}

std::optional<QStringList> PracticeDataStorage::dirtyShardKeys() {
    const auto& order = store().dirtyOrder;
    // Nothing is returned instead of an empty list when no key is dirty. Otherwise the keys come
    // in the order in which they were first marked.
    if (order.empty()) {
        return std::nullopt;
    }
    return QStringList(order.begin(), order.end());
}

void PracticeDataStorage::clearDirtyShardKeys() {
    // The three containers describe the same keys and are emptied together. The running number is
    // left alone, so marks taken before this call cannot match ones set later.
    store().dirty.clear();
    store().dirtyOrder.clear();
    store().dirtyMarks.clear();
}

QHash<QString, quint64> PracticeDataStorage::dirtyShardMarks() {
    // Returns a copy, which a caller can keep while it works and then pass to clearDirtyShardKeys
    // to clear just the state it saw.
    return store().dirtyMarks;
}

// Clears only keys that have not been marked again since `marks` was taken. If a key had number 5
// then and was changed since, it now has a higher one, so it stays dirty and that change is not
// lost; keys that are no longer marked are passed over.
void PracticeDataStorage::clearDirtyShardKeys(const QHash<QString, quint64>& marks) {
    practice_store::StoreState& state = store();
    for (auto it = marks.begin(); it != marks.end(); ++it) {
        const auto current = state.dirtyMarks.constFind(it.key());
        if (current != state.dirtyMarks.constEnd() && *current == it.value()) {
            state.dirtyMarks.remove(it.key());
            state.dirty.remove(it.key());
            std::erase(state.dirtyOrder, it.key());
        }
    }
}

void PracticeDataStorage::notifyPracticeDataChanged() {
    PracticeDataRevisions::instance().bumpPracticeData();
}

void PracticeDataStorage::notifyLocalMutation() {
    PracticeDataRevisions::instance().bumpLocalMutation();
}

void PracticeDataStorage::notifyCorpusDataReplaced() {
    PracticeDataRevisions::instance().bumpReplacement();
}

void PracticeDataStorage::installHooks(PracticeDataStorageHooks hooks) {
    store().hooks = std::move(hooks);
}

void PracticeDataStorage::setClock(std::function<qint64()> nowSeconds) {
    // The function has to return seconds. An empty one brings back the system clock, since
    // nextTimestamp tests it before each use.
    store().clock = std::move(nowSeconds);
}

QCoro::Task<> PracticeDataStorage::whenWritesIdle() {
    co_await store().queue.whenIdle();
}

}  // namespace corvanta
