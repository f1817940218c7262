#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "kit_timer.h"

namespace corvanta::testing {

// Records every start and stop; a test fires it by hand in place of the clock.
struct FakeKitTimerRecord {
    int intervalMs = 0;
    bool repeating = false;
    bool active = false;
    int starts = 0;
    std::function<void()> onFire;

    void fire() {
        if (!active)
            return;
        if (!repeating)
            active = false;
        // Copied: firing may restart the timer with a new callback.
        const std::function<void()> callback = onFire;
        callback();
    }
};

class FakeKitTimer final : public tessera::KitTimer {
public:
    explicit FakeKitTimer(std::shared_ptr<FakeKitTimerRecord> record)
        : m_record(std::move(record)) {}
    ~FakeKitTimer() override { m_record->active = false; }
    void start(int intervalMs, bool repeating, std::function<void()> onFire) override {
        m_record->intervalMs = intervalMs;
        m_record->repeating = repeating;
        m_record->active = true;
        m_record->onFire = std::move(onFire);
        ++m_record->starts;
    }
    void stop() override { m_record->active = false; }
    bool isActive() const override { return m_record->active; }

private:
    std::shared_ptr<FakeKitTimerRecord> m_record;
};

// Hands out fake timers and keeps their records, in creation order, past the timers' lifetime.
struct FakeKitTimers {
    std::vector<std::shared_ptr<FakeKitTimerRecord>> records;

    tessera::KitTimerFactory factory() {
        return [this] {
            auto record = std::make_shared<FakeKitTimerRecord>();
            records.push_back(record);
            return std::make_unique<FakeKitTimer>(record);
        };
    }

    // The newest timer, for code that keeps reusing a single one.
    FakeKitTimerRecord& latest() { return *records.back(); }
};

}  // namespace corvanta::testing
