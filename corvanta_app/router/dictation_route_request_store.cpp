/*
 * Keeps the active dictation request in memory and mirrors it to a stored text. Changes reach
 * memory at once through adopt(), while writes and removals wait their turn in m_writes, so memory
 * can be ahead of the storage. The first restore() reads the stored text, callers arriving
 * meanwhile join that read, and the revision counter tells whether a change overtook it. Pages
 * pair retain() with release(); when the last holder is gone and no login is pending, the request
 * is cleared from both places.
 */
#include "dictation_route_request_store.h"

#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <chrono>

#include "preference_store.h"
#include "services/storage/app_preferences.h"
#include "services/utils/json_parse.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

PreferenceDictationRouteRequestStorage::PreferenceDictationRouteRequestStorage(
    PreferenceStore* preferences)
    : m_preferences(preferences) {}

// Resolved on each call, so a null pointer given at construction means the application's store at
// the time of use.
PreferenceStore& PreferenceDictationRouteRequestStorage::preferences() const {
    return m_preferences ? *m_preferences : appPreferenceStore();
}

QCoro::Task<std::optional<QString>> PreferenceDictationRouteRequestStorage::read() {
    try {
        co_return preferences().getString(QString::fromLatin1(kPreferenceKey));
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<> PreferenceDictationRouteRequestStorage::write(QString text) {
    try {
        preferences().setString(QString::fromLatin1(kPreferenceKey), text);
    } catch (...) {
    }
    // Nothing above is awaited; this statement is what makes the function a coroutine.
    co_return;
}

QCoro::Task<> PreferenceDictationRouteRequestStorage::clear() {
    try {
        preferences().remove(QString::fromLatin1(kPreferenceKey));
    } catch (...) {
    }
    co_return;
}

DictationRouteRequestStore::DictationRouteRequestStore(
    std::shared_ptr<DictationRouteRequestStorage> storage)
    : m_storage(std::move(storage)) {}

DictationRouteRequestStore& DictationRouteRequestStore::instance() {
    static DictationRouteRequestStore store;
    return store;
}

// Created on first use, so a store that was given its own storage never builds the preference one.
DictationRouteRequestStorage& DictationRouteRequestStore::storage() {
    if (!m_storage) {
        m_storage = std::make_shared<PreferenceDictationRouteRequestStorage>();
    }
    return *m_storage;
}

// Setting none also counts as loaded: after a clear, restore() answers none from memory and does
// not go back to the storage.
void DictationRouteRequestStore::adopt(const std::optional<DictationRouteRequest>& request) {
    ++m_revision;
    m_current = request;
    m_loaded = true;
}

QCoro::Task<std::optional<DictationRouteRequest>> DictationRouteRequestStore::restore() {
    if (m_loaded) {
        // A copy: the task's promise moves from a non-const lvalue it is handed.
        std::optional<DictationRouteRequest> current = m_current;
        co_return current;
    }
    if (!m_restoring) {
        m_restoring = SharedTask<std::optional<DictationRouteRequest>>::start(restoreFromStorage());
    }
    // A copy of the handle, because another waiting caller may resume first and reset m_restoring.
    const auto shared = *m_restoring;
    std::optional<DictationRouteRequest> result = co_await shared.result();
    // The first caller to resume drops the finished task. The identity check keeps a later one
    // from dropping a different task started since.
    if (m_restoring && m_restoring->isSameAs(shared)) {
        m_restoring.reset();
    }
    co_return result;
}

QCoro::Task<std::optional<DictationRouteRequest>> DictationRouteRequestStore::restoreFromStorage() {
    // Taken before the wait, to be compared with the revision after it.
    const int revision = m_revision;
    // The store outlives every caller (it is process-wide), so no guard is kept here.
    std::optional<QString> text;
    try {
        text = co_await storage().read();
    } catch (...) {
        text.reset();
    }
    std::optional<DictationRouteRequest> restored;
    // Blank, unparsable or rejected text ends as none, and that result is still marked as loaded
    // below.
    if (text && !jsIsBlank(*text)) {
        const Json decoded = jsonParse(text->toStdString());
        if (!decoded.is_discarded()) {
            restored = DictationRouteRequest::fromJson(decoded);
        }
    }
    // If remember() ran during the read, the revision went from 0 to 1, say, and the text just
    // read is stale. It is then ignored, and the caller gets the newer m_current.
    if (!m_loaded && m_revision == revision) {
        m_current = restored;
        m_loaded = true;
    }
    std::optional<DictationRouteRequest> current = m_current;
    co_return current;
}

void DictationRouteRequestStore::retain(const DictationRouteRequest& request) {
    // Counted even when the request is already current, so each retain() needs its own release().
    // The early return below leaves the revision alone.
    ++m_holders;
    if (m_loaded && m_current == request) {
        return;
    }
    adopt(request);
}

QCoro::Task<> DictationRouteRequestStore::release(DictationRouteRequest request) {
    if (m_holders > 0) {
        --m_holders;
    }
    // One turn, so that a page replacing this one can retain its request first.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    // Checked after the wait: if the old page takes the count from 1 to 0 and its successor back
    // to 1, nothing is cleared. Passing the request makes clear() also do nothing when a different
    // one has become current.
    if (m_holders == 0 && !m_loginPending) {
        // Named: this compiler destroys temporaries of a co_await operand twice.
        QCoro::Task<> cleared = clear(request);
        co_await std::move(cleared);
    }
}

QCoro::Task<> DictationRouteRequestStore::remember(DictationRouteRequest request) {
    adopt(request);
    // Turned into text now, so the queued write stores this request even if the current one
    // changes before its turn.
    const QString text = QString::fromStdString(jsonDump(request.toJson()));
    auto* self = this;
    QCoro::Task<> written = m_writes.enqueue([self, text]() -> QCoro::Task<> {
        QCoro::Task<> write = self->storage().write(text);
        co_await std::move(write);
    });
    co_await std::move(written);
}

QCoro::Task<> DictationRouteRequestStore::clear(std::optional<DictationRouteRequest> expected) {
    // A mismatch leaves everything as it was, including the login mark and the stored copy.
    if (expected && expected != m_current) {
        co_return;
    }
    // Raises the revision too, so a read still under way cannot bring the forgotten request back.
    adopt(std::nullopt);
    m_loginPending = false;
    auto* self = this;
    // Goes through the same queue as the writes, so an earlier remember() cannot store its text
    // after this removal.
    QCoro::Task<> removed =
        m_writes.enqueue([self]() -> QCoro::Task<> { co_await self->storage().clear(); });
    co_await std::move(removed);
}

std::optional<QString> DictationRouteRequestStore::consumePendingLoginLocation() {
    if (!m_loginPending) {
        return std::nullopt;
    }
    // Reset before returning, so a second call gives none until markLoginPending() is called
    // again.
    m_loginPending = false;
    return QStringLiteral("/dictation");
}

}  // namespace corvanta
