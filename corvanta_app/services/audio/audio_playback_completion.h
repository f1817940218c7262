#pragma once

#include "services/utils/completion_latch.h"
#include "services/utils/timers.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

namespace corvanta {

class AudioPlayer;

inline constexpr std::chrono::milliseconds kPlaybackCompletionSlack{3000};
inline constexpr std::chrono::milliseconds kPlaybackUnknownDuration{30000};

// How long the end of a one-off play is awaited: the rest of the clip from `start` at the speed
// (0.25..4), plus 3 s; 30 s when the player gave no duration.
std::chrono::milliseconds playbackCompletionLimit(
    std::optional<std::chrono::milliseconds> duration,
    std::chrono::milliseconds start = std::chrono::milliseconds(0), double speed = 1.0);

struct PlaybackEndWait {
    std::chrono::milliseconds limit = kPlaybackUnknownDuration;
    TimerFactory timers;
    // Opened by the caller to end the wait at once (a stop, a page going away).
    CompletionLatch cancel;
    // Asked on every state change; false ends the wait (the play was superseded).
    std::function<bool()> stillWanted;
    // Idle ends the wait only once the player has reported playing something: a player still
    // idle when its play starts (no media yet) does not end it.
    bool idleOnlyAfterPlaying = false;
};

// Completes when the player reports completed or idle, reports an error, the wait is cancelled
// or the limit passes. Start it before `play()`: a Qt player's play lasts until it stops.
QCoro::Task<> awaitPlaybackEnd(AudioPlayer* player, PlaybackEndWait wait);

// A loaded clip played once to its end, as a list's word is: the wait starts beside the play,
// and idle counts only after playback began. Fails as the play fails.
QCoro::Task<> playUntilEnd(AudioPlayer* player, PlaybackEndWait wait);

}  // namespace corvanta
