/*
 * Lets a test decide when timers fire and when frames end, so nothing waits for real time. Code
 * under test gets its timers from the factory, and advance then fires them in order of due time.
 * Frame callbacks queue up until drawFrame runs them. Timers register with the clock that made
 * them, so that clock must outlive them.
 */
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app_processing_frame_scheduler.h"
#include "kit_timer.h"

namespace corvanta::testing {

// Timers fired by advancing a fake clock.
class FakeTimers {
public:
    tessera::KitTimerFactory factory() {
        return [this] { return std::make_unique<Timer>(this); };
    }

    // The next timer is searched for anew each round, because a callback may start, stop or
    // destroy timers. With a repeating 100 and a single 250, advancing by 300 fires at 100, 200,
    // 250 and 300.
    void advance(int ms) {
        const int target = m_now + ms;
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
            // The timer's state is settled before its callback runs, so a stop or restart made
            // inside the callback stays in force.
            if (next->repeating) {
                next->due += next->interval;
            } else {
                next->active = false;
            }
            // A copy is called, since the callback may restart or destroy the timer that holds the
            // original.
            auto fire = next->fire;
            fire();
        }
        m_now = target;
    }

    int activeCount() const {
        int count = 0;
        for (const Timer* timer : m_timers) {
            count += timer->active ? 1 : 0;
        }
        return count;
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
        int due = 0;
        bool repeating = false;
        bool active = false;
        std::function<void()> fire;
    };

    std::vector<Timer*> m_timers;
    int m_now = 0;
};

// Frames drawn on request of the test.
class FakeFrames : public AppFrameScheduler {
public:
    bool inFrame = false;
    bool available = true;

    bool isInFramePhase() const override { return inFrame; }
    bool addPostFrameCallback(std::function<void()> callback) override {
        if (!available) {
            return false;
        }
        m_pending.push_back(std::move(callback));
        return true;
    }
    void drawFrame() {
        inFrame = false;
        // The queue is emptied first, so a callback that asks for another frame waits for the next
        // drawFrame.
        auto pending = std::move(m_pending);
        m_pending.clear();
        for (auto& callback : pending) {
            callback();
        }
    }
    int pendingCount() const { return static_cast<int>(m_pending.size()); }

private:
    std::vector<std::function<void()>> m_pending;
};

}  // namespace corvanta::testing
