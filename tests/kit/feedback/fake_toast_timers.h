/*
 * Holds scheduled callbacks in a map keyed by handle and runs them only when a test moves the
 * clock or ends a frame, so timeouts need no real waiting. Positive delays wait for advance(), the
 * rest for frame(), and neither call fires the other's.
 */
#pragma once

#include <functional>
#include <map>
#include <utility>

#include "toast_timers.h"

// Timers on a fake clock: advance() fires what falls due, in order; frame() ends a frame.
class FakeToastTimers : public tessera::ToastTimers {
public:
    Handle start(std::chrono::milliseconds delay, std::function<void()> fire) override {
        const Handle handle = m_next++;
        // A delay of 0 gets -1 in place of a due time, so no advance() can reach it.
        m_pending[handle] = {delay.count() > 0 ? m_now + delay.count() : -1, std::move(fire)};
        return handle;
    }
    void cancel(Handle handle) override { m_pending.erase(handle); }

    void advance(long long ms) {
        const long long end = m_now + ms;
        for (;;) {
            auto due = m_pending.end();
            for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
                // The strict < leaves ties to the lowest handle, which was started first.
                if (it->second.at >= 0 && it->second.at <= end &&
                    (due == m_pending.end() || it->second.at < due->second.at)) {
                    due = it;
                }
            }
            if (due == m_pending.end()) {
                break;
            }
            m_now = due->second.at;
            auto fire = std::move(due->second.fire);
            // Erased before firing, because the callback may itself start or cancel timers; the
            // search then begins afresh.
            m_pending.erase(due);
            fire();
        }
        m_now = end;
    }

    void frame() {
        std::map<Handle, Pending> afterFrame;
        for (auto it = m_pending.begin(); it != m_pending.end();) {
            if (it->second.at < 0) {
                afterFrame.insert(*it);
                it = m_pending.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& [handle, pending] : afterFrame) {
            pending.fire();
        }
    }

    size_t pendingCount() const { return m_pending.size(); }

private:
    struct Pending {
        long long at;
        std::function<void()> fire;
    };
    std::map<Handle, Pending> m_pending;
    long long m_now = 0;
    Handle m_next = 1;
};
