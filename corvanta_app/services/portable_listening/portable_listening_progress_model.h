#pragma once

#include "pages/dictation/main_controller/state/portable_listening_playback_parameters.h"

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

namespace corvanta {

// A listen-only section as one media track: each word's wall time (its audio at the speed, once
// per repetition, plus the waits) summed in order. Words count as 1 s of audio until their
// duration is recorded; the first recorded duration of a word wins.
class PortableListeningProgressModel {
public:
    using Duration = std::chrono::microseconds;
    static constexpr int kPublishEvery = 20;

    void reset(int wordCount,
               std::optional<PortableListeningPlaybackParameters> parameters = std::nullopt);
    bool updateParameters(const PortableListeningPlaybackParameters& parameters);
    // True when the total should be published again: every 20 new durations, and once all are
    // known.
    bool recordWordDuration(int index, std::optional<Duration> duration);
    Duration totalDuration() const { return m_prefix.back(); }
    Duration cumulativePosition(bool audioReady, int index, Duration position,
                                bool inInterval = false, Duration intervalElapsed = Duration(0),
                                int repetition = 1) const;
    const PortableListeningPlaybackParameters& parameters() const { return m_parameters; }
    int wordCount() const { return static_cast<int>(m_durations.size()); }
    // The inverse of cumulativePosition for a seek: the word a track position falls in and the
    // position in that word's audio (the waits between repetitions map to its start or end).
    std::pair<int, Duration> locate(Duration cumulative) const;

private:
    Duration durationFor(int index) const;
    void rebuildPrefixDurations();

    std::vector<std::optional<Duration>> m_durations;
    std::vector<Duration> m_prefix{Duration(0)};
    int m_recordedCount = 0;
    int m_publishedCount = 0;
    PortableListeningPlaybackParameters m_parameters;
};

}  // namespace corvanta
