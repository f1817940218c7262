/*
 * Works out how long a word lasts on the wall clock of a listening track from its audio length,
 * speed, repetitions and pauses. The fields stay as given and the helper methods bound them on
 * reading, while equality and hash use the raw values.
 */
#pragma once

#include <QHashFunctions>

#include <chrono>
#include <cmath>
#include <cstdint>

namespace corvanta {

// What the media session of listen-only mode needs of the playback settings to lay a whole
// section out as one track. Times are microseconds.
struct PortableListeningPlaybackParameters {
    int repetitions = 1;
    std::chrono::microseconds repetitionInterval{0};
    double speed = 1.0;
    bool trailingInterval = true;

    bool operator==(const PortableListeningPlaybackParameters&) const = default;

    std::chrono::microseconds safeRepetitionInterval() const {
        return repetitionInterval.count() < 0 ? std::chrono::microseconds(0) : repetitionInterval;
    }
    int intervalCount() const {
        return (repetitions >= 1 ? repetitions - 1 : 0) + (trailingInterval ? 1 : 0);
    }
    // NaN fails the comparison and infinity fails isfinite, so the divisor used by
    // audioWallDuration is positive and finite.
    double safeSpeed() const { return speed > 0 && std::isfinite(speed) ? speed : 1.0; }
    std::chrono::microseconds audioWallDuration(std::chrono::microseconds audio) const {
        const auto wall = static_cast<std::int64_t>(std::llround(audio.count() / safeSpeed()));
        return std::chrono::microseconds(wall < 0 ? 0 : wall);
    }
    // With 2,000,000 µs of audio, speed 2.0, 3 repetitions, a 500,000 µs interval and the trailing
    // one kept: 3 × 1,000,000 + 3 × 500,000 = 4,500,000 µs.
    std::chrono::microseconds wordWallDuration(std::chrono::microseconds audio) const {
        return audioWallDuration(audio) * (repetitions < 1 ? 1 : repetitions) +
               safeRepetitionInterval() * intervalCount();
    }
};

inline size_t qHash(const PortableListeningPlaybackParameters& p, size_t seed = 0) {
    return qHashMulti(seed, p.repetitions, qint64(p.repetitionInterval.count()), p.speed,
                      p.trailingInterval);
}

}  // namespace corvanta
