/*
 * Checks how the unlock service gives a silent clip to two players and, on the first mouse press,
 * plays it at volume zero to unlock audio. The fixture sends real Qt mouse events to a plain
 * QObject and reads the outcome from the flags in the shared audio state and from the players'
 * recorded calls. Unlocking waits on timers, so a test has to run the fake clock forward before it
 * can see the result. The last test leaves the fixture aside and copies the bundled clip into a
 * temporary cache folder.
 */
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/playback/web_audio_unlock_service.h"
#include "services/storage/app_directories.h"

#include "dictation_playback_fixture.h"
#include "fake_timers.h"
#include "recording_audio_player.h"
#include "task_outcome.h"

#include <QCoreApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using std::chrono::milliseconds;
using testing::RecordingAudioPlayer;

// Handed out in place of the cached clip, and also used to build the expected call lists.
const QUrl kSilent(QStringLiteral("file:///cache/silent_1000.mp3"));

class WebAudioUnlockTest : public ::testing::Test {
public:
    void SetUp() override {
        state = testing::dictationStateWithRecordingPlayer(&main);
        // The cast is unchecked: it relies on the state helper having put a RecordingAudioPlayer
        // in this slot too.
        second = static_cast<RecordingAudioPlayer*>(state->audioState->unlockPlayer);
        WebAudioUnlockServiceInputs in;
        in.state = state.get();
        in.silentClip = [] { return kSilent; };
        in.timers = fake.timers();
        unlock = std::make_unique<WebAudioUnlockService>(std::move(in));
    }

    // A press (or another pointer event) on some object of the application.
    void send(QEvent::Type type) {
        // Qt reports the buttons still held after the event, so a release carries none.
        QMouseEvent event(type, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        // sendEvent delivers before it returns and does not take ownership, so the event can live
        // on the stack.
        QCoreApplication::sendEvent(&target, &event);
    }

    // Fake time runs on in 200 ms steps (the unlock plays) until `done` holds.
    bool runUntil(const std::function<bool()>& done) {
        // The event loop runs between the polls, so waiting coroutines can move on after each step
        // of fake time. The 2000 ms bound is real time.
        return QTest::qWaitFor(
            [&] {
                fake.advance(200);
                return done();
            },
            2000);
    }

    testing::FakeTimers fake;
    std::unique_ptr<DictationState> state;
    RecordingAudioPlayer* main = nullptr;
    RecordingAudioPlayer* second = nullptr;
    // Destroyed before the state and the timers it uses, as it is declared after them.
    std::unique_ptr<WebAudioUnlockService> unlock;
    QObject target;
};

// The source already in the second player must survive, so that player gets no call to change it.
// The return value tells whether this call began the work, and the work itself is awaited
// separately.
TEST_F(WebAudioUnlockTest, theSilentClipGoesIntoPlayersWithoutASourceOnce) {
    // GIVEN a second player that already holds a source
    second->givenSource(QUrl(QStringLiteral("https://audio.example/music.mp3")), std::nullopt);
    EXPECT_TRUE(unlock->initializeAudioControls());
    ASSERT_TRUE(test::awaitOutcome(unlock->whenAudioControlsInitialized()).value);
    EXPECT_EQ(main->calls, (QStringList{"setUriSource " + kSilent.toString(), "pause"}));
    EXPECT_EQ(second->sourceChanges(), 0);
    // A second start does nothing.
    EXPECT_FALSE(unlock->initializeAudioControls());
    EXPECT_EQ(main->sourceChanges(), 1);
}

TEST_F(WebAudioUnlockTest, aFailingPlayerDoesNotKeepTheOtherFromItsClip) {
    main->failure = QStringLiteral("no decoder");
    unlock->initializeAudioControls();
    ASSERT_TRUE(test::awaitOutcome(unlock->whenAudioControlsInitialized()).value);
    EXPECT_EQ(second->calls, (QStringList{"setUriSource " + kSilent.toString(), "pause"}));
}

// The order of calls matters: volume drops to 0 before play and returns to 1 after the pause and
// seek, so nothing can be heard.
TEST_F(WebAudioUnlockTest, theFirstPressPlaysSilenceAtVolumeZeroAndUnlocks) {
    unlock->installAudioGestureListener();
    ASSERT_TRUE(state->audioState->gestureListenerInstalled);
    // WHEN the learner releases, moves and only then presses
    send(QEvent::MouseButtonRelease);
    send(QEvent::MouseMove);
    EXPECT_EQ(main->plays, 0);
    send(QEvent::MouseButtonPress);
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->plays == 1; }, 2000));
    // Read while the clip is still playing, before the volume is put back.
    EXPECT_DOUBLE_EQ(main->volume, 0.0);
    ASSERT_TRUE(runUntil([&] { return state->audioState->audioUnlocked; }));
    // THEN the main player played the clip silently and was put back
    EXPECT_EQ(main->calls, (QStringList{"setUriSource " + kSilent.toString(), "pause",
                                        "volume 0", "play", "pause", "seek", "volume 1"}));
    EXPECT_FALSE(state->audioState->gestureListenerInstalled);
    // AND a later press does nothing
    send(QEvent::MouseButtonPress);
    // Lets queued work from the late press run, so that a wrongly started second play would show
    // in the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(main->plays, 1);
}

// After a failure the volume is back at 1 and the listener stays in place, so the next press can
// start over.
TEST_F(WebAudioUnlockTest, aFailedUnlockStaysLockedAndTheNextPressTriesAgain) {
    main->playFailure = QStringLiteral("blocked");
    unlock->installAudioGestureListener();
    send(QEvent::MouseButtonPress);
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->plays == 1; }, 2000));
    // Waits for the attempt to end, since the unlocked flag will not be set by a failing play.
    ASSERT_TRUE(runUntil([&] { return !state->audioState->audioUnlockInFlight; }));
    EXPECT_TRUE(main->calls.endsWith("volume 1"));
    EXPECT_FALSE(state->audioState->audioUnlocked);
    EXPECT_TRUE(state->audioState->gestureListenerInstalled);
    // WHEN the player works again and the learner presses once more
    main->playFailure.clear();
    send(QEvent::MouseButtonPress);
    ASSERT_TRUE(runUntil([&] { return state->audioState->audioUnlocked; }));
    // The failed attempt was counted as well, so one retry makes two.
    EXPECT_EQ(main->plays, 2);
}

TEST_F(WebAudioUnlockTest, callersShareOneUnlockInFlight) {
    auto first = unlock->activateAudioControlsFromGesture();
    // This local task hides the fixture's player of the same name.
    auto second = unlock->activateAudioControlsFromGesture();
    auto waiting = unlock->waitForActivationIfPending();
    // The clock is run first because the shared unlock needs its timers; after that the three
    // tasks can complete.
    ASSERT_TRUE(runUntil([&] { return state->audioState->audioUnlocked; }));
    ASSERT_TRUE(test::awaitOutcome(std::move(first)).value);
    ASSERT_TRUE(test::awaitOutcome(std::move(second)).value);
    ASSERT_TRUE(test::awaitOutcome(std::move(waiting)).value);
    EXPECT_EQ(main->plays, 1);
    EXPECT_TRUE(state->audioState->audioUnlocked);
}

// Sound that really played serves as the unlock, so no silent play is needed and a later press
// finds no listener.
TEST_F(WebAudioUnlockTest, aRealPlaybackUnlocksAndRemovesTheListener) {
    unlock->installAudioGestureListener();
    unlock->markActivatedAfterPlayback();
    EXPECT_TRUE(state->audioState->audioUnlocked);
    EXPECT_FALSE(state->audioState->gestureListenerInstalled);
    send(QEvent::MouseButtonPress);
    QCoreApplication::processEvents();
    EXPECT_EQ(main->plays, 0);
    // Never installed again in this session.
    unlock->installAudioGestureListener();
    EXPECT_FALSE(state->audioState->gestureListenerInstalled);
}

TEST(WebAudioUnlockClip, theBundledClipIsCopiedToTheCacheFolderOnce) {
    QTemporaryDir root;
    // Sends the cache folder into a temporary directory, so the copy does not land in the user's
    // own data.
    AppDirectories::setRootOverride(root.path());
    // A failed copy turns into an empty URL, which is not a local file and so stops the test at
    // the next check.
    const QUrl clip =
        test::awaitOutcome(WebAudioUnlockService::cachedSilentClip()).value.value_or(QUrl());
    ASSERT_TRUE(clip.isLocalFile());
    EXPECT_TRUE(clip.toLocalFile().startsWith(AppDirectories::cache()));
    QFile copy(clip.toLocalFile());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    QFile bundled(QStringLiteral(":/assets/dictation_audio/silent_1000.mp3"));
    ASSERT_TRUE(bundled.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), bundled.readAll());
    EXPECT_EQ(test::awaitOutcome(WebAudioUnlockService::cachedSilentClip()).value, clip);
    AppDirectories::setRootOverride(std::nullopt);
}

}  // namespace
}  // namespace corvanta
