#pragma once

#include <QDateTime>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "services/utils/timers.h"

namespace corvanta::testing {

// One fake timer's state; kept past the timer's lifetime so tests can look back at it.
struct FakeTimerRecord {
    int intervalMs = 0;
    bool repeating = false;
    bool active = false;
    int starts = 0;
    qint64 due = 0;
    std::function<void()> onFire;

    // Fires now, whatever the fake time: a test stepping a timer by hand.
    void fire() {
        if (!active) {
            return;
        }
        if (repeating) {
            due += intervalMs;
        } else {
            active = false;
        }
        // Copied: firing may restart the timer with a new callback.
        const std::function<void()> callback = onFire;
        callback();
    }
};

// Timers and a time of day that move only when the test says so: advance() fires due timers in
// order, each at its own time; fire() and the records step them by hand. The factory serves the
// application's Timer and, through factory<tessera::KitTimer>(), the kit's own timer interface.
class FakeTimers {
public:
    template <typename Interface = Timer>
    std::function<std::unique_ptr<Interface>()> factory() {
        return [core = m_core] { return std::make_unique<FakeTimer<Interface>>(core); };
    }
    TimerFactory timers() { return factory(); }
    Clock clock() {
        return [core = m_core] { return core->origin.addMSecs(core->now); };
    }
    // The fake time as a monotonic reading; it moves with advance() only.
    MonotonicClock monotonic() {
        return [core = m_core] { return core->now; };
    }

    void advance(qint64 ms) {
        const qint64 target = m_core->now + ms;
        while (true) {
            FakeTimerRecord* next = nullptr;
            for (const auto& record : m_core->records) {
                if (record->active && record->due <= target && (!next || record->due < next->due)) {
                    next = record.get();
                }
            }
            if (!next) {
                break;
            }
            m_core->now = next->due;
            next->fire();
        }
        m_core->now = target;
    }

    // Fires the newest active timer (of that interval, when given) without moving time; false
    // when there is none.
    bool fire(std::optional<int> intervalMs = std::nullopt) {
        for (auto it = records().rbegin(); it != records().rend(); ++it) {
            if ((*it)->active && (!intervalMs || (*it)->intervalMs == *intervalMs)) {
                const auto record = *it;
                record->fire();
                return true;
            }
        }
        return false;
    }

    int activeCount() const {
        return static_cast<int>(std::count_if(records().begin(), records().end(),
                                              [](const auto& r) { return r->active; }));
    }
    int activeTimers(int intervalMs) const {
        return static_cast<int>(std::count_if(records().begin(), records().end(), [&](const auto& r) {
            return r->active && r->intervalMs == intervalMs;
        }));
    }

    // Every timer made, in creation order, and the newest one.
    const std::vector<std::shared_ptr<FakeTimerRecord>>& records() const { return m_core->records; }
    FakeTimerRecord& latest() { return *m_core->records.back(); }
    // The interval of every start, in order, over all timers.
    const std::vector<int>& startedIntervals() const { return m_core->startedIntervals; }

private:
    // Shared with the timers, which may outlive this object inside a global factory.
    struct Core {
        std::vector<std::shared_ptr<FakeTimerRecord>> records;
        std::vector<int> startedIntervals;
        qint64 now = 0;
        QDateTime origin = QDateTime(QDate(2026, 3, 1), QTime(8, 0));
    };

    template <typename Interface>
    class FakeTimer final : public Interface {
    public:
        explicit FakeTimer(std::shared_ptr<Core> core)
            : m_core(std::move(core)), m_record(std::make_shared<FakeTimerRecord>()) {
            m_core->records.push_back(m_record);
        }
        ~FakeTimer() override { m_record->active = false; }
        void start(int ms, bool repeat, std::function<void()> callback) override {
            m_record->intervalMs = ms;
            m_record->repeating = repeat;
            m_record->onFire = std::move(callback);
            m_record->due = m_core->now + ms;
            m_record->active = true;
            ++m_record->starts;
            m_core->startedIntervals.push_back(ms);
        }
        void stop() override { m_record->active = false; }
        bool isActive() const override { return m_record->active; }

    private:
        std::shared_ptr<Core> m_core;
        std::shared_ptr<FakeTimerRecord> m_record;
    };

    std::shared_ptr<Core> m_core = std::make_shared<Core>();
};

}  // namespace corvanta::testing
