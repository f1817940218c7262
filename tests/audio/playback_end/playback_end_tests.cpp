#include "services/audio/audio_playback_completion.h"

#include "eventually.h"
#include "fake_timers.h"
#include "recording_audio_player.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace corvanta {
namespace {

using std::chrono::milliseconds;
using testing::FakeTimers;
using testing::RecordingAudioPlayer;

// Runs one wait and records when it has ended.
struct RunningWait {
    std::shared_ptr<bool> ended = std::make_shared<bool>(false);
    QCoro::Task<> task;
};

// A loaded clip that is playing: an idle player counts as ended at once.
RunningWait startWait(RecordingAudioPlayer* player, PlaybackEndWait wait) {
    player->givenSource(QUrl(QStringLiteral("file:///clip.mp3")), milliseconds(1000), true);
    RunningWait running;
    running.task = [](AudioPlayer* p, PlaybackEndWait w, std::shared_ptr<bool> ended)
        -> QCoro::Task<> {
        auto waiting = awaitPlaybackEnd(p, std::move(w));
        co_await std::move(waiting);
        *ended = true;
    }(player, std::move(wait), running.ended);
    return running;
}

TEST(PlaybackEnd, aFinishedPlayEndsOnlyItsOwnWaitAndLeavesTheSharedCancelClosed) {
    FakeTimers timers;
    RecordingAudioPlayer first;
    RecordingAudioPlayer second;
    CompletionLatch cancel;
    RunningWait a = startWait(&first, {milliseconds(5000), timers.timers(), cancel, {}});
    RunningWait b = startWait(&second, {milliseconds(5000), timers.timers(), cancel, {}});

    first.finishPlayback();
    EXPECT_EVENTUALLY(*a.ended, 1000);
    QCoreApplication::processEvents();
    EXPECT_FALSE(*b.ended);
    EXPECT_FALSE(cancel.isOpen());

    cancel.open();
    EXPECT_EVENTUALLY(*b.ended, 1000);
}

TEST(PlaybackEnd, theLimitAnErrorOrASupersededPlayEndTheWait) {
    FakeTimers timers;
    RecordingAudioPlayer byLimit;
    RunningWait limited = startWait(&byLimit, {milliseconds(4000), timers.timers(), {}, {}});
    timers.advance(3999);
    QCoreApplication::processEvents();
    EXPECT_FALSE(*limited.ended);
    timers.advance(1);
    EXPECT_EVENTUALLY(*limited.ended, 1000);

    RecordingAudioPlayer failing;
    RunningWait failed = startWait(&failing, {milliseconds(4000), timers.timers(), {}, {}});
    failing.reportError(QStringLiteral("decoder gone"));
    EXPECT_EVENTUALLY(*failed.ended, 1000);

    RecordingAudioPlayer replaced;
    bool wanted = true;
    RunningWait superseded = startWait(
        &replaced, {milliseconds(4000), timers.timers(), {}, [&wanted] { return wanted; }});
    wanted = false;
    replaced.pause();  // any state change asks again
    EXPECT_EVENTUALLY(*superseded.ended, 1000);
}

TEST(PlaybackEnd, aPlayUntilTheEndIgnoresIdleBeforeThePlayBeganAndEndsOnIdleAfter) {
    // GIVEN a player that still reports idle (no media yet) when its play starts
    FakeTimers timers;
    RecordingAudioPlayer player;
    QCoro::Task<> clearing = player.clearSources();
    auto ended = std::make_shared<bool>(false);
    QCoro::Task<> playing = [](AudioPlayer* p, PlaybackEndWait w,
                               std::shared_ptr<bool> done) -> QCoro::Task<> {
        co_await playUntilEnd(p, std::move(w));
        *done = true;
    }(&player, {milliseconds(5000), timers.timers(), {}, {}}, ended);
    // WHEN it plays THEN the idle states before its media is ready do not end the wait
    QCoreApplication::processEvents();
    EXPECT_EQ(player.plays, 1);
    EXPECT_FALSE(*ended);
    player.finishLoading();
    QCoreApplication::processEvents();
    EXPECT_FALSE(*ended);
    // AND idle after it has played ends it.
    QCoro::Task<> stopping = player.clearSources();
    EXPECT_EVENTUALLY(*ended, 1000);
}

}  // namespace
}  // namespace corvanta
