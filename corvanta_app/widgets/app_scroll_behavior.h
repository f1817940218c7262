#pragma once

#include <QPointF>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

// Least-squares fling velocity over the last 20 pointer samples (a quadratic fit over at most
// the last 100 ms, stopping at a pause of more than 40 ms), whose time stamps never go
// backwards: a sample earlier than the last accepted one is taken at that time.
class MonotonicVelocityTracker {
public:
    enum class DeviceKind { mouse, touch, stylus, trackpad };
    using Time = std::chrono::microseconds;

    static constexpr int kHistorySize = 20;
    static constexpr Time kHorizon = std::chrono::milliseconds(100);
    static constexpr Time kAssumeStopped = std::chrono::milliseconds(40);

    explicit MonotonicVelocityTracker(DeviceKind kind = DeviceKind::touch) : m_kind(kind) {}

    DeviceKind kind() const { return m_kind; }
    void addPosition(Time time, QPointF position);
    // Pixels per second; zero when fewer than three samples lie close enough together.
    QPointF velocity() const;
    std::optional<Time> lastAcceptedTime() const { return m_lastAccepted; }

private:
    struct Sample {
        Time time{};
        QPointF position;
    };

    DeviceKind m_kind;
    std::optional<Time> m_lastAccepted;
    std::array<std::optional<Sample>, kHistorySize> m_samples;
    int m_index = 0;
};

// The application's scroll behaviour: a new monotonic tracker for each pointer gesture. Qt
// Quick's own Flickable and ListView estimate their fling velocity internally and cannot be
// handed a tracker; the shell's own drag gestures (the branch swipe) use this one.
class AppScrollBehavior {
public:
    using Tracker = MonotonicVelocityTracker;
    static std::unique_ptr<Tracker> velocityTrackerFor(Tracker::DeviceKind kind) {
        return std::make_unique<Tracker>(kind);
    }
};

}  // namespace corvanta
