/*
 * Keeps one image search index per language, in memory and in a preference, and refreshes it from
 * the backend. A refresh reads the stored index, sends its version to the gateway, and then either
 * writes the new index or keeps the stored one if the backend reports no change. Callers asking
 * for the same language during a refresh wait for that same refresh. Word matching goes through
 * the store alone, so it uses whatever the last successful refresh left there.
 */
#include "word_image_search_service.h"

#include "models/json_value_utils.h"
#include "preference_store.h"
#include "services/backend/backend_api.h"
#include "services/network/network_errors.h"
#include "services/utils/text_semantics.h"
#include "word_image_search_text.h"

#include <QDateTime>

namespace corvanta {

namespace {

constexpr int kCodeOk = 200;

// The reply code as the backend sends it: a number or its text; anything else is -1.
int replyCode(const Json& reply) {
    const Json& code = jsonValueAt(reply, "code");
    if (code.is_number()) {
        return int(jsonInt(code));
    }
    if (code.is_string()) {
        return int(parseIntegerText(jsonString(code)).value_or(-1));
    }
    return -1;
}

// Missing, blank and undecodable text all give a null value, so callers need only check for an
// object.
Json decodedPreference(const std::optional<QString>& text) {
    if (!text || jsIsBlank(*text)) {
        return Json();
    }
    return jsonDecode(*text).value_or(Json());
}

}  // namespace

WordImageSearchIndexStore::WordImageSearchIndexStore(PreferenceStore& preferences, Clock clock)
    : m_preferences(preferences), m_clock(std::move(clock)) {}

QCoro::Task<std::optional<WordImageSearchIndex>> WordImageSearchIndexStore::read(
    const QString& language) {
    // Memory is keyed by the normalised language name, the form under which writeNow stores. The
    // service normalises before it calls.
    const auto hit = m_memory.constFind(language);
    if (hit != m_memory.constEnd()) {
        co_return std::optional<WordImageSearchIndex>(*hit);
    }
    try {
        const Json stored =
            decodedPreference(m_preferences.getString(QLatin1String(kPreferenceKey)));
        if (!stored.is_object()) {
            co_return std::nullopt;
        }
        // The usual layout maps each language to its index. A single index at the top level is
        // accepted as well, recognised by its non-null "language" field.
        const Json* entry = jsonFind(stored, language.toStdString());
        const Json* value = nullptr;
        if (entry != nullptr && entry->is_object()) {
            value = entry;
        } else if (const Json* single = jsonFind(stored, "language");
                   single != nullptr && !single->is_null()) {
            value = &stored;
        }
        if (value == nullptr) {
            co_return std::nullopt;
        }
        std::optional<WordImageSearchIndex> index =
            WordImageSearchIndex::tryParse(*value, language);
        // Only a parsed index is remembered; after a miss the next read looks at the preference
        // again.
        if (index) {
            m_memory.insert(language, *index);
        }
        co_return index;
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

QCoro::Task<> WordImageSearchIndexStore::write(WordImageSearchIndex index) {
    // The queued job holds the store weakly: it does not prolong the store's life and does nothing
    // once the store is gone. This needs the store to be owned by a shared_ptr, as otherwise the
    // weak pointer is empty and nothing is written.
    std::weak_ptr<WordImageSearchIndexStore> weak = weak_from_this();
    SerialQueue::Job job = [weak, index]() -> QCoro::Task<> {
        if (auto self = weak.lock()) {
            self->writeNow(index);
        }
        co_return;
    };
    co_await m_writeChain.enqueue(std::move(job));
}

void WordImageSearchIndexStore::writeNow(const WordImageSearchIndex& index) {
    // The stamp is the time of this write in UTC, and it replaces any cached time the index
    // carried.
    const WordImageSearchIndex stamped =
        index.withCachedAt(m_clock().toUTC().toString(Qt::ISODateWithMs));
    // Memory is updated first, so readers get the new index even if saving it fails below.
    m_memory.insert(stamped.language(), stamped);
    try {
        // The preference is read afresh at this point so that languages saved by earlier jobs are
        // kept; a value that is not an object is replaced by an empty one.
        Json stored = decodedPreference(m_preferences.getString(QLatin1String(kPreferenceKey)));
        if (!stored.is_object()) {
            stored = Json::object();
        }
        stored[stamped.language().toStdString()] = stamped.toJson();
        m_preferences.setString(QLatin1String(kPreferenceKey),
                                QString::fromStdString(jsonDump(stored)));
    } catch (const std::exception&) {
        // The memory copy serves this run; the next write tries again.
    }
}

WordImageSearchGateway::WordImageSearchGateway(BackendApiFactory makeBackendApi)
    : m_makeBackendApi(std::move(makeBackendApi)) {}

WordImageSearchGateway::~WordImageSearchGateway() = default;

// No QStringLiteral or braced JSON in these coroutines: GCC 12 cannot keep their arrays in a frame.
QCoro::Task<Json> WordImageSearchGateway::fetchIndex(QString language, QString version) {
    // Made once and kept as a member, so that later requests reuse it.
    if (!m_backendApi) {
        m_backendApi = m_makeBackendApi ? m_makeBackendApi() : std::make_unique<BackendApi>();
    }
    Json fields = Json::object();
    fields["language"] = language.toStdString();
    fields["version"] = version.toStdString();
    const Json reply =
        co_await m_backendApi->postRequest(QString::fromLatin1("/image/search-index"), fields);
    if (replyCode(reply) == kCodeOk) {
        const Json& data = jsonValueAt(reply, "data");
        if (!data.is_object()) {
            throw FormatException(
                QString::fromLatin1("imageQuery.interface.returns.dataFormatInvalid"));
        }
        co_return data;
    }
    // The backend's own message is preferred; a blank one gives way to a general text key.
    const QString message = jsTrim(jsonString(jsonValueAt(reply, "msg")));
    throw FormatException(
        message.isEmpty() ? QString::fromLatin1("common.photo.search.interfaceFailed") : message);
}

WordImageSearchService::WordImageSearchService(std::shared_ptr<WordImageSearchIndexStore> store,
                                               std::shared_ptr<WordImageSearchGateway> gateway)
    : m_shared(std::make_shared<Shared>(Shared{std::move(store), std::move(gateway), {}})) {}

QCoro::Task<std::optional<WordImageSearchIndex>> WordImageSearchService::refreshIndex(
    const QString& language) {
    const std::optional<QString> normalized = WordImageSearchText::normalizeLanguage(language);
    if (!normalized) {
        co_return std::nullopt;
    }
    // A language with no entry gives a default InFlight, whose task is not valid, and that starts
    // a new refresh. Otherwise the caller joins the one already running.
    Refresh refresh = m_shared->inFlight.value(*normalized).refresh;
    if (!refresh.isValid()) {
        const quint64 id = m_shared->nextRefreshId++;
        // The task receives the shared state by value, so it can finish even if the service is
        // destroyed meanwhile.
        refresh = Refresh::start(refreshAndForget(m_shared, *normalized, id));
        // A refresh that finished at once is not remembered.
        if (!refresh.isDone()) {
            // A task that is already done has passed its removal step, so an entry added for it
            // now would stay and hand its old result to each later caller.
            m_shared->inFlight.insert(*normalized, InFlight{id, refresh});
        }
    }
    co_return co_await refresh.result();
}

QCoro::Task<std::optional<WordImageSearchIndex>> WordImageSearchService::refreshAndForget(
    std::shared_ptr<Shared> shared, QString language, quint64 id) {
    // loadIndex turns a failed fetch into a normal result, so the entry is removed after failures
    // too and the next call can try again.
    std::optional<WordImageSearchIndex> index = co_await loadIndex(shared, language);
    // Only this refresh's own entry: a later one may have taken the slot.
    const auto current = shared->inFlight.constFind(language);
    if (current != shared->inFlight.constEnd() && current->id == id) {
        shared->inFlight.remove(language);
    }
    co_return index;
}

QCoro::Task<std::optional<WordImageSearchIndex>> WordImageSearchService::loadIndex(
    std::shared_ptr<Shared> shared, QString language) {
    std::optional<WordImageSearchIndex> stored = co_await shared->store->read(language);
    // Named, not a conditional inside co_await's operand, which GCC 12 miscompiles.
    QString storedVersion;
    if (stored) {
        storedVersion = stored->version();
    }
    try {
        // The stored version goes along so that the backend can answer "unchanged"; it is empty
        // when nothing is stored.
        const Json data = co_await shared->gateway->fetchIndex(language, storedVersion);
        const Json* changed = jsonFind(data, "changed");
        // Only a boolean false means unchanged. A missing flag or one of another type leads to
        // parsing the reply as a full index.
        const bool unchanged = changed != nullptr && changed->is_boolean() && !changed->get<bool>();
        if (!unchanged) {
            Json copy = data;
            copy["language"] = language.toStdString();
            std::optional<WordImageSearchIndex> fresh =
                WordImageSearchIndex::tryParse(copy, language);
            if (!fresh) {
                throw FormatException(QString::fromLatin1("server.image.indexFormatInvalid"));
            }
            // Awaited before returning, so a read that follows the refresh finds the new index.
            // The value returned is the one before stamping, without the store's cached time.
            co_await shared->store->write(*fresh);
            co_return fresh;
        }
        const Json* version = jsonFind(data, "version");
        const QString served =
            version == nullptr || version->is_null() ? QString() : jsTrim(jsonString(*version));
        // "Unchanged" is believed only if the served version equals the stored one. With "7"
        // stored and "8" served, or with nothing stored, the throw below leads to the catch, which
        // returns what was stored.
        if (stored && served == stored->version()) {
            co_return stored;
        }
        throw FormatException(QString::fromLatin1("imageQuery.index.cache.versionIncompatible"));
    } catch (const std::exception&) {
        co_return stored;
    }
}

QCoro::Task<std::optional<WordImageSearchIndex>> WordImageSearchService::loadCachedIndex(
    const QString& language) {
    const std::optional<QString> normalized = WordImageSearchText::normalizeLanguage(language);
    if (!normalized) {
        co_return std::nullopt;
    }
    // Reads the store only; no request is made, even if nothing is stored.
    co_return co_await m_shared->store->read(*normalized);
}

QCoro::Task<QList<WordData>> WordImageSearchService::attachToWords(QList<WordData> words,
                                                                   QString language) {
    // An unknown language or an empty store gives no index, and the matcher then returns the words
    // unchanged.
    std::optional<WordImageSearchIndex> index = co_await loadCachedIndex(language);
    co_return m_indexMatcher.attachToWords(words, index);
}

}  // namespace corvanta
