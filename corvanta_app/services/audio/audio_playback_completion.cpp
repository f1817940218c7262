/*
 * Waits for a clip to end, with a time limit in case the player never reports it. The player's
 * state, its errors, the caller's cancel latch and a timer all open one local latch, and whichever
 * comes first ends the wait. playUntilEnd sets up that wait before it starts playback, so early
 * state changes are not missed.
 */
#include "audio_playback_completion.h"

#include "audio_player.h"

#include <QObject>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <memory>

namespace corvanta {

using std::chrono::milliseconds;

milliseconds playbackCompletionLimit(std::optional<milliseconds> duration, milliseconds start,
                                     double speed) {
    if (!duration || duration->count() <= 0) {
        return kPlaybackUnknownDuration;
    }
    const double rate = std::isfinite(speed) ? std::clamp(speed, 0.25, 4.0) : 1.0;
    // A start at or past the end counts as the whole clip. For 10,000 ms from 4,000 at speed 1.5,
    // the limit is 6,000 / 1.5 + 3,000 = 7,000 ms.
    const milliseconds remaining = start < *duration ? *duration - start : *duration;
    return milliseconds(static_cast<qint64>(std::ceil(remaining.count() / rate))) +
           kPlaybackCompletionSlack;
}

QCoro::Task<> awaitPlaybackEnd(AudioPlayer* player, PlaybackEndWait wait) {
    if (!player) {
        co_return;
    }
    // A latch of this wait's own: the caller's cancel latch may serve other waits too.
    CompletionLatch done;
    wait.cancel.whenOpen([done]() mutable { done.open(); });
    // Lives in the coroutine frame, so the error connection below ends with the wait.
    QObject context;
    const TimerFactory timers = wait.timers ? wait.timers : qtTimerFactory();
    std::unique_ptr<Timer> timer = timers();
    timer->start(static_cast<int>(wait.limit.count()), false, [done]() mutable { done.open(); });
    auto played = std::make_shared<bool>(false);
    player->subscribe(&context, [stillWanted = wait.stillWanted, played,
                                 idleOnlyAfterPlaying = wait.idleOnlyAfterPlaying,
                                 done](const AudioPlayerState& state) mutable {
        *played = *played ||
                  (state.playing && state.processingState != AudioProcessingState::idle);
        // With idleOnlyAfterPlaying set, an idle report before any playing one is ignored.
        const bool idle = state.processingState == AudioProcessingState::idle &&
                          (!idleOnlyAfterPlaying || *played);
        if ((stillWanted && !stillWanted()) ||
            state.processingState == AudioProcessingState::completed || idle) {
            done.open();
        }
    });
    QObject::connect(player, &AudioPlayer::errorOccurred, &context,
                     [done](const QString&) mutable { done.open(); });
    auto waiting = done.wait();
    co_await std::move(waiting);
    timer->stop();
}

QCoro::Task<> playUntilEnd(AudioPlayer* player, PlaybackEndWait wait) {
    if (!player) {
        co_return;
    }
    // Without this, the idle state of a player that has not begun would end the wait at once.
    wait.idleOnlyAfterPlaying = true;
    // Awaited beside the play: a Qt player's play lasts until it stops.
    QCoro::Task<> waiting = awaitPlaybackEnd(player, std::move(wait));
    co_await player->play();
    co_await std::move(waiting);
}

}  // namespace corvanta
