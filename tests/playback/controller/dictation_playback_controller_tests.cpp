/*
 * Runs the dictation playback controller against recording fakes and checks what it does to the
 * shared state, the players and the media session. The fixture fills the controller's inputs with
 * callbacks that write into its own fields; a test changes the state directly, calls the
 * controller and then reads those fields. Time has two sources: fake timers that move only when a
 * test advances them, and the real event loop, which runs while a test waits for a task or a
 * condition. Tasks that must overlap are started first and awaited later.
 */
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "l10n/uii18n.h"
#include "pages/dictation/playback/dictation_playback_controller.h"

#include "dictation_playback_fixture.h"
#include "fake_timers.h"
#include "recording_audio_player.h"
#include "task_outcome.h"

#include "services/audio/dictation_audio_preloader.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace corvanta {
namespace {

using std::chrono::milliseconds;

// The tests rely on the text and picture of these words: index 1 is "word1" with
// "images/word1.webp".
WordData wordAt(int i) {
    return testing::dictationWordAt(i);
}

// Records what the controller tells the media session; no handler unless a test attaches one.
class RecordingMediaSession final : public PortableListeningAudioService {
public:
    bool hasActiveHandler() const override { return handler; }
    void configureControls(PortableListeningControls) override { calls << "configureControls"; }
    // A missing word is written as "-", so index 5 of a two-word list reads "index 5 -".
    void publishCurrentWordIndex(int index, const std::optional<WordData>& word) override {
        calls << QStringLiteral("index %1 %2").arg(index).arg(word ? word->word : "-");
    }
    void publishCurrentArtwork(int, const QString&) override { calls << "artwork"; }
    // Keeps just the latest parameters and adds nothing to calls, so a refresh does not disturb an
    // exact comparison of that list.
    void updatePlaybackParameters(const PortableListeningPlaybackParameters& p) override {
        parameters = p;
    }
    // The call is recorded before the failure, so a failed attempt still counts. Because this is a
    // coroutine, the exception is held in the task and reaches the caller when the task is
    // awaited.
    QCoro::Task<> deactivate() override {
        calls << "deactivate";
        if (failDeactivate) {
            throw std::runtime_error("media session gone");
        }
        co_return;
    }

    bool handler = false;
    bool failDeactivate = false;
    QStringList calls;
    std::optional<PortableListeningPlaybackParameters> parameters;
};

class ControllerTest : public ::testing::Test {
public:
    void SetUp() override {
        state = testing::dictationStateWithRecordingPlayer(&player);
        state->setWordList({wordAt(0), wordAt(1)});
        DictationPlaybackControllerInputs in;
        in.state = state.get();
        in.mounted = [] { return true; };
        // Applies the change at once, so a test can check the state right after the call without
        // running the event loop.
        in.applyPageChange = [](std::function<void()> change) { change(); };
        in.portableListening = [this] { return &media; };
        in.showError = [this](const QString& message, milliseconds visibleFor) {
            errors << message;
            errorVisibleFor = visibleFor;
        };
        in.showInfo = [this](const QString& message) { infos << message; };
        in.endFirstLoad = [this](const QString& error) { firstLoadEnded = error; };
        in.timers = fake.timers();
        // Loads through setUriSource directly, so the load shows up in the player's recorded
        // calls. The source is taken by value because a coroutine keeps its own copy of such a
        // parameter across the co_await; a reference could dangle.
        in.loadPlayer = [](AudioPlayer* player, QString source)
            -> QCoro::Task<ReliableAudioLoadResult> {
            auto setting = player->setUriSource(QUrl(source));
            const auto duration = co_await std::move(setting);
            co_return ReliableAudioLoadResult{duration, false};
        };
        // The controller owns the player it receives. The test keeps a QPointer, which turns null
        // when the player is deleted, so looking at it later is still defined.
        in.createTransientPlayer = [this]() -> std::unique_ptr<AudioPlayer> {
            auto made = std::make_unique<testing::RecordingAudioPlayer>();
            transientPlayers.append(made.get());
            return made;
        };
        in.silentClip = [] { return QUrl(QStringLiteral("file:///silent_1000.mp3")); };
        in.resolveArtwork = [this](QString imageSrc) -> QCoro::Task<std::optional<QString>> {
            artworkAsked << imageSrc;
            co_return QStringLiteral("file:///artwork/") + imageSrc;
        };
        // The gesture unlock has its own tests; here the audio counts as unlocked.
        state->audioState->audioUnlocked = true;
        // The inputs are moved in here, so every callback must be set above this line.
        controller = std::make_unique<DictationPlaybackController>(std::move(in));
        // Every word has a preloaded source, so one-off plays need no resolver.
        auto preloader = std::make_unique<DictationAudioPreloader>();
        for (const WordData& word : state->wordList()) {
            preloader->replacePlayableSource(word, QStringLiteral("https://audio.example/") +
                                                       word.word + QStringLiteral(".mp3"));
        }
        state->audioState->dictationAudioPreloader = std::move(preloader);
    }
    // Null both before the first transient player is made and after the latest one is deleted, so
    // callers test the result before using it.
    testing::RecordingAudioPlayer* lastTransient() const {
        return transientPlayers.isEmpty() ? nullptr : transientPlayers.constLast().data();
    }
    // Disposes while the whole fixture is alive. The callbacks capture this, and the fields
    // declared below the controller are destroyed before it.
    void TearDown() override { controller->dispose(); }

    testing::FakeTimers fake;
    std::unique_ptr<DictationState> state;
    testing::RecordingAudioPlayer* player = nullptr;
    RecordingMediaSession media;
    std::unique_ptr<DictationPlaybackController> controller;
    QStringList errors;
    QStringList infos;
    milliseconds errorVisibleFor{0};
    // Empty until endFirstLoad is called, which keeps "never called" apart from a call with an
    // empty message.
    std::optional<QString> firstLoadEnded;
    QList<QPointer<testing::RecordingAudioPlayer>> transientPlayers;
    QStringList artworkAsked;
};

TEST_F(ControllerTest, togglePlayOnAnEmptySectionDoesNothing) {
    state->setWordList({});
    ASSERT_TRUE(test::awaitOutcome(controller->togglePlayTask(true)).value);
    EXPECT_TRUE(state->isPracticeFlowPaused());
    EXPECT_TRUE(infos.isEmpty());
    EXPECT_TRUE(media.calls.isEmpty());
}

TEST_F(ControllerTest, recitationWithoutListenOnlyOnlyUnpauses) {
    // GIVEN recitation mode outside listen-only
    state->modeState->recitationModeEnabled = true;
    // WHEN play is pressed
    ASSERT_TRUE(test::awaitOutcome(controller->togglePlayTask(true)).value);
    // THEN the flow runs but nothing plays
    EXPECT_FALSE(state->isPracticeFlowPaused());
    EXPECT_EQ(player->plays, 0);
    // Recitation is handled before the media session is touched, unlike the plain mode in the next
    // test, where pressing play reaches deactivate.
    EXPECT_EQ(media.calls.count("deactivate"), 0);
    EXPECT_EQ(infos.size(), 1);
}

TEST_F(ControllerTest, everyTogglePlayFailureReadsAsTheMediaPermissionText) {
    // GIVEN a media session that fails when playback leaves listen-only mode
    media.failDeactivate = true;
    // WHEN play is pressed
    ASSERT_TRUE(test::awaitOutcome(controller->togglePlayTask(false)).value);
    // THEN the one text shows for 3 s
    ASSERT_EQ(errors.size(), 1);
    // The learner sees the general text; the exception's own "media session gone" is not shown.
    EXPECT_EQ(errors[0], UiI18n::tr(QStringLiteral("audio.cannot.played.mediaPermission")));
    EXPECT_EQ(errorVisibleFor, milliseconds(3000));
}

TEST_F(ControllerTest, aPauseBetweenTokenAndTimelinePreventsPlayback) {
    state->setIsPracticeFlowPaused(false);
    controller->pausePracticeFlow();
    EXPECT_TRUE(state->isPracticeFlowPaused());
    EXPECT_FALSE(state->isPlaying());
    ASSERT_TRUE(test::awaitOutcome(controller->stopForCompletion(false)).value);
    EXPECT_EQ(player->plays, 0);
}

TEST_F(ControllerTest, twoQuickStopsCancelTwiceButRunOneStopSequence) {
    const int before = controller->practiceFlowToken();
    const quint64 generation = controller->timeline().generation();
    // Both stops start before either is awaited. Awaiting the first one here would let it finish,
    // and the second would then run a stop sequence of its own.
    auto first = controller->stopForCompletion(true);
    auto second = controller->stopForCompletion(true);
    ASSERT_TRUE(test::awaitOutcome(std::move(first)).value);
    ASSERT_TRUE(test::awaitOutcome(std::move(second)).value);
    // Each call cancels, and the one stop sequence cancels once more before it pauses.
    EXPECT_EQ(controller->practiceFlowToken(), before + 3);
    EXPECT_EQ(controller->timeline().generation(), generation + 3);
    // The second call joins the running sequence, so the player is paused once although three
    // cancellations were counted: one for each call and one inside the sequence.
    EXPECT_EQ(player->calls.count("pause"), 1);
}

TEST_F(ControllerTest, cancelPendingWorkDuringTheFirstLoadEndsIt) {
    // This flag is what makes the cancellation count as the end of a first load, which is reported
    // through endFirstLoad with the cancelled text.
    state->isLoading = true;
    state->sectionState.loadingProgress = 0.4;
    const int generation = state->sectionState.preloadGeneration;
    controller->cancelPendingWork();
    EXPECT_EQ(firstLoadEnded, UiI18n::tr(QStringLiteral("current.charging.been.cancelled")));
    EXPECT_FALSE(state->sectionState.loadingProgress);
    EXPECT_EQ(state->sectionState.preloadGeneration, generation + 1);
}

TEST_F(ControllerTest, theMediaSessionHearsOnlyInListenOnlyModeAndNoArtworkWithoutAHandler) {
    controller->publishPortableListeningWordIndex(0);
    EXPECT_TRUE(media.calls.isEmpty());

    state->modeState->listenOnlyMode = true;
    controller->publishPortableListeningWordIndex(1);
    // Index 5 lies outside the two-word list. It is still published, but without a word.
    controller->publishPortableListeningWordIndex(5);
    EXPECT_EQ(media.calls, QStringList({"index 1 word1", "index 5 -"}));
    EXPECT_TRUE(artworkAsked.isEmpty());

    state->audioRepeatCount = 2;
    state->practiceRepeatCount = 0;
    // A negative interval is raised to zero: -4 seconds arrives as 0 microseconds, while the
    // repeat count 2 and the speed 1.5 pass unchanged.
    state->audioRepeatIntervalSeconds = -4;
    state->playbackSpeed = 1.5;
    controller->refreshPortableListeningPlaybackParameters();
    ASSERT_TRUE(media.parameters);
    EXPECT_EQ(*media.parameters,
              (PortableListeningPlaybackParameters{2, std::chrono::microseconds(0), 1.5, true}));
}

TEST_F(ControllerTest, anActiveHandlerGetsTheArtworkOfTheWordStillCurrent) {
    // GIVEN listen-only mode with an active media-session handler
    state->modeState->listenOnlyMode = true;
    media.handler = true;
    // WHEN word 1 becomes current and is published, and then word 0 while its artwork resolves
    state->currentIndex = 1;
    controller->publishPortableListeningWordIndex(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return media.calls.contains("artwork"); }, 2000));
    // currentIndex is still 1 here, so the picture of word 0 is resolved but no longer matches the
    // current word and is held back.
    controller->publishPortableListeningWordIndex(0);
    // Gives a late artwork call the chance to arrive; without this the count below could pass too
    // early.
    QCoreApplication::processEvents();
    // THEN both pictures were asked for, and only the current word's artwork was published
    EXPECT_EQ(artworkAsked, (QStringList{"images/word1.webp", "images/word0.webp"}));
    EXPECT_EQ(media.calls.count("artwork"), 1);
}

TEST_F(ControllerTest, aOneOffPlayRunsOnTheTransientPlayerAndUnpausesTheFlow) {
    // WHEN the learner taps word 1 while the flow is paused
    auto playing = controller->playPracticeAudioTask(false, std::nullopt, wordAt(1));
    // The task is kept, not awaited, because it stays open while the clip sounds. The condition
    // checks the pointer first, since the player may not exist yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lastTransient() && lastTransient()->plays == 1; }, 2000));
    // THEN its preloaded source plays on a fresh player, not on the main one
    EXPECT_FALSE(state->isPracticeFlowPaused());
    EXPECT_EQ(lastTransient()->sourceChanges(), 1);
    EXPECT_TRUE(lastTransient()->calls.contains("setUriSource https://audio.example/word1.mp3"));
    EXPECT_EQ(player->plays, 0);
    EXPECT_TRUE(controller->transientAudio().isPlaying());
    // WHEN the toggle is pressed while it sounds
    const int token = controller->practiceFlowToken();
    // No word is passed: with a clip sounding, the toggle only has to stop it. That stop is also
    // what lets the first task finish.
    ASSERT_TRUE(test::awaitOutcome(controller->playPracticeAudioTask(true, std::nullopt, {})).value);
    // THEN it is stopped instead of a second play
    ASSERT_TRUE(test::awaitOutcome(std::move(playing)).value);
    EXPECT_FALSE(controller->transientAudio().isPlaying());
    EXPECT_GT(controller->practiceFlowToken(), token);
    // Still one transient player, so the second press did not start a play of its own.
    EXPECT_EQ(transientPlayers.size(), 1);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ControllerTest, resumingWhileLockedUnlocksTheAudioFirst) {
    // GIVEN audio not yet unlocked
    state->audioState->audioUnlocked = false;
    // WHEN play is pressed
    auto resuming = controller->togglePlayTask(false);
    // THEN the main player plays the silent clip at volume 0 before the word
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->plays == 1; }, 2000));
    EXPECT_DOUBLE_EQ(player->volume, 0.0);
    // The flow stays paused during the silent clip; it may resume only after the unlock.
    EXPECT_TRUE(state->isPracticeFlowPaused());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The unlock waits on the fake timers, so each poll moves them on by 200, while
            // qWaitFor runs the real events in between. Without the advance the condition would
            // time out.
            fake.advance(200);
            return state->audioState->audioUnlocked;
        },
        2000));
    EXPECT_TRUE(player->calls.contains("setUriSource file:///silent_1000.mp3"));
    // The unlock has to restore the volume, or the word after it would play silently on the same
    // player.
    EXPECT_DOUBLE_EQ(player->volume, 1.0);
    // Pausing first lets the resumed task end without the word having to play through on fake
    // time.
    controller->pausePracticeFlow();
    ASSERT_TRUE(test::awaitOutcome(std::move(resuming)).value);
}

TEST_F(ControllerTest, controlsAreConfiguredOnlyForAnActiveHandler) {
    controller->configurePortableListeningNavigation([] {}, [] {}, [](int, qint64) {});
    EXPECT_EQ(media.calls.count("configureControls"), 0);
    // The same call is made twice and only this flag differs, so the count going from 0 to 1
    // depends on the handler alone.
    media.handler = true;
    controller->configurePortableListeningNavigation([] {}, [] {}, [](int, qint64) {});
    EXPECT_EQ(media.calls.count("configureControls"), 1);
}

TEST_F(ControllerTest, thePlayerStateKeepsIsPlayingInStep) {
    // The fixture does not bind the player, so without this call the state would not follow it.
    // The checks below run without the event loop, so the update has to be immediate.
    controller->bindAudioPlayerState();
    player->givenSource(QUrl("file:///a.mp3"), milliseconds(1000), true);
    EXPECT_TRUE(state->isPlaying());
    player->finishPlayback();
    EXPECT_FALSE(state->isPlaying());
}

}  // namespace
}  // namespace corvanta
