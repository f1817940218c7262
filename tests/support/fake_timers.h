#pragma once

#include <QDateTime>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "kit_timer.h"

namespace corvanta::testing {

// Timers and a time of day that move only when the test advances them: advance() fires due
// timers in order, each at its own time.
class FakeTimers {
public:
    tessera::KitTimerFactory factory() {
        return [this] { return std::make_unique<Timer>(this); };
    }
    tessera::KitTimerFactory timers() { return factory(); }
    std::function<QDateTime()> clock() {
        return [this] { return m_origin.addMSecs(m_now); };
    }

    void advance(qint64 ms) {
        const qint64 target = m_now + ms;
        while (true) {
            Timer* next = nullptr;
            for (Timer* timer : m_timers) {
                if (timer->active && timer->due <= target && (!next || timer->due < next->due)) {
                    next = timer;
                }
            }
            if (!next) {
                break;
            }
            m_now = next->due;
            if (next->repeating) {
                next->due += next->interval;
            } else {
                next->active = false;
            }
            auto fire = next->fire;
            fire();
        }
        m_now = target;
    }

    int activeCount() const {
        return static_cast<int>(
            std::count_if(m_timers.begin(), m_timers.end(), [](Timer* t) { return t->active; }));
    }
    int activeTimers(int intervalMs) const {
        return static_cast<int>(std::count_if(m_timers.begin(), m_timers.end(), [&](Timer* t) {
            return t->active && t->interval == intervalMs;
        }));
    }

private:
    struct Timer : tessera::KitTimer {
        explicit Timer(FakeTimers* owner) : owner(owner) { owner->m_timers.push_back(this); }
        ~Timer() override { std::erase(owner->m_timers, this); }
        void start(int ms, bool repeat, std::function<void()> callback) override {
            interval = ms;
            repeating = repeat;
            fire = std::move(callback);
            due = owner->m_now + ms;
            active = true;
        }
        void stop() override { active = false; }
        bool isActive() const override { return active; }

        FakeTimers* owner;
        int interval = 0;
        qint64 due = 0;
        bool repeating = false;
        bool active = false;
        std::function<void()> fire;
    };

    std::vector<Timer*> m_timers;
    qint64 m_now = 0;
    QDateTime m_origin = QDateTime(QDate(2026, 3, 1), QTime(8, 0));
};

}  // namespace corvanta::testing
