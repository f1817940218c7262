// The cloud baseline, the last cloud file name, and the removal of an account's data.
#include "services/storage/stored_json_value.h"
#include "services/backend/backend_interface_text.h"
#include "services/backend/backend_payload_codec.h"
#include "services/practice_data/practice_data_files.h"
#include "services/practice_data/practice_data_sanitizer.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/practice_data/practice_data_storage_internal.h"
#include "services/storage/app_preferences.h"
#include "services/storage/stored_data_damage.h"
#include "models/json_value_utils.h"
#include "services/utils/background_release.h"
#include "services/utils/json_object_room.h"
#include "services/utils/json_parse.h"
#include "services/utils/parallel_for.h"
#include "services/utils/text_semantics.h"

#include "preference_store.h"

#include <QtDebug>

#include <atomic>
#include <set>

namespace corvanta {

using namespace practice_layout;
using practice_store::readFile;
using practice_store::Step;
using practice_store::store;

namespace {

// A name the backend gave: one line of text within a file name's length, with no byte that did
// not decode, and not a JSON object or list (another record's text).
bool isCloudFileName(const QString& name) {
    constexpr qsizetype kMostCharacters = 1024;
    if (name.size() > kMostCharacters) {
        return false;
    }
    if ((name.startsWith(QLatin1Char('{')) || name.startsWith(QLatin1Char('['))) &&
        !parseJsonText(name).is_discarded()) {
        return false;
    }
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QChar::ReplacementCharacter) {
            return false;
        }
    }
    return true;
}

struct PreparedBaseline {
    Json decoded;
    QString storedEncoded;
};

PreparedBaseline prepareWholeBaseline(const Json& baseline) {
    const std::string text = jsonDump(sanitizePracticeDataForPersistence(baseline));
    PreparedBaseline prepared;
    // Read back and compressed side by side: on a whole account each takes about a parse.
    forEachInParallel(2, 2, [&](std::size_t part) {
        if (part == 0) {
            prepared.decoded = parseJsonText(text);
        } else {
            prepared.storedEncoded = PracticePayloadCodec().encodeJsonUtf8(text);
        }
    });
    return prepared;
}

constexpr std::size_t kBaselineThreads = 8;

// The same text and the same value read back from it, the inner map's books cleaned, written and
// read back side by side: one after another they took most of an upload after one answer. The
// text of an object is its members' texts joined, so the pieces make the same bytes.
PreparedBaseline prepareBaselineWork(Json baseline) {
    const Json* inner = baseline.is_object() ? jsonFind(baseline, "corpus_data") : nullptr;
    if (!inner || !inner->is_object() ||
        (inner->contains("chapter_data") && (*inner)["chapter_data"].is_array())) {
        return prepareWholeBaseline(baseline);
    }
    const QString innerName = QStringLiteral("corpus_data");
    std::vector<const Json*> members;
    std::vector<std::string> keys;
    members.reserve(inner->size());
    for (auto it = inner->begin(); it != inner->end(); ++it) {
        keys.push_back(it.key());
        members.push_back(&it.value());
    }
    std::vector<std::string> texts(members.size());
    std::vector<Json> decoded(members.size());
    std::atomic<bool> tooDeep{false};
    forEachInParallel(members.size(), kBaselineThreads, [&](std::size_t i) {
        texts[i] = jsonDump(sanitizePracticeCorpusValue(*members[i], innerName));
        // Two levels below the whole text's top: its reader's nesting limit counts from there.
        if (jsonNestingExceeds(texts[i], kJsonMaxDepth - 2)) {
            tooDeep = true;
            return;
        }
        decoded[i] = jsonParse(texts[i]);
    });
    std::string text = "{";
    Json whole = Json::object();
    for (auto it = baseline.begin(); it != baseline.end(); ++it) {
        if (text.size() > 1) {
            text += ',';
        }
        text += jsonDump(Json(it.key()));
        text += ':';
        if (&it.value() != inner) {
            const std::string member = jsonDump(
                sanitizePracticeCorpusValue(it.value(), QString::fromStdString(it.key())));
            text += member;
            whole[it.key()] = parseJsonText(member);
            continue;
        }
        std::size_t size = text.size() + 2;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            size += keys[i].size() + texts[i].size() + 4;
        }
        text.reserve(size + 1);
        text += '{';
        Json map = Json::object();
        reserveJsonObject(map.get_ref<Json::object_t&>(), texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (i > 0) {
                text += ',';
            }
            text += jsonDump(Json(keys[i]));
            text += ':';
            text += texts[i];
            map[keys[i]] = std::move(decoded[i]);
        }
        text += '}';
        whole[it.key()] = std::move(map);
    }
    text += '}';
    PreparedBaseline prepared;
    prepared.decoded = tooDeep ? Json(Json::value_t::discarded) : std::move(whole);
    // The pieces' texts and values are freed beside the compression.
    forEachInParallel(2, 2, [&](std::size_t part) {
        if (part == 0) {
            prepared.storedEncoded = PracticePayloadCodec().encodeJsonUtf8(text);
        } else {
            std::vector<std::string>().swap(texts);
            releaseInBackground(std::move(baseline));
        }
    });
    return prepared;
}

QCoro::Task<std::optional<QString>> readCloudStorageValue(QString key) {
    const std::optional<QString> file = co_await readFile(key);
    if (hasStoredText(file)) {
        co_return file;
    }
    co_return appPreferenceStore().getString(key);
}

QCoro::Task<> writeCloudStorageValue(Step step, QString key, QString text) {
    if (!co_await practice_store::writeFile(step, key, std::move(text))) {
        throw PracticeDataStorageException(
            BackendInterfaceText::tr(QStringLiteral("common.db.indexed.cloudStorage")));
    }
    PreferenceStore& preferences = appPreferenceStore();
    if (preferences.contains(key)) {
        preferences.remove(key);
    }
}

// The stored baseline decoded, or discarded when it does not decode (cut short, nested too deep)
// or has not the shape a saved one has: the sync would take its place for the cloud's.
Json decodeBaselineWork(QString text) {
    Json decoded;
    try {
        decoded = practice_store::decodePracticeDataJson(std::move(text));
    } catch (...) {
        return Json(Json::value_t::discarded);
    }
    if (!decoded.is_object()) {
        return Json(Json::value_t::discarded);
    }
    const Json* wrapped = jsonFind(decoded, "corpus_data");
    if (wrapped && !wrapped->is_object()) {
        return Json(Json::value_t::discarded);
    }
    const Json& inner = wrapped ? *wrapped : decoded;
    const Json* timestamp = jsonFind(inner, "timestamp");
    const Json* name = jsonFind(inner, "cloud_file_name");
    if ((timestamp && !timestamp->is_string() && !timestamp->is_number_integer() &&
         !timestamp->is_null()) ||
        (name && !name->is_string() && !name->is_null())) {
        return Json(Json::value_t::discarded);
    }
    return decoded;
}

}  // namespace

QCoro::Task<> PracticeDataStorage::saveCloudData(Json baseline) {
    const Step step;
    if (step.scope.refusesData()) {
        co_return;
    }
    PreparedBaseline prepared =
        co_await runBackgroundTask(&prepareBaselineWork, std::move(baseline));
    if (!step.isCurrent()) {
        co_return;
    }
    const QString cloudKey = step.key(kCloudDataKey);
    // The baseline it replaces is a whole account's data: freeing it takes longer than a frame.
    releaseInBackground(std::exchange(store().cloudCaches[cloudKey],
                                      std::make_shared<Json>(std::move(prepared.decoded))));
    try {
        co_await writeCloudStorageValue(step, cloudKey, prepared.storedEncoded);
        if (!step.isCurrent()) {
            co_return;
        }
        const QString legacyKey = step.key(kLegacyCloudBaselineKey);
        const std::optional<QString> legacy = co_await readCloudStorageValue(legacyKey);
        if (hasStoredText(legacy) && step.isCurrent()) {
            co_await writeCloudStorageValue(step, legacyKey, prepared.storedEncoded);
        }
    } catch (const practice_store::StepAbandoned&) {
    }
}

QCoro::Task<std::optional<Json>> PracticeDataStorage::readCloudData() {
    const Step step;
    if (step.scope.refusesData()) {
        co_return std::nullopt;
    }
    const QString cloudKey = step.key(kCloudDataKey);
    if (const auto it = store().cloudCaches.find(cloudKey);
        it != store().cloudCaches.end() && it->second) {
        // Copied on a worker: nothing changes a cached baseline, a save puts another in its place.
        QCoro::Task<Json> copying = copyInBackground(it->second);
        Json copy = co_await std::move(copying);
        if (!step.isCurrent()) {
            co_return std::nullopt;
        }
        co_return copy;
    }
    // Baselines from before accounts were separated stay unadopted: one learner's baseline must
    // not steer another account's uploads. Such an account has none and uploads in full.
    QStringList candidates{cloudKey};
    const QString legacyKey = step.key(kLegacyCloudBaselineKey);
    if (!candidates.contains(legacyKey)) {
        candidates.append(legacyKey);
    }
    for (const QString& key : candidates) {
        const std::optional<QString> value = co_await readCloudStorageValue(key);
        if (!step.isCurrent()) {
            co_return std::nullopt;
        }
        if (!hasStoredText(value)) {
            continue;
        }
        Json decoded = co_await runBackgroundTask(&decodeBaselineWork, *value);
        if (!step.isCurrent()) {
            co_return std::nullopt;
        }
        if (decoded.is_discarded()) {
            // Moved aside and left out: the next sync makes a new one. Never a reason for the
            // cloud copy to win over the local data.
            const std::shared_ptr<PracticeDataFiles> files = PracticeDataFiles::current();
            if (co_await files->exists(key)) {
                const QString aside = co_await files->moveAside(key);
                qWarning().noquote() << "Practice data: the cloud baseline was damaged;"
                                     << (aside.isEmpty() ? QStringLiteral("it could not be moved aside")
                                                         : QStringLiteral("moved to ") + aside);
            }
            store().cloudCaches.erase(cloudKey);
            reportStoredDataDamage(StoredDataDamage::practiceData);
            if (!step.isCurrent()) {
                co_return std::nullopt;
            }
            continue;
        }
        store().cloudCaches[cloudKey] = std::make_shared<Json>(decoded);
        if (key != cloudKey) {
            co_await saveCloudData(decoded);
        }
        co_return decoded;
    }
    co_return std::nullopt;
}

QCoro::Task<> PracticeDataStorage::saveLatestCloudFileName(QString name) {
    const Step step;
    if (step.scope.refusesData() || !step.isCurrent()) {
        co_return;
    }
    appPreferenceStore().setString(step.key(kLatestCloudFileKey), name);
}

QCoro::Task<std::optional<QString>> PracticeDataStorage::readLatestCloudFileName() {
    const Step step;
    if (step.scope.refusesData()) {
        co_return std::nullopt;
    }
    const QString key = step.key(kLatestCloudFileKey);
    const std::optional<QString> value = co_await readCloudStorageValue(key);
    if (!value) {
        co_return std::nullopt;
    }
    const QString trimmed = jsTrim(*value);
    if (trimmed.isEmpty()) {
        co_return std::nullopt;
    }
    if (!isCloudFileName(trimmed)) {
        // Damaged: kept aside and told, so that the sync does not take it for a file of ours.
        if (hasStoredText(co_await readFile(key))) {
            const QString aside = co_await PracticeDataFiles::current()->moveAside(key);
            qWarning().noquote() << "Practice data: the last cloud file record was damaged;"
                                 << (aside.isEmpty() ? QStringLiteral("it could not be moved aside")
                                                     : QStringLiteral("moved to ") + aside);
            reportStoredDataDamage(StoredDataDamage::savedValue);
        } else {
            setStoredValueAside(appPreferenceStore(), key, *value);
        }
        co_return std::nullopt;
    }
    co_return trimmed;
}

bool PracticeDataStorage::isActiveAccount(const std::optional<QString>& email) {
    // Unbound, the data belongs to no account, so none may act on it as its own.
    if (!PracticeDataAccountScope::isBound()) {
        return false;
    }
    return PracticeDataAccountScope::boundEmail() ==
           PracticeDataAccountScope::normalizeEmail(email);
}

// ---- Account data deletion ----

namespace {

const QStringList& accountBaseKeys() {
    static const QStringList keys = {
        QStringLiteral("corvanta_practice_corpus_data"),
        QStringLiteral("corvanta_latest_cloud_file"),
        QStringLiteral("corvanta_cloud_practice_baseline_data"),
        QStringLiteral("cloud_data"),
        QStringLiteral("corvanta_practice_browser_corpus_fallback"),
        QStringLiteral("corvanta_practice_corpus_metadata"),
        QStringLiteral("corvanta_corpus_metadata"),
        QStringLiteral("corvanta_corpus_manifest"),
        QStringLiteral("corvanta_pending_practice_drafts_v1"),
        QStringLiteral("corvanta_learning_plan_progress_v1"),
        QStringLiteral("corvanta_learning_schedule_settings_v1"),
        QStringLiteral("corvanta_daily_dictation_duration"),
        QStringLiteral("corvanta_daily_dictation_duration_by_corpus"),
        QStringLiteral("corvanta_learning_statistics"),
        QStringLiteral("corvanta_history_selection_v1"),
        QStringLiteral("practiced_tests"),
    };
    return keys;
}

Json decodeQuietlyWork(QString text) {
    try {
        return PracticePayloadCodec().decode(text);
    } catch (...) {
        return Json();
    }
}

// Every section id of a book value, for the dictation-session keys derived from them.
void collectSectionIds(const Json& book, QSet<QString>& ids) {
    const std::optional<Json> chapters = jsonListIfAny(book);
    if (!chapters) {
        return;
    }
    for (const Json& chapter : *chapters) {
        const Json* entry = chapterSectionsEntry(chapter);
        const std::optional<Json> sections = entry ? jsonListIfAny(*entry) : std::nullopt;
        if (!sections) {
            continue;
        }
        for (const Json& section : *sections) {
            if (section.is_object() && section.contains("id") && !section["id"].is_null()) {
                const QString id = jsTrim(jsonTextForm(section["id"]));
                if (!id.isEmpty()) {
                    ids.insert(id);
                }
            }
        }
    }
}

struct AccountKeys {
    std::set<QString> exact;
    std::set<QString> prefixes;
};

// The account's books: from its manifest's shards, or from its legacy payload when it has none.
QCoro::Task<> collectBookKeys(QString email, AccountKeys& keys) {
    auto scoped = [&email](const QString& base) {
        return PracticeDataAccountScope::keyForAccount(base, email);
    };
    std::vector<std::pair<QString, Json>> books;
    const std::optional<QString> manifestText = co_await readFile(scoped(kManifestKey));
    const Json manifest = hasStoredText(manifestText) ? parseJsonText(*manifestText) : Json();
    if (manifest.is_array()) {
        for (const Json& element : manifest) {
            const QString name = jsTrim(jsonTextForm(element));
            if (name.isEmpty()) {
                continue;
            }
            keys.exact.insert(scoped(shardBase(name)));
            const std::optional<QString> text = co_await readFile(scoped(shardBase(name)));
            Json value;
            if (hasStoredText(text)) {
                value = co_await runBackgroundTask(&decodeQuietlyWork, *text);
            }
            books.emplace_back(name, std::move(value));
        }
    } else {
        std::optional<QString> legacy = co_await readFile(scoped(kDataKey));
        if (!hasStoredText(legacy)) {
            legacy = appPreferenceStore().getString(scoped(kDataKey));
        }
        if (hasStoredText(legacy)) {
            const Json whole = co_await runBackgroundTask(&decodeQuietlyWork, *legacy);
            if (whole.is_object()) {
                for (const auto& [key, value] : whole.items()) {
                    if (!isMetadataKey(key)) {
                        books.emplace_back(QString::fromStdString(key), value);
                    }
                }
            }
        }
    }
    QSet<QString> sectionIds;
    for (const auto& book : books) {
        const QString& name = book.first;
        const Json& value = book.second;
        const QString manifestKey = scoped(sectionManifestBase(name));
        QStringList entries = decodeSectionManifest(co_await readFile(manifestKey));
        // Shards a stopped rewrite left behind are listed nowhere; the book still names them.
        entries.append(sectionManifestEntriesOf(value));
        for (const QString& entry : entries) {
            if (const auto position = parseSectionManifestEntry(entry)) {
                keys.exact.insert(
                    scoped(sectionShardBase(name, position->first, position->second)));
            }
        }
        keys.exact.insert(manifestKey);
        collectSectionIds(value, sectionIds);
    }
    for (const QString& id : sectionIds) {
        keys.exact.insert(scoped(QStringLiteral("dictation_session_") + id));
    }
}

}  // namespace

QCoro::Task<> PracticeDataStorage::deleteAccountData(QStringList emails) {
    QStringList accounts;
    for (const QString& email : emails) {
        const std::optional<QString> normalized = PracticeDataAccountScope::normalizeEmail(email);
        if (normalized && !accounts.contains(*normalized)) {
            accounts.append(*normalized);
        }
    }
    if (accounts.isEmpty()) {
        co_return;
    }
    clearMemoryCacheOnly();
    const std::shared_ptr<PracticeDataFiles> files = PracticeDataFiles::current();
    for (const QString& email : accounts) {
        AccountKeys keys;
        for (const QString& base : accountBaseKeys()) {
            const QString key = PracticeDataAccountScope::keyForAccount(base, email);
            keys.exact.insert(key);
            keys.prefixes.insert(key);
        }
        try {
            co_await collectBookKeys(email, keys);
        } catch (...) {
        }
        // Each removal is tried on its own: one failure must not leave the rest behind.
        for (const QString& key : keys.exact) {
            try {
                co_await files->remove(key);
            } catch (...) {
            }
            appPreferenceStore().remove(key);
        }
        for (const QString& prefix : keys.prefixes) {
            try {
                co_await files->removeWithPrefix(prefix);
            } catch (...) {
            }
            PreferenceStore& preferences = appPreferenceStore();
            for (const QString& key : preferences.keys()) {
                if (key.startsWith(prefix)) {
                    preferences.remove(key);
                }
            }
        }
        if (store().hooks.accountDataDeleted) {
            try {
                store().hooks.accountDataDeleted(email);
            } catch (...) {
            }
        }
    }
}

}  // namespace corvanta
