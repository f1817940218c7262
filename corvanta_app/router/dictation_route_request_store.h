#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "router/dictation_route_request.h"
#include "services/utils/serial_queue.h"
#include "services/utils/shared_task.h"

namespace corvanta {

class PreferenceStore;

// Where the active request is kept between runs of the route. Every operation swallows its
// errors: a failed read gives none, a failed write leaves memory authoritative.
class DictationRouteRequestStorage {
public:
    virtual ~DictationRouteRequestStorage() = default;
    virtual QCoro::Task<std::optional<QString>> read() = 0;
    virtual QCoro::Task<> write(QString text) = 0;
    virtual QCoro::Task<> clear() = 0;
};

// The preference "corvanta_active_dictation_route_v1" of a preference store (the app's one when
// none is given). The browser-database copy the other platforms try first keeps nothing here.
class PreferenceDictationRouteRequestStorage final : public DictationRouteRequestStorage {
public:
    static constexpr const char* kPreferenceKey = "corvanta_active_dictation_route_v1";

    explicit PreferenceDictationRouteRequestStorage(PreferenceStore* preferences = nullptr);

    QCoro::Task<std::optional<QString>> read() override;
    QCoro::Task<> write(QString text) override;
    QCoro::Task<> clear() override;

private:
    PreferenceStore& preferences() const;
    PreferenceStore* m_preferences;
};

// The process's active dictation request: in memory, with its stored copy for a "/dictation"
// reached without one (after a login), and the pending-login mark the router keeps between
// "/dictation", "/login" and "/loading". Stored writes and removals run one at a time in call
// order; a slow first read loses against any newer change.
class DictationRouteRequestStore {
public:
    explicit DictationRouteRequestStore(std::shared_ptr<DictationRouteRequestStorage> storage = {});

    static DictationRouteRequestStore& instance();

    // The current request; the storage is read at most once per store.
    QCoro::Task<std::optional<DictationRouteRequest>> restore();
    // One more route page holds `request`; it becomes current without a write.
    void retain(const DictationRouteRequest& request);
    // One holder less; after one event-loop turn, clears when nobody holds it and no login
    // is pending, and only if `request` is still the current one.
    QCoro::Task<> release(DictationRouteRequest request);
    QCoro::Task<> remember(DictationRouteRequest request);
    // Without `expected`, or when it is the current request: forget it, clear the login mark
    // and queue the removal of the stored copy.
    QCoro::Task<> clear(std::optional<DictationRouteRequest> expected = std::nullopt);

    bool isLoginPending() const { return m_loginPending; }
    void markLoginPending() { m_loginPending = true; }
    // "/dictation" once when a login was pending; the mark is gone afterwards.
    std::optional<QString> consumePendingLoginLocation();

    const std::optional<DictationRouteRequest>& current() const { return m_current; }
    bool isLoaded() const { return m_loaded; }
    int holderCount() const { return m_holders; }
    int revision() const { return m_revision; }
    // Completes when every write and removal queued so far has run.
    QCoro::Task<> whenWritesIdle() { return m_writes.whenIdle(); }

private:
    QCoro::Task<std::optional<DictationRouteRequest>> restoreFromStorage();
    void adopt(const std::optional<DictationRouteRequest>& request);
    DictationRouteRequestStorage& storage();

    std::shared_ptr<DictationRouteRequestStorage> m_storage;
    std::optional<DictationRouteRequest> m_current;
    bool m_loaded = false;
    std::optional<SharedTask<std::optional<DictationRouteRequest>>> m_restoring;
    SerialQueue m_writes;
    int m_revision = 0;
    int m_holders = 0;
    bool m_loginPending = false;
};

}  // namespace corvanta
