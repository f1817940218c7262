/*
 * Keeps the index of the online word books: fetches it, stores it, holds it in memory and writes
 * its localised texts into the learner's configured book rows. A warm-up loads the backend rows
 * through the shared catalogue loader and hands them to replaceAll(), which saves, updates the
 * memory, bumps the revision and syncs the rows. A locale change takes the same way through
 * refreshForLocale(). The cache, the loader and the warm-up objects hold no data of their own:
 * their state sits in process-wide statics, and callers that ask at the same time share one
 * running task.
 */
#include "services/dictation/corpus_book_index_service.h"

#include <QObject>
#include <QSet>

#include <algorithm>

#include "locale_controller.h"
#include "models/json_value_utils.h"
#include "services/backend/backend_api.h"
#include "services/dictation/corpus_metadata_localization.h"
#include "services/dictation/learning_plan_language_code.h"
#include "services/storage/app_indexed_db_store.h"
#include "preference_store.h"
#include "services/storage/app_preferences.h"
#include "services/utils/shared_task.h"
#include "services/utils/text_semantics.h"
#include "services/utils/time_of_day.h"

namespace corvanta {

namespace {

// Tags "a" and "b" become "a、b" in a row's single `tag` text, while `tags` keeps them as an array.
const QString kTagJoiner = QStringLiteral("、");

// The result of the shared work in `slot`, which is emptied once that work has ended either way,
// unless newer work took its place. `slot` is process-wide state.
template <typename T>
QCoro::Task<T> awaitThenForget(SharedTask<T>& slot) {
    // A copy of its own, because the slot can be emptied or given newer work during the await. The
    // copy keeps this work alive and lets it be recognised afterwards.
    const SharedTask<T> running = slot;
    // The failure is held back until the slot has been emptied. Otherwise the next caller would
    // find the failed work there instead of starting anew.
    std::exception_ptr error;
    std::optional<T> value;
    try {
        value.emplace(co_await running.result());
    } catch (...) {
        error = std::current_exception();
    }
    if (slot.isSameAs(running)) {
        slot = {};
    }
    if (error) {
        std::rethrow_exception(error);
    }
    T result = std::move(*value);
    co_return result;
}

// Stops at the first key that is not null, even when its text is empty: for an empty corpus_name
// next to a filled name the result is empty. jsonFirstNonBlankText, used for the labels, is the
// one for skipping blanks.
QString firstNonNullText(const Json& row, std::initializer_list<std::string_view> keys) {
    for (const auto key : keys) {
        const Json* value = jsonFind(row, key);
        if (value != nullptr && !value->is_null()) {
            return jsTrim(jsonString(*value));
        }
    }
    return QString();
}

qint64 firstValueInt(const Json& row, std::initializer_list<std::string_view> keys) {
    const Json* value = corpusFirstValue(row, keys);
    return value ? jsonInt(*value) : 0;
}

// Takes the first key with a positive count, so an empty list does not hide a number given
// elsewhere: an empty `sections` array with a section_number of 12 gives 12.
qint64 sectionCount(const Json& row) {
    for (const auto key : {"sections", "section_number", "sections_number", "corpus_number"}) {
        const qint64 count = CorpusBookIndexMetadata::countValue(jsonValueAt(row, key));
        if (count > 0) {
            return count;
        }
    }
    return 0;
}

// Reads both backend rows and rows this cache has stored; the two differ in how the sections are
// counted. The plain texts serve as fallbacks for the localised metadata, so the result is already
// in the display locale of the moment and is tagged with it.
CorpusBookIndexMetadata fromRow(const Json& row, bool summaryRow) {
    CorpusBookIndexMetadata metadata;
    metadata.corpusName = firstNonNullText(row, {"corpus_name", "name", "corpus_id", "id"});
    QString label = jsonFirstNonBlankText(
        row, {"corpus_label", "corpus_label_zh_cn", "label_zh_cn", "label", "title", "name"});
    // A book without any label shows its name.
    if (label.isEmpty()) {
        label = metadata.corpusName;
    }
    const QString abstract = jsonFirstNonBlankText(row, {"abstract", "description", "summary"});
    metadata.type = jsToLowerCase(jsonFirstNonBlankText(row, {"type", "corpus_type", "kind"}));
    if (const Json* language = corpusFirstValue(
            row, {"language", "language_code", "lang", "locale", "language_name", "lang_name"})) {
        metadata.language = normalizeLearningPlanLanguageCode(jsonString(*language));
    }
    // Both fields go through the splitter together, so tags given under either key end up in one
    // list.
    const QStringList tags =
        splitCorpusTags(Json::array({jsonValueAt(row, "tags"), jsonValueAt(row, "tag")}));
    metadata.sections = summaryRow ? sectionCount(row) : jsonInt(jsonValueAt(row, "sections"));
    metadata.words = firstValueInt(row, {"words", "words_number", "word_number", "word_count"});
    metadata.charNumber = firstValueInt(row, {"char_number", "characters", "character_count"});
    metadata.localizedMetadata = CorpusLocalizedMetadata::fromJson(row);

    const QString locale = corpusDisplayLocale();
    metadata.corpusLabel = metadata.localizedMetadata.corpusLabelFor(locale, label);
    metadata.tags = metadata.localizedMetadata.tagsFor(locale, tags);
    metadata.abstract = metadata.localizedMetadata.abstractFor(locale, abstract);
    metadata.displayLocaleTag = locale;
    return metadata;
}

// The key for the word count is the sole difference between the two output forms. fromRow()
// accepts either key, so both forms can be read back.
Json toJsonWith(const CorpusBookIndexMetadata& metadata, const char* wordsKey) {
    Json out = Json::object();
    out["corpus_name"] = metadata.corpusName.toStdString();
    out["corpus_label"] = metadata.corpusLabel.toStdString();
    out["type"] = metadata.type.toStdString();
    out["language"] = metadata.language.toStdString();
    out["tags"] = jsonStringList(metadata.tags);
    out["sections"] = metadata.sections;
    out[wordsKey] = metadata.words;
    out["char_number"] = metadata.charNumber;
    out["abstract"] = metadata.abstract.toStdString();
    // Held in a local because items() refers to the object it is called on, which has to outlive
    // the loop.
    const Json localized = metadata.localizedMetadata.toJson();
    for (const auto& [key, value] : localized.items()) {
        out[key] = value;
    }
    out["display_locale"] = metadata.displayLocaleTag.toStdString();
    return out;
}

// Compares just what localizedFor() can change; the counts, the type and the language stay the
// same there. The locale tag takes part, so a move to another locale counts as a change even when
// every text is equal.
bool differsForDisplay(const CorpusBookIndexMetadata& a, const CorpusBookIndexMetadata& b) {
    return a.corpusLabel != b.corpusLabel || a.abstract != b.abstract ||
           a.displayLocaleTag != b.displayLocaleTag || a.tags != b.tags;
}

// An unset `memory` means that nothing has been read yet, while a set but empty one means that the
// index is known to hold no books. `localeRefresh` is the newest link of the chain of locale
// refreshes.
struct CacheState {
    std::optional<CorpusBookIndexSummaries> memory;
    std::optional<QDateTime> fetchedAt;
    SharedTask<CorpusBookIndexSummaries> firstRead;
    bool listening = false;
    SharedTask<bool> localeRefresh;
};

CacheState& cacheState() {
    static CacheState state;
    return state;
}

// Takes the first text that is not blank, trying the keys in the order of storageKeys(), first in
// the database and then in the preferences. Anything unreadable gives an empty index rather than
// an error.
QCoro::Task<CorpusBookIndexSummaries> readUncached() {
    CorpusBookIndexSummaries summaries;
    try {
        QString text;
        for (const QString& key : CorpusBookIndexMetadataCache::storageKeys()) {
            const std::optional<QString> stored = co_await readAppIndexedDbString(key);
            if (stored && !jsIsBlank(*stored)) {
                text = *stored;
                break;
            }
        }
        if (text.isEmpty()) {
            for (const QString& key : CorpusBookIndexMetadataCache::storageKeys()) {
                const std::optional<QString> stored = appPreferenceStore().getString(key);
                if (stored && !jsIsBlank(*stored)) {
                    text = *stored;
                    break;
                }
            }
        }
        const std::optional<Json> decoded = text.isEmpty() ? std::nullopt : jsonDecode(text);
        if (!decoded || !decoded->is_object()) {
            co_return summaries;
        }
        // Without an `items` object the document itself is taken as the map of books. Fields such
        // as a version or a time are then passed over below, since their values are not objects.
        const Json* items = jsonFind(*decoded, "items");
        const Json& entries = items && items->is_object() ? *items : *decoded;
        const Json& fetchedAt = jsonValueAt(*decoded, "fetched_at");
        const QDateTime time = fetchedAt.is_string()
                                   ? QDateTime::fromString(jsonString(fetchedAt), Qt::ISODateWithMs)
                                   : QDateTime();
        // Written even when the time is missing or malformed, so that a time from an earlier read
        // does not linger.
        cacheState().fetchedAt =
            time.isValid() ? std::optional<QDateTime>(time) : std::optional<QDateTime>();
        for (const auto& [key, value] : entries.items()) {
            if (!value.is_object()) {
                continue;
            }
            CorpusBookIndexMetadata summary = CorpusBookIndexMetadata::fromJson(value);
            QString name = jsTrim(summary.corpusName);
            // The map key stands in for a name missing from the entry; with neither, the entry is
            // dropped.
            if (name.isEmpty()) {
                name = jsTrim(QString::fromStdString(key));
                summary.corpusName = name;
            }
            if (name.isEmpty()) {
                continue;
            }
            summaries.insert(name, summary);
        }
    } catch (...) {
        co_return CorpusBookIndexSummaries();
    }
    co_return summaries;
}

// The configured row with the summary's texts written in, localised for `locale`.
Json localizedConfiguredRow(const Json& row, const CorpusBookIndexMetadata& found,
                            const QString& locale) {
    // Blank label, tags or abstract in the summary leave the row's own values alone, which is what
    // the three flags below guard.
    const CorpusBookIndexMetadata s = found.localizedFor(locale);
    const bool hasLabel = !jsIsBlank(s.corpusLabel);
    const bool hasAbstract = !jsIsBlank(s.abstract);
    const Json tags = jsonStringList(s.tags);
    const std::string joinedTags = s.tags.join(kTagJoiner).toStdString();
    Json source = row;
    const Json localized = s.localizedMetadata.toJson();
    for (const auto& [key, value] : localized.items()) {
        source[key] = value;
    }
    if (hasLabel) {
        source["corpus_label"] = s.corpusLabel.toStdString();
    }
    if (s.hasTags()) {
        source["tags"] = tags;
        source["tag"] = joinedTags;
    }
    if (hasAbstract) {
        source["abstract"] = s.abstract.toStdString();
    }
    // The summary's texts go in before this call and are written again after it, so they win over
    // whatever it puts into the same fields.
    Json result = localizedCorpusRow(source, QString(), locale);
    // `corpus_tags` is refreshed where the row already had it and is not added to other rows.
    // `tag` below follows the same idea, but `tags` is written in either case.
    if (s.hasTags() && row.contains("corpus_tags")) {
        result["corpus_tags"] = tags;
    }
    if (hasLabel) {
        result["corpus_label"] = s.corpusLabel.toStdString();
    }
    if (s.hasTags()) {
        result["tags"] = tags;
        if (row.contains("tag") || row.contains("tags")) {
            result["tag"] = joinedTags;
        }
    }
    if (hasAbstract) {
        result["abstract"] = s.abstract.toStdString();
    }
    return result;
}

// Looks summaries up by hash for the rows of the configured lists, under both the map key and the
// summary's own name. It holds copies, so it does not depend on the summaries it was made from.
// The pointers find() returns are valid as long as the index lives.
struct SummaryIndex {
    QHash<QString, CorpusBookIndexMetadata> exact;
    QHash<QString, CorpusBookIndexMetadata> lowered;

    explicit SummaryIndex(const CorpusBookIndexSummaries& summaries) {
        for (const auto& [key, summary] : summaries.entries()) {
            for (const QString& name : {jsTrim(key), jsTrim(summary.corpusName)}) {
                if (!name.isEmpty()) {
                    exact.insert(name, summary);
                    lowered.insert(jsToLowerCase(name), summary);
                }
            }
        }
    }

    const CorpusBookIndexMetadata* find(const QString& rawName) const {
        const QString name = jsTrim(rawName);
        if (name.isEmpty()) {
            return nullptr;
        }
        // The exact spelling goes first: with books "Abc" and "ABC" in the index each finds its
        // own summary, and "abc" falls back to the one inserted last.
        if (auto it = exact.constFind(name); it != exact.constEnd()) {
            return &it.value();
        }
        if (auto it = lowered.constFind(jsToLowerCase(name)); it != lowered.constEnd()) {
            return &it.value();
        }
        return nullptr;
    }
};

// The new list, or nothing when no row changed.
std::optional<Json> localizedConfiguredList(const std::optional<Json>& stored,
                                            const SummaryIndex& index, const QString& locale) {
    if (!stored || !stored->is_array()) {
        return std::nullopt;
    }
    Json list = Json::array();
    bool changed = false;
    for (const Json& element : *stored) {
        const CorpusBookIndexMetadata* found =
            element.is_object() ? index.find(jsonString(jsonValueAt(element, "corpus_name")))
                                : nullptr;
        // Rows without a summary, and elements that are not objects, are kept in place, so the
        // rewritten list has the same length and order as the stored one.
        if (found == nullptr) {
            list.push_back(element);
            continue;
        }
        Json result = localizedConfiguredRow(element, *found, locale);
        // The texts of the row before and after are compared until one differs; from then on the
        // list has to be written anyway and the dumps are skipped.
        changed = changed || jsonDump(element) != jsonDump(result);
        list.push_back(std::move(result));
    }
    return changed ? std::optional<Json>(std::move(list)) : std::nullopt;
}

// Receiver for the locale signal. It lives as long as the process, so the connection does not hang
// on any cache object, and those are often temporaries.
QObject& listenerContext() {
    static QObject context;
    return context;
}

// Runs on the signal and does not wait: it appends a refresh to the chain and returns. While the
// controller has no locale set, nothing is done.
void handleLocaleChanged() {
    if (!LocaleController::instance()->locale()) {
        return;
    }
    const QString locale = corpusDisplayLocale();
    CacheState& state = cacheState();
    // Each refresh waits for the one before it, so they run in the order of the changes.
    state.localeRefresh = SharedTask<bool>::start(
        [](SharedTask<bool> previous, QString locale) -> QCoro::Task<bool> {
            // The earlier task and the locale come in as parameters, which are copied into the
            // coroutine frame. Captures would live in the lambda object, which is gone after the
            // first suspension.
            if (previous.isValid()) {
                try {
                    co_await previous.result();
                } catch (...) {
                }
            }
            // A failed refresh is swallowed, so it neither breaks the chain nor reaches whoever
            // waits for it; the next locale change tries again.
            try {
                co_await CorpusBookIndexMetadataCache().refreshForLocale(locale);
            } catch (...) {
            }
            co_return true;
        }(state.localeRefresh, locale));
}

}  // namespace

// For rows as the backend sends them, where the sections may come as a list, an object or a number
// under several keys.
CorpusBookIndexMetadata CorpusBookIndexMetadata::fromSummary(const Json& row) {
    return fromRow(row, true);
}

// For rows written by toJson(), where `sections` is a plain number.
CorpusBookIndexMetadata CorpusBookIndexMetadata::fromJson(const Json& row) {
    return fromRow(row, false);
}

Json CorpusBookIndexMetadata::toJson() const {
    return toJsonWith(*this, "words");
}

Json CorpusBookIndexMetadata::toSummaryJson() const {
    return toJsonWith(*this, "words_number");
}

// The present texts are passed as fallbacks, so a text without a translation for the locale stays
// as it is instead of turning blank. Counts, type and language are carried over.
CorpusBookIndexMetadata CorpusBookIndexMetadata::localizedFor(const QString& locale) const {
    CorpusBookIndexMetadata copy = *this;
    copy.corpusLabel = localizedMetadata.corpusLabelFor(locale, corpusLabel);
    copy.tags = localizedMetadata.tagsFor(locale, tags);
    copy.abstract = localizedMetadata.abstractFor(locale, abstract);
    copy.displayLocaleTag = locale;
    return copy;
}

bool CorpusBookIndexMetadata::hasTags() const {
    return std::any_of(tags.begin(), tags.end(), [](const QString& tag) { return !jsIsBlank(tag); });
}

// A list counts its elements, and an object gives the first positive number among its count keys:
// with a count of 0 and a total of 8 the result is 8.
qint64 CorpusBookIndexMetadata::countValue(const Json& value) {
    if (value.is_array()) {
        return static_cast<qint64>(value.size());
    }
    if (value.is_object()) {
        for (const auto key : {"count", "total", "length", "number"}) {
            const qint64 count = jsonInt(jsonValueAt(value, key));
            if (count > 0) {
                return count;
            }
        }
    }
    return jsonInt(value);
}

// Anything but an array gives an empty index, and rows without a name are dropped. When a name
// occurs twice, the later row replaces the earlier one.
CorpusBookIndexSummaries CorpusBookIndexSummaries::fromRows(const Json& rows) {
    CorpusBookIndexSummaries summaries;
    if (rows.is_array()) {
        for (const Json& row : rows) {
            const CorpusBookIndexMetadata summary = CorpusBookIndexMetadata::fromSummary(row);
            if (!summary.corpusName.isEmpty()) {
                summaries.insert(summary.corpusName, summary);
            }
        }
    }
    return summaries;
}

// Keeps the order of first insertion: A, B and then a new A leave the new A in front of B. The
// search is linear and the name has to match exactly.
void CorpusBookIndexSummaries::insert(const QString& name, const CorpusBookIndexMetadata& summary) {
    for (auto& entry : m_entries) {
        if (entry.first == name) {
            entry.second = summary;
            return;
        }
    }
    m_entries.append({name, summary});
}

// The pointer leads into the entry list, so it must not be kept across an insert(). Null when the
// name is absent.
const CorpusBookIndexMetadata* CorpusBookIndexSummaries::find(const QString& name) const {
    for (const auto& entry : m_entries) {
        if (entry.first == name) {
            return &entry.second;
        }
    }
    return nullptr;
}

CorpusBookIndexRevision& CorpusBookIndexRevision::instance() {
    static CorpusBookIndexRevision revision;
    return revision;
}

// Saving uses the first key alone. The others are tried on reading when that one holds nothing, so
// an index stored under them is still found.
const QStringList& CorpusBookIndexMetadataCache::storageKeys() {
    static const QStringList keys{QString::fromLatin1(kStorageKey),
                                  QStringLiteral("corvanta_corpus_book_index_metadata_v3"),
                                  QStringLiteral("corvanta_corpus_book_index_metadata_v2"),
                                  QStringLiteral("corvanta_corpus_book_index_metadata_v1")};
    return keys;
}

// Answers from memory once that is filled. Until then, callers that arrive together wait for one
// read of the store.
QCoro::Task<CorpusBookIndexSummaries> CorpusBookIndexMetadataCache::readAll() const {
    ensureLocaleListener();
    CacheState& state = cacheState();
    if (state.memory) {
        // A copy: QCoro moves from a returned lvalue, which would empty the map in memory.
        CorpusBookIndexSummaries copy = *state.memory;
        co_return copy;
    }
    if (!state.firstRead.isValid()) {
        state.firstRead = SharedTask<CorpusBookIndexSummaries>::start(
            []() -> QCoro::Task<CorpusBookIndexSummaries> {
                CorpusBookIndexSummaries summaries = co_await readUncached();
                // A save that finished meanwhile is newer than what was read.
                if (!cacheState().memory) {
                    cacheState().memory = summaries;
                }
                co_return summaries;
            }());
    }
    co_return co_await awaitThenForget(state.firstRead);
}

// Saves first and changes the memory afterwards, so a failed save throws and leaves the index in
// memory and the revision as they were. The preference store is used when the database reports
// that it did not keep the text.
QCoro::Task<> CorpusBookIndexMetadataCache::replaceAll(CorpusBookIndexSummaries summaries,
                                                       std::optional<QDateTime> fetchedAt) const {
    const QDateTime time = fetchedAt ? *fetchedAt : clockNowUtc();
    Json items = Json::object();
    for (const auto& [name, summary] : summaries.entries()) {
        items[name.toStdString()] = summary.toJson();
    }
    const Json document{{"schema_version", 4},
                        {"fetched_at", time.toUTC().toString(Qt::ISODateWithMs).toStdString()},
                        {"items", std::move(items)}};
    const QString text = QString::fromStdString(jsonDump(document));
    const QString key = QString::fromLatin1(kStorageKey);
    const bool kept = co_await writeAppIndexedDbString(key, text);
    if (!kept) {
        if (!appPreferenceStore().setString(key, text)) {
            throw AppException(QStringLiteral("The book-index cache could not be written"));
        }
    }
    CacheState& state = cacheState();
    // A copy, since the summaries are moved into the sync below. The memory is set before the
    // revision moves, so whoever reacts to the new revision already reads the new index.
    state.memory = summaries;
    state.fetchedAt = time;
    revision().bump();
    co_await syncConfiguredCorpusMetadata(std::move(summaries));
}

// Localises the whole index again and saves it. With an empty index or no visible change it stops
// early, which spares the write and the new revision.
QCoro::Task<> CorpusBookIndexMetadataCache::refreshForLocale(QString locale) const {
    const CorpusBookIndexSummaries summaries = co_await readAll();
    if (summaries.isEmpty()) {
        co_return;
    }
    CorpusBookIndexSummaries localized;
    bool changed = false;
    for (const auto& [name, summary] : summaries.entries()) {
        CorpusBookIndexMetadata copy = summary.localizedFor(locale);
        changed = changed || differsForDisplay(summary, copy);
        localized.insert(name, copy);
    }
    if (!changed) {
        co_return;
    }
    // The time of the original fetch is kept, because a change of language does not make the data
    // any newer.
    const std::optional<QDateTime> stored = cacheState().fetchedAt;
    const QDateTime fetchedAt = stored ? *stored : clockNowUtc();
    co_await replaceAll(std::move(localized), fetchedAt);
}

// Brings the configured rows in line with the index. Failures are swallowed: the index itself is
// already saved by then, and replaceAll() should not fail over the rows. With an empty index the
// rows keep their texts.
QCoro::Task<> CorpusBookIndexMetadataCache::syncConfiguredCorpusMetadata(
    CorpusBookIndexSummaries summaries) const {
    if (summaries.isEmpty()) {
        co_return;
    }
    try {
        // Shared with the updaters, which run inside the write queue and each hold a share for as
        // long as they need it.
        auto index = std::make_shared<const SummaryIndex>(summaries);
        const QString locale = corpusDisplayLocale();
        PracticeDataStorage storage;
        // Each field is read and rewritten inside the write queue, so a change queued meanwhile
        // is the one the rows are localised from.
        for (const char* field : {"corpus_info", "article_corpus_info"}) {
            PracticeDataStorage::Updater updater = [index, locale](const std::optional<Json>& stored) {
                return localizedConfiguredList(stored, *index, locale);
            };
            const QString key = QString::fromLatin1(field);
            co_await storage.updateCorpusField(key, std::move(updater), false, true, false);
        }
    } catch (...) {
    }
}

// Connects once per process. Without the flag each readAll() would add a connection, and one
// locale change would start several refreshes.
void CorpusBookIndexMetadataCache::ensureLocaleListener() {
    CacheState& state = cacheState();
    if (state.listening) {
        return;
    }
    state.listening = true;
    QObject::connect(LocaleController::instance(), &LocaleController::localeChanged,
                     &listenerContext(), &handleLocaleChanged);
}

// Waiting for the newest link is enough, because it waits for those before it. A change that
// arrives during the wait is not covered.
QCoro::Task<> CorpusBookIndexMetadataCache::whenLocaleRefreshesIdle() {
    const SharedTask<bool> running = cacheState().localeRefresh;
    if (running.isValid()) {
        co_await running.result();
    }
}

// The stored text stays, so the next readAll() reads it again. Callers still waiting for an
// earlier read hold their own copy of the task and get its result.
void CorpusBookIndexMetadataCache::clearMemoryCache() {
    CacheState& state = cacheState();
    state.memory.reset();
    state.fetchedAt.reset();
    state.firstRead = {};
}

// Labels by book name, in the locale current at the call. A failure gives an empty map, which the
// word book catalogue takes as having no cached labels.
QCoro::Task<QHash<QString, QString>> readLocalizedCorpusLabelsFromCache() {
    QHash<QString, QString> labels;
    try {
        CorpusBookIndexMetadataCache::ensureLocaleListener();
        const QString locale = corpusDisplayLocale();
        const CorpusBookIndexSummaries summaries = co_await CorpusBookIndexMetadataCache().readAll();
        for (const auto& [key, summary] : summaries.entries()) {
            if (!jsIsBlank(key)) {
                labels.insert(key, summary.localizedMetadata.corpusLabelFor(locale,
                                                                            summary.corpusLabel));
            }
        }
    } catch (...) {
        co_return QHash<QString, QString>();
    }
    co_return labels;
}

namespace {

struct CatalogLoaderState {
    CorpusBookIndexCatalogLoader::Fetch fetch;
    SharedTask<Json> running;
};

CatalogLoaderState& catalogLoaderState() {
    static CatalogLoaderState state;
    return state;
}

QCoro::Task<Json> loadFromNetwork() {
    // A copy of the callable, so that a setFetch() during the await does not destroy the one that
    // is running.
    if (const CorpusBookIndexCatalogLoader::Fetch fetch = catalogLoaderState().fetch) {
        co_return co_await fetch();
    }
    // A client for this one request. It is disposed on both ways out, and a failure still reaches
    // the caller.
    BackendApi api;
    try {
        Json rows = co_await api.getOnlineCorpusBooks();
        api.dispose();
        co_return rows;
    } catch (...) {
        api.dispose();
        throw;
    }
}

// `completedAccounts` lasts for the process and is not stored, so each start of the app refreshes
// again. `requests` holds the refreshes still running, by account.
struct WarmupState {
    QSet<QString> completedAccounts;
    QHash<QString, SharedTask<bool>> requests;
};

WarmupState& warmupState() {
    static WarmupState state;
    return state;
}

QCoro::Task<bool> refreshAccount(QString key) {
    const Json rows = co_await CorpusBookIndexCatalogLoader::load();
    CorpusBookIndexSummaries summaries = CorpusBookIndexSummaries::fromRows(rows);
    CorpusBookIndexMetadataCache::ensureLocaleListener();
    // An empty list is saved too: the cache then says the backend offers no books.
    const QDateTime fetchedAt = clockNowUtc();
    co_await CorpusBookIndexMetadataCache().replaceAll(std::move(summaries), fetchedAt);
    // Marked after the save, so an account whose fetch or save failed is tried again on the next
    // call.
    warmupState().completedAccounts.insert(key);
    co_return true;
}

}  // namespace

// Callers share a fetch while it runs. The rows are not kept afterwards, so a later call goes to
// the network again.
QCoro::Task<Json> CorpusBookIndexCatalogLoader::load() {
    CatalogLoaderState& state = catalogLoaderState();
    if (!state.running.isValid()) {
        state.running = SharedTask<Json>::start(loadFromNetwork());
    }
    co_return co_await awaitThenForget(state.running);
}

void CorpusBookIndexCatalogLoader::setFetch(Fetch fetch) {
    catalogLoaderState().fetch = std::move(fetch);
}

// At most one successful refresh per account until the accounts are forgotten. The account is
// trimmed and lower-cased, so " Ann" and "ann" count as one, and a blank account does nothing.
// Calls made during a refresh wait for that same one.
QCoro::Task<> CorpusBookIndexWarmup::refreshOnce(QString account) const {
    const QString key = jsToLowerCase(jsTrim(account));
    WarmupState& state = warmupState();
    if (key.isEmpty() || state.completedAccounts.contains(key)) {
        co_return;
    }
    SharedTask<bool> request = state.requests.value(key);
    if (!request.isValid()) {
        request = SharedTask<bool>::start(refreshAccount(key));
        state.requests.insert(key, request);
    }
    try {
        co_await request.result();
    } catch (...) {
        // The entry is removed just when it is still this request; after forgetCompletedAccounts()
        // a newer one may stand under the same key.
        if (warmupState().requests.value(key).isSameAs(request)) {
            warmupState().requests.remove(key);
        }
        throw;
    }
    if (warmupState().requests.value(key).isSameAs(request)) {
        warmupState().requests.remove(key);
    }
}

// The next refreshOnce() fetches again for any account, even one whose request is still running.
void CorpusBookIndexWarmup::forgetCompletedAccounts() {
    warmupState().completedAccounts.clear();
    warmupState().requests.clear();
}

}  // namespace corvanta
