/*
 * Checks the one-shot word player through a fixture whose callbacks count or record what the
 * player asks for, on a clock that moves when a test advances it. A separate table checks the
 * time-limit calculation alone. In the fixture tests a play is started as a coroutine, the event
 * loop runs until the newest player has counted a play, and then the clip is ended, timed out or
 * stopped before the task is awaited. The callbacks read the fixture's fields when they run, so a
 * test shapes sources, lengths and failures by setting fields before it calls playAudio.
 */
#include "l10n/uii18n.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/playback/dictation_playback_rules.h"
#include "pages/dictation/playback/transient_audio_player.h"
#include "services/audio/audio_playback_completion.h"
#include "services/audio/dictation_audio_preloader.h"

#include "dictation_playback_fixture.h"
#include "fake_timers.h"
#include "recording_audio_player.h"
#include "task_outcome.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using std::chrono::milliseconds;
using testing::RecordingAudioPlayer;

// One row of the limit table. The speed is the one asked for, before clamping, and an empty
// duration means the clip's length is unknown.
struct LimitCase {
    std::optional<qint64> durationMs;
    qint64 startMs;
    double speed;
    qint64 expectedMs;
};

class TransientCompletionLimit : public ::testing::TestWithParam<LimitCase> {};

// The limit is the remaining clip divided by the clamped speed, rounded up, plus 3000 ms. From
// 2000 in a 6000 ms clip at speed 1 that is 4000 + 3000 = 7000.
TEST_P(TransientCompletionLimit, isTheRestOfTheClipAtTheClampedSpeedPlusThreeSeconds) {
    const LimitCase& c = GetParam();
    // The optional is rebuilt around milliseconds so that an unknown length stays distinct from a
    // length of zero.
    const std::optional<milliseconds> duration =
        c.durationMs ? std::optional<milliseconds>(*c.durationMs) : std::nullopt;
    EXPECT_EQ(playbackCompletionLimit(duration, milliseconds(c.startMs), c.speed),
              milliseconds(c.expectedMs));
}

// A start at 6000 of 6000 leaves nothing to play, so the full length is used: 6000 / 2 + 3000 =
// 6000. The clamped rows give 8000 / 4 + 3000 = 5000 and 1000 / 0.25 + 3000 = 7000, and 1001 / 3
// rounds up to 334. Without a duration the limit is a flat 30000 ms, with nothing added.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransientCompletionLimit,
    ::testing::Values(LimitCase{6000, 0, 1.0, 9000},
                      LimitCase{6000, 2000, 1.0, 7000},
                      // A token start at the very end counts the whole clip.
                      LimitCase{6000, 6000, 2.0, 6000},
                      LimitCase{8000, 0, 8.0, 5000},    // 8 counts as 4
                      LimitCase{1000, 0, 0.1, 7000},    // 0.1 counts as 0.25
                      LimitCase{1001, 0, 3.0, 3334},    // whole milliseconds, rounded up
                      LimitCase{std::nullopt, 0, 1.0, 30000}));

class TransientAudioTest : public ::testing::Test {
public:
    void SetUp() override {
        state = testing::dictationStateWithRecordingPlayer(&mainPlayer);
        state->setWordList({testing::dictationWordAt(0), testing::dictationWordAt(1)});
        // A speed other than 1 lets a test see that the page's setting reaches the new player.
        state->playbackSpeed = 1.5;
        TransientAudioPlayerInputs in;
        in.state = state.get();
        // The word is taken by value, so the coroutine holds its own copy. Whatever resolvedSource
        // holds is passed on, including no value or a blank string, which the failure test relies
        // on.
        in.ensureWordAudioSource = [this](WordData word) -> QCoro::Task<std::optional<QString>> {
            resolved << word.word;
            co_return std::optional<QString>(resolvedSource);
        };
        in.reloadWordAudioSourceFromOnline =
            [this](WordData word) -> QCoro::Task<std::optional<QString>> {
            reloaded << word.word;
            co_return QStringLiteral("https://audio.example/online.mp3");
        };
        in.stopMainPlayback = [this] { ++mainStops; };
        in.mounted = [] { return true; };
        in.reportError = [this](const QString& message, milliseconds visibleFor) {
            errors << message;
            errorVisibleFor = visibleFor;
        };
        in.showInfo = [this](const QString& message) { infos << message; };
        in.markUnlocked = [this] { ++unlocks; };
        in.loadPlayer = [this](AudioPlayer* player, QString source)
            -> QCoro::Task<ReliableAudioLoadResult> {
            // The address is noted before the refusal check, so loads lists failed attempts as
            // well as successful ones.
            loads << source;
            if (refusedSources.contains(source)) {
                // Thrown inside a coroutine, the exception is kept in the task and reaches the
                // caller when it awaits the load.
                throw AudioLocalSourcePermissionException(source, QStringLiteral("denied"));
            }
            auto setting = player->setUriSource(QUrl(source));
            const auto duration = co_await std::move(setting);
            co_return ReliableAudioLoadResult{duration, false};
        };
        // Length and failure are copied into the player as it is created, so changing clipDuration
        // or loadFailure later does not affect a player already made. Ownership goes to the
        // caller, and the fixture keeps a guarded pointer.
        in.createPlayer = [this]() -> std::unique_ptr<AudioPlayer> {
            auto player = std::make_unique<RecordingAudioPlayer>();
            player->reportedDuration = clipDuration;
            player->failure = loadFailure;
            made.append(player.get());
            return player;
        };
        // Time limits run on the fake clock, so a play cannot time out unless the test advances
        // it.
        in.timers = fake.timers();
        transient = std::make_unique<TransientAudioPlayer>(std::move(in));
    }

    // Gives null before the first player exists and again once the newest one has been deleted, so
    // waits must test the result before using it.
    RecordingAudioPlayer* lastMade() const {
        return made.isEmpty() ? nullptr : made.constLast().data();
    }

    testing::FakeTimers fake;
    std::unique_ptr<DictationState> state;
    RecordingAudioPlayer* mainPlayer = nullptr;
    // Declared after state and fake, so it is destroyed before the state and timers it was given.
    std::unique_ptr<TransientAudioPlayer> transient;
    // QPointer turns null when its object is deleted, which is how the tests see that a player was
    // disposed of.
    QList<QPointer<RecordingAudioPlayer>> made;
    std::optional<QString> resolvedSource = QStringLiteral("https://audio.example/word.mp3");
    // Addresses for which loading throws a permission error, as for a local file that cannot be
    // read.
    QStringList refusedSources;
    std::optional<milliseconds> clipDuration = milliseconds(4000);
    QString loadFailure;
    QStringList resolved;
    QStringList reloaded;
    QStringList loads;
    QStringList errors;
    QStringList infos;
    milliseconds errorVisibleFor{0};
    int mainStops = 0;
    int unlocks = 0;
};

TEST_F(TransientAudioTest, aPlayRunsOnAFreshPlayerAndDisposesItAtTheEnd) {
    // GIVEN the main word player sounding
    mainPlayer->givenSource(QUrl(QStringLiteral("https://audio.example/main.mp3")), milliseconds(2000),
                            true);
    // WHEN a word is played once
    TransientAudioRequest request;
    request.word = testing::dictationWordAt(1);
    // The task ends with the clip, so it is kept and awaited after finishPlayback. The wait below
    // runs the event loop meanwhile, letting the load go through.
    auto playing = transient->playAudio(request);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lastMade() && lastMade()->plays == 1; }, 2000));
    // THEN the main playback stopped first, and the word's own source plays at the page's speed
    EXPECT_EQ(mainStops, 1);
    EXPECT_FALSE(mainPlayer->playing());
    EXPECT_EQ(resolved, QStringList{QStringLiteral("word1")});
    EXPECT_EQ(loads, QStringList{*resolvedSource});
    EXPECT_DOUBLE_EQ(lastMade()->speed, 1.5);
    // Without a token there is no start position, so a seek here would be wrong.
    EXPECT_TRUE(lastMade()->seeks.empty());
    EXPECT_TRUE(transient->isPlaying());
    EXPECT_EQ(unlocks, 1);
    // WHEN the clip ends
    lastMade()->finishPlayback();
    ASSERT_TRUE(test::awaitOutcome(std::move(playing)).value);
    // THEN the player was stopped and goes, and the transient player is idle again
    EXPECT_FALSE(transient->isPlaying());
    EXPECT_TRUE(errors.isEmpty());
    // Deletion may come later than the end of the task, so the event loop is given time to carry
    // it out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return made.constLast().isNull(); }, 2000));
}

// A refused request is no error: its task completes normally after an info message, and neither a
// new player nor a source lookup comes of it.
TEST_F(TransientAudioTest, aSecondRequestWhilePlayingIsRefusedAndTheFirstGoesOn) {
    auto first = transient->playAudio({});
    ASSERT_TRUE(QTest::qWaitFor([&] { return lastMade() && lastMade()->plays == 1; }, 2000));
    // This task must finish while the first clip is still sounding, otherwise the second caller
    // would be held up by the first.
    ASSERT_TRUE(test::awaitOutcome(transient->playAudio({})).value);
    EXPECT_EQ(infos, QStringList{UiI18n::tr(QStringLiteral("common.please.wait.audioFinish"))});
    EXPECT_EQ(made.size(), 1);
    EXPECT_TRUE(transient->isPlaying());
    lastMade()->finishPlayback();
    ASSERT_TRUE(test::awaitOutcome(std::move(first)).value);
    // The word was the current one: no word was given and list mode is off.
    EXPECT_EQ(resolved, QStringList{QStringLiteral("word0")});
}

TEST_F(TransientAudioTest, aTokenStartsTwoSecondsBeforeItsPlaceAndBoundsTheWait) {
    // GIVEN a 10 s clip and a token half-way through
    clipDuration = milliseconds(10000);
    state->playbackSpeed = 2.0;
    LongSentenceToken token;
    token.text = QStringLiteral("middle");
    token.relativeStart = 0.5;
    TransientAudioRequest request;
    // Half of 10000 ms is 5000, and the two-second lead brings the start to 3000.
    request.token = token;
    auto playing = transient->playAudio(request);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lastMade() && lastMade()->plays == 1; }, 2000));
    // THEN it plays from 3 s, and without an end the wait gives up after (7 s ÷ 2) + 3 s
    ASSERT_EQ(lastMade()->seeks.size(), 1u);
    EXPECT_EQ(lastMade()->seeks.front(), milliseconds(3000));
    // From 3000 to 10000 at speed 2 takes 3500 ms, and the margin of 3000 makes the limit 6500.
    // One millisecond short of that the play must still be running.
    fake.advance(6499);
    EXPECT_TRUE(transient->isPlaying());
    fake.advance(1);
    // A time-out completes normally, with no message.
    ASSERT_TRUE(test::awaitOutcome(std::move(playing)).value);
    EXPECT_FALSE(transient->isPlaying());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(TransientAudioTest, anUnreadableLocalFilePlaysTheOnlineSourceAndRecordsIt) {
    // GIVEN a word whose preloaded local file can no longer be read
    auto preloader = std::make_unique<DictationAudioPreloader>();
    const WordData word = testing::dictationWordAt(0);
    const QString local = QStringLiteral("file:///cache/word0.mp3");
    // With a playable source on record, the player uses it without asking ensureWordAudioSource,
    // hence the empty resolved list below.
    preloader->replacePlayableSource(word, local);
    // The preloader is moved into the state on the next line, so a plain pointer is kept for
    // checking its entry afterwards.
    DictationAudioPreloader* loader = preloader.get();
    state->audioState->dictationAudioPreloader = std::move(preloader);
    refusedSources << local;
    // WHEN it is played once
    TransientAudioRequest request;
    request.word = word;
    auto playing = transient->playAudio(request);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lastMade() && lastMade()->plays == 1; }, 2000));
    // THEN the online source plays on the same player and becomes the word's playable source
    EXPECT_EQ(made.size(), 1);
    // The refused local file comes first, then the address from the online reload.
    EXPECT_EQ(loads, (QStringList{local, QStringLiteral("https://audio.example/online.mp3")}));
    EXPECT_TRUE(resolved.isEmpty());
    EXPECT_EQ(loader->playableSourceFor(word), QStringLiteral("https://audio.example/online.mp3"));
    lastMade()->finishPlayback();
    ASSERT_TRUE(test::awaitOutcome(std::move(playing)).value);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(TransientAudioTest, failuresAreReportedForOneSecond) {
    // A row either has the lookup yield no usable address or has the load itself fail.
    struct Case {
        std::optional<QString> source;
        QString loadFailure;
        // When set, the request brings its own address, so the row's missing lookup result does
        // not matter and the failure comes from the player.
        bool givenSource;
        QString expected;
    };
    const QString word = QStringLiteral("word0");
    const QList<Case> cases{
        {std::nullopt, {}, false, UiI18n::tr(QStringLiteral("current.word.playable.audio"))},
        {QStringLiteral(" "), {}, false, UiI18n::tr(QStringLiteral("current.word.playable.audio"))},
        {std::nullopt, QStringLiteral("decoder broke"), true,
         dictationAudioPlaybackFailureMessage(QStringLiteral("decoder broke"), word)},
    };
    for (const Case& c : cases) {
        errors.clear();
        resolvedSource = c.source;
        // Set before playAudio, since createPlayer copies it into the new player.
        loadFailure = c.loadFailure;
        TransientAudioRequest request;
        if (c.givenSource) {
            request.audioSrc = QStringLiteral("https://audio.example/given.mp3");
        }
        // A failed play still completes its task normally; the message is the sole sign of it. No
        // word is given, so the current one, word0, appears in the decoder message.
        ASSERT_TRUE(test::awaitOutcome(transient->playAudio(request)).value);
        EXPECT_EQ(errors, QStringList{c.expected}) << c.expected.toStdString();
        EXPECT_EQ(errorVisibleFor, milliseconds(1000));
        EXPECT_FALSE(transient->isPlaying());
        // The count stays at zero across the rows, because a play that never started must not
        // count as unlocking audio.
        EXPECT_EQ(unlocks, 0);
    }
}

TEST_F(TransientAudioTest, stopAudioEndsThePlayWithoutAMessage) {
    auto playing = transient->playAudio({});
    ASSERT_TRUE(QTest::qWaitFor([&] { return lastMade() && lastMade()->plays == 1; }, 2000));
    const quint64 generation = transient->generation();
    QPointer<RecordingAudioPlayer> player = lastMade();
    transient->stopAudio();
    EXPECT_FALSE(transient->isPlaying());
    // A stop raises the generation by exactly one, and both this and isPlaying change before the
    // stopped task has been awaited.
    EXPECT_EQ(transient->generation(), generation + 1);
    ASSERT_TRUE(test::awaitOutcome(std::move(playing)).value);
    EXPECT_TRUE(errors.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.isNull(); }, 2000));
    // AND a new play is accepted at once
    auto again = transient->playAudio({});
    // The size is tested first: until the second player exists, lastMade() is null for the deleted
    // first one, and the && keeps it from being dereferenced.
    ASSERT_TRUE(QTest::qWaitFor([&] { return made.size() == 2 && lastMade()->plays == 1; }, 2000));
    EXPECT_TRUE(infos.isEmpty());
    // The clip would not end by itself here, so it is stopped to let its task finish before the
    // fixture goes.
    transient->stopAudio();
    ASSERT_TRUE(test::awaitOutcome(std::move(again)).value);
}

}  // namespace
}  // namespace corvanta
