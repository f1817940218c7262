/*
 * Converts between a place in one word's audio and a place on the timeline of the whole section.
 * The prefix table has one entry more than there are words: m_prefix[i] is the wall-clock start of
 * word i, and the last entry is the total. reset and updateParameters rebuild the table,
 * recordWordDuration shifts its tail, and cumulativePosition and locate read it in opposite
 * directions.
 */
#include "portable_listening_progress_model.h"

#include <algorithm>
#include <cmath>

namespace corvanta {

namespace {
constexpr std::chrono::microseconds kUnknownAudio = std::chrono::seconds(1);
}

void PortableListeningProgressModel::reset(
    int wordCount, std::optional<PortableListeningPlaybackParameters> parameters) {
    if (parameters) {
        m_parameters = *parameters;
    }
    // Must come before the rebuild, which takes the table's length from m_durations; a negative
    // count becomes zero words.
    m_durations.assign(static_cast<size_t>(std::max(0, wordCount)), std::nullopt);
    rebuildPrefixDurations();
    m_recordedCount = 0;
    m_publishedCount = 0;
}

bool PortableListeningProgressModel::updateParameters(
    const PortableListeningPlaybackParameters& parameters) {
    if (parameters == m_parameters) {
        return false;
    }
    m_parameters = parameters;
    // Recorded durations survive a parameter change; only their wall times are worked out again.
    rebuildPrefixDurations();
    return true;
}

PortableListeningProgressModel::Duration PortableListeningProgressModel::durationFor(
    int index) const {
    return m_durations[static_cast<size_t>(index)].value_or(kUnknownAudio);
}

void PortableListeningProgressModel::rebuildPrefixDurations() {
    m_prefix.assign(m_durations.size() + 1, Duration(0));
    for (size_t i = 0; i < m_durations.size(); ++i) {
        m_prefix[i + 1] =
            m_prefix[i] + m_parameters.wordWallDuration(m_durations[i].value_or(kUnknownAudio));
    }
}

bool PortableListeningProgressModel::recordWordDuration(int index,
                                                        std::optional<Duration> duration) {
    const int n = static_cast<int>(m_durations.size());
    if (index < 0 || index >= n || !duration || duration->count() <= 0 ||
        m_durations[static_cast<size_t>(index)]) {
        return false;
    }
    // The table already counts this word at the placeholder length, so only the difference is
    // added, and only to the entries after it; the word's own start does not move.
    const Duration change =
        m_parameters.wordWallDuration(*duration) - m_parameters.wordWallDuration(kUnknownAudio);
    m_durations[static_cast<size_t>(index)] = *duration;
    for (size_t j = static_cast<size_t>(index) + 1; j < m_prefix.size(); ++j) {
        m_prefix[j] += change;
    }
    ++m_recordedCount;
    // With 45 words this returns true at the 20th, 40th and 45th recorded duration.
    if (m_recordedCount - m_publishedCount >= kPublishEvery || m_recordedCount == n) {
        m_publishedCount = m_recordedCount;
        return true;
    }
    return false;
}

PortableListeningProgressModel::Duration PortableListeningProgressModel::cumulativePosition(
    bool audioReady, int index, Duration position, bool inInterval, Duration intervalElapsed,
    int repetition) const {
    const int n = static_cast<int>(m_durations.size());
    if (n == 0) {
        return Duration(0);
    }
    const int i = std::clamp(index, 0, n - 1);
    const Duration d = durationFor(i);
    const Duration w = m_parameters.audioWallDuration(d);
    const int r = std::clamp(repetition, 1, std::max(1, m_parameters.repetitions));
    const Duration g = m_parameters.safeRepetitionInterval();
    // With w = 1 s and g = 0.5 s, repetition 3 begins 3 s after the word's start.
    const Duration base = m_prefix[static_cast<size_t>(i)] + (w + g) * (r - 1);
    if (inInterval) {
        return base + w + std::clamp(intervalElapsed, Duration(0), g);
    }
    // The position is limited in audio time first and then divided by the speed to become wall
    // time.
    const Duration p = std::clamp(audioReady ? position : Duration(0), Duration(0), d);
    return base + Duration(std::llround(p.count() / m_parameters.safeSpeed()));
}

std::pair<int, PortableListeningProgressModel::Duration> PortableListeningProgressModel::locate(
    Duration cumulative) const {
    const int n = static_cast<int>(m_durations.size());
    if (n == 0) {
        return {0, Duration(0)};
    }
    const Duration target = std::clamp(cumulative, Duration(0), m_prefix.back());
    // The last word whose start is not after the target.
    const auto after = std::upper_bound(m_prefix.begin(), m_prefix.end() - 1, target);
    // With m_prefix at 0, 3 and 5 s, a target of 3 s gives word 1, and so does 5 s: the total is
    // left out of the search, so the end of the track stays in the last word.
    const int i = std::clamp(static_cast<int>(after - m_prefix.begin()) - 1, 0, n - 1);
    const Duration d = durationFor(i);
    const Duration w = m_parameters.audioWallDuration(d);
    const Duration step = w + m_parameters.safeRepetitionInterval();
    Duration offset = target - m_prefix[static_cast<size_t>(i)];
    if (step.count() > 0) {
        const int reps = std::max(1, m_parameters.repetitions);
        // Capped at the last repetition, so a target in the wait after it leaves an offset above
        // w, which the clamp below turns into the end of the audio.
        const auto r = std::min<std::int64_t>(offset.count() / step.count(), reps - 1);
        offset -= step * r;
    }
    const Duration wall = std::clamp(offset, Duration(0), w);
    return {i, std::clamp(Duration(std::llround(wall.count() * m_parameters.safeSpeed())),
                          Duration(0), d)};
}

}  // namespace corvanta
