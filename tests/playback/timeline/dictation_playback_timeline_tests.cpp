/*
 * Runs the timeline that turns one play request into loads, plays, pauses, translation read-out
 * and an optional move to the next word. The fixture replaces player, loader and clock: play()
 * starts a request as a coroutine, and runToEnd() turns the event loop and moves the fake clock
 * until the request ends, returning the fake time used. Tests compare that time and the counters
 * filled by the callbacks, such as loads, completions and advances. The last two tests check the
 * rules for the playing state and for recognising the same word, without a timeline.
 */
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/playback/dictation_playback_rules.h"
#include "pages/dictation/playback/dictation_playback_timeline.h"

#include "dictation_playback_fixture.h"
#include "fake_timers.h"
#include "recording_audio_player.h"

#include <QCoreApplication>
#include <QSet>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using std::chrono::milliseconds;

WordData wordAt(int i) {
    return testing::dictationWordAt(i);
}

// Derives the address from the word's text, so a test can recognise a word in loads or make its
// load fail through failingSources.
QString sourceOf(const WordData& word) {
    return QStringLiteral("file:///audio/") + word.word + QStringLiteral(".mp3");
}

// The timeline over the recording player, a recording loader and the fake clock. Each play of
// the player ends at once unless a test says otherwise.
class TimelineTest : public ::testing::Test {
public:
    void SetUp() override {
        // Also fills player with a pointer to the recording player of this state, so it has to run
        // before player is first used.
        state = testing::dictationStateWithRecordingPlayer(&player);
        player->endsOnPlay = true;
        state->setWordList({wordAt(0), wordAt(1), wordAt(2)});
        state->currentIndex = 0;
        // No pause between repetitions, so repeats cost no fake time unless a test sets an
        // interval.
        state->audioRepeatIntervalSeconds = 0;

        DictationPlaybackTimelineInputs in;
        in.state = state.get();
        in.translationAudioEnabled = [this] { return translationOn; };
        in.mounted = [this] { return mounted; };
        // Runs the change at once and counts it, so a test can prove that a dropped request
        // changed nothing on the page.
        in.applyPageChange = [this](std::function<void()> change) {
            ++pageChanges;
            change();
        };
        in.reportPlaybackError = [this](const QString& message, milliseconds visibleFor) {
            errors << message;
            errorVisibleFor = visibleFor;
        };
        // Supplies a source without any waiting, so ensureWordAudioSource can stay unset in this
        // fixture.
        in.preloadedSourceFor = [](const WordData& word) -> std::optional<QString> {
            return sourceOf(word);
        };
        in.translationSources = [this](const WordData&) { return translationSources; };
        in.translationCloudSource = [this](const WordData&,
                                           const QString&) -> std::optional<QString> {
            return cloudSource;
        };
        in.loadPlayer = [this](AudioPlayer* target, QString source) {
            return load(this, target, std::move(source));
        };
        in.timers = fake.timers();
        timeline = std::make_unique<DictationPlaybackTimeline>(std::move(in));
        QObject::connect(timeline.get(), &DictationPlaybackTimeline::autoAdvanceRequested,
                         [this](int index) { advances.push_back(index); });
    }

    // Static, with self as a parameter: the coroutine frame then holds its own copies and needs
    // nothing from the lambda that called it.
    static QCoro::Task<ReliableAudioLoadResult> load(TimelineTest* self, AudioPlayer* target,
                                                     QString source) {
        // Recorded before the failure check, so loads also counts the attempts that throw.
        self->loads << source;
        if (self->failingSources.contains(source)) {
            throw AudioLoadStateError(QStringLiteral("cannot open ") + source);
        }
        auto setting = target->setUriSource(QUrl(source));
        co_await std::move(setting);
        // The reported length comes from loadDuration and not from a file, which lets a test give
        // a length or none.
        co_return ReliableAudioLoadResult{self->loadDuration, false};
    }

    // Starts a request; `done` turns true when playAudio completes.
    void play(bool autoAdvance, bool singlePlay = false) {
        done = false;
        // The lambda object dies when play() returns, while its coroutine may still be waiting. It
        // therefore captures nothing and takes its values as parameters, which are copied into the
        // coroutine frame.
        auto runner = [](TimelineTest* self, bool autoAdvance, bool singlePlay) -> QCoro::Task<> {
            auto playing = self->timeline->playAudio(
                autoAdvance, {}, std::nullopt, [self] { ++self->completions; }, {}, singlePlay);
            co_await std::move(playing);
            self->done = true;
        };
        // The coroutine starts at this call, and QCoro lets it go on after its Task is destroyed.
        // The done flag is then the sign that it has ended.
        auto task = runner(this, autoAdvance, singlePlay);
        Q_UNUSED(task);
    }

    // Turns the event loop and moves the fake time in 100 ms steps until the request ended;
    // returns the fake time it took.
    qint64 runToEnd(qint64 maxMs = 60000) {
        // The first turns move no time, so a request that needs no waiting gives 0. Later results
        // are rounded up to 100 ms. A request that does not end gives maxMs with done still false,
        // so tests check done as well as the time.
        qint64 elapsed = 0;
        for (int turn = 0; turn < 5; ++turn) {
            QCoreApplication::processEvents();
        }
        while (!done && elapsed < maxMs) {
            fake.advance(100);
            elapsed += 100;
            for (int turn = 0; turn < 5; ++turn) {
                QCoreApplication::processEvents();
            }
        }
        return elapsed;
    }

    // Declared before timeline, which uses the clock and the state, so both outlive it at
    // destruction.
    testing::FakeTimers fake;
    std::unique_ptr<DictationState> state;
    testing::RecordingAudioPlayer* player = nullptr;
    std::unique_ptr<DictationPlaybackTimeline> timeline;
    bool mounted = true;
    bool translationOn = false;
    bool done = false;
    int pageChanges = 0;
    int completions = 0;
    QStringList errors;
    milliseconds errorVisibleFor{0};
    QStringList loads;
    QSet<QString> failingSources;
    std::optional<milliseconds> loadDuration = milliseconds(1000);
    QList<TranslationAudioPlaybackSource> translationSources;
    std::optional<QString> cloudSource;
    std::vector<int> advances;
};

struct RepeatCase {
    int audioRepeats;
    int practiceRepeats;
    bool listenOnly;
    bool singlePlay;
    int plays;
};

class TimelineRepeats : public TimelineTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(TimelineRepeats, playsTheConfiguredNumberOfRepetitions) {
    // GIVEN the repeat settings of the case
    const RepeatCase c = GetParam();
    state->audioRepeatCount = c.audioRepeats;
    state->practiceRepeatCount = c.practiceRepeats;
    state->modeState->listenOnlyMode = c.listenOnly;
    // WHEN the current word plays
    play(false, c.singlePlay);
    runToEnd();
    // THEN it played that often and the request ended normally
    ASSERT_TRUE(done);
    EXPECT_EQ(player->plays, c.plays);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(state->isPlaying());
    EXPECT_FALSE(state->audioState->audioRequestActive);
}

// Listen-only multiplies the two counts, 2 x 3 = 6; without it the practice count has no effect,
// so 2 and 3 give 2 plays. Counts of 0 and -3 still play once, and a single play ignores both
// counts: 4 and 2 give 1.
INSTANTIATE_TEST_SUITE_P(Cases, TimelineRepeats,
                         ::testing::Values(RepeatCase{0, 1, false, false, 1},
                                           RepeatCase{-3, 5, false, false, 1},
                                           RepeatCase{2, 3, false, false, 2},
                                           RepeatCase{2, 3, true, false, 6},
                                           RepeatCase{4, 2, true, true, 1}));

TEST_F(TimelineTest, listModeAdvancesAfterTheLastRepetitionAndKeepsTheFlagsForTheNextWord) {
    // GIVEN list mode, two repeats without an interval
    state->modeState->activeMode = QStringLiteral("list");
    state->audioRepeatCount = 2;
    // WHEN the word plays with auto-advance
    play(true);
    const qint64 took = runToEnd();
    // THEN the word index is asked to move on at once, and the flags stay for the next request
    ASSERT_TRUE(done);
    EXPECT_EQ(took, 0);
    // The signal carries the index of the word that has just played, 0, and not the index of the
    // next one.
    EXPECT_EQ(advances, std::vector<int>{0});
    EXPECT_EQ(completions, 0);
    // The flags stay set because the next word's request takes over; clearing them here would make
    // the state look stopped between two words.
    EXPECT_TRUE(state->isPlaying());
    EXPECT_TRUE(state->modeState->playbackRequestActive);
    // Each repetition loads the source again: two repeats, two entries.
    EXPECT_EQ(loads, QStringList({sourceOf(wordAt(0)), sourceOf(wordAt(0))}));
}

TEST_F(TimelineTest, aRunningReviewSuppressesTheAdvanceAndClearsTheFlags) {
    state->modeState->activeMode = QStringLiteral("list");
    // List mode with auto-advance would otherwise move on, as in the test above. With a review
    // running no next request takes over the flags, so this one has to clear them.
    state->reviewState.reviewActive = true;
    play(true);
    runToEnd();
    ASSERT_TRUE(done);
    EXPECT_TRUE(advances.empty());
    EXPECT_FALSE(state->isPlaying());
    EXPECT_FALSE(state->modeState->playbackRequestActive);
}

TEST_F(TimelineTest, aCancelEndsAnIntervalWithinTwoHundredMilliseconds) {
    // GIVEN two repeats 5 s apart, the first already played
    state->audioRepeatCount = 2;
    state->audioRepeatIntervalSeconds = 5;
    play(false);
    // Only the event loop turns and no fake time passes, so the first play ends and the request
    // stays in its 5 s pause.
    for (int turn = 0; turn < 10; ++turn) {
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(player->plays, 1);
    // WHEN the playback is cancelled during the interval
    timeline->cancel(true);
    const qint64 took = runToEnd();
    // THEN the request ends by the next 200 ms step, without the second play or a completion
    EXPECT_TRUE(done);
    // An uncancelled pause would need 5000 ms, so this also proves that the pause notices a cancel
    // before its end.
    EXPECT_LE(took, 200);
    EXPECT_EQ(player->plays, 1);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(state->isPlaying());
}

TEST_F(TimelineTest, aCancelDuringPlaybackEndsTheCompletionWaitAtOnce) {
    // The player starts but reports no end, so without the cancel the request would stay in its
    // completion wait until the time limit.
    player->endsOnPlay = false;
    play(false);
    for (int turn = 0; turn < 10; ++turn) {
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(player->plays, 1);
    timeline->cancel(false);
    // A result of 0 means that the cancel itself wakes the wait; a wait that polled the clock
    // would need at least one 100 ms step.
    EXPECT_EQ(runToEnd(), 0);
    EXPECT_TRUE(done);
}

struct LimitCase {
    std::optional<qint64> loadedMs;
    std::optional<qint64> storedMs;
    std::optional<qint64> reportedLaterMs;
    double speed;
    qint64 waitedMs;
};

class TimelineLimits : public TimelineTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(TimelineLimits, aClipThatNeverEndsIsWaitedForItsLengthOverSpeedPlusThreeSeconds) {
    // GIVEN a clip whose end the player never reports
    const LimitCase c = GetParam();
    player->endsOnPlay = false;
    // The player offers no length of its own, which leaves the loaded length, the stored one and a
    // later report as sources for the limit.
    player->reportedDuration = std::nullopt;
    loadDuration = c.loadedMs ? std::optional<milliseconds>(milliseconds(*c.loadedMs))
                              : std::nullopt;
    state->audioState->currentAudioDurationMs = c.storedMs;
    state->playbackSpeed = c.speed;
    play(false);
    for (int turn = 0; turn < 10; ++turn) {
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(player->plays, 1);
    // Here the length arrives after the play has begun, so the limit has to take it up while the
    // wait is already running.
    if (c.reportedLaterMs) {
        player->givenSource(QUrl(sourceOf(wordAt(0))), milliseconds(*c.reportedLaterMs), true);
    }
    // WHEN time passes
    const qint64 took = runToEnd();
    // THEN the repetition ends at its limit, normally
    EXPECT_TRUE(done);
    // The comparison can be exact because the expected limits are multiples of the 100 ms step in
    // runToEnd().
    EXPECT_EQ(took, c.waitedMs);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(errors.isEmpty());
}

// The limits work out as 4000 / 0.5 + 3000 = 11000 and 4000 / 2 + 3000 = 5000. With no length
// known the wait is 13000, that is 10 s plus the same 3 s. In the last case the reported 6000
// gives 9000, whereas the stored 2000 would give 5000 and end the wait before the clip is over.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimelineLimits,
    ::testing::Values(LimitCase{std::nullopt, std::nullopt, std::nullopt, 1.0, 13000},
                      LimitCase{4000, std::nullopt, std::nullopt, 0.5, 11000},
                      LimitCase{4000, std::nullopt, std::nullopt, 2.0, 5000},
                      // An older stored 2 s never cuts this 6 s clip.
                      LimitCase{std::nullopt, 2000, 6000, 1.0, 9000}));

TEST_F(TimelineTest, aFailingWordShowsItsMessageForOneSecondThenAdvancesOneSecondLater) {
    // GIVEN list mode and a word whose audio cannot be loaded
    state->modeState->activeMode = QStringLiteral("list");
    failingSources.insert(sourceOf(wordAt(0)));
    play(true);
    for (int turn = 0; turn < 10; ++turn) {
        QCoreApplication::processEvents();
    }
    // THEN the failure message shows for 1 s, the flags are cleared and nothing advanced yet
    ASSERT_EQ(errors.size(), 1);
    // The expected text is built with the rule function itself, so the test fixes which error and
    // which word go in, not the wording.
    EXPECT_EQ(errors[0], dictationAudioPlaybackFailureMessage(
                             QStringLiteral("cannot open ") + sourceOf(wordAt(0)), "word0"));
    EXPECT_EQ(errorVisibleFor, milliseconds(1000));
    // Completion is signalled at the failure, before the pause, whereas a list-mode word that
    // plays well moves on without it.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(state->isPlaying());
    EXPECT_TRUE(advances.empty());
    // WHEN a second passes, THEN the flow moves on
    const qint64 took = runToEnd();
    EXPECT_EQ(took, 1000);
    EXPECT_EQ(advances, std::vector<int>{0});
}

TEST_F(TimelineTest, aWordChangedWhileResolvingDropsTheRequestSilently) {
    // The fixture's timeline has preloaded sources. Its replacement has none and must ask
    // ensureWordAudioSource, which gives the test a point at which to change the word.
    timeline.reset();
    DictationPlaybackTimelineInputs in;
    in.state = state.get();
    in.mounted = [] { return true; };
    in.applyPageChange = [this](std::function<void()> change) {
        ++pageChanges;
        change();
    };
    in.ensureWordAudioSource = [this](WordData) -> QCoro::Task<std::optional<QString>> {
        // The selection moves from word 0 to word 1 while the source of word 0 is being fetched,
        // so the answer belongs to a word that is no longer current.
        state->currentIndex = 1;
        co_return QStringLiteral("file:///audio/x.mp3");
    };
    in.timers = fake.timers();
    timeline = std::make_unique<DictationPlaybackTimeline>(std::move(in));
    play(true);
    runToEnd();
    EXPECT_TRUE(done);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(player->plays, 0);
    // The word is compared before any page change is applied, so a dropped request leaves no flags
    // to undo.
    EXPECT_EQ(pageChanges, 0);
}

struct TranslationCase {
    const char* name;
    bool cloudDiffers;
    int loadsExpected;
};

class TimelineTranslations : public TimelineTest,
                             public ::testing::WithParamInterface<TranslationCase> {};

TEST_P(TimelineTranslations, aFailingTranslationFallsBackToItsCloudSourceOnce) {
    // GIVEN read-out on, a word with a translation whose saved source fails
    const TranslationCase c = GetParam();
    translationOn = true;
    state->readTranslationAudioDelaySeconds = 0;
    WordData word = wordAt(0);
    word.setTranslateList({{"zh_cn", QStringLiteral("苹果"), ""}});
    state->setWordList({word});
    const QString saved = QStringLiteral("file:///audio/saved-zh.mp3");
    translationSources = {{QStringLiteral("zh_cn"), saved}};
    failingSources.insert(saved);
    // When both sources are equal a second try would only repeat the same failure, so the fallback
    // depends on this difference.
    cloudSource = c.cloudDiffers ? QStringLiteral("file:///audio/cloud-zh.mp3") : saved;
    // WHEN the word plays
    play(false);
    const qint64 took = runToEnd();
    // THEN the delay of 0 waits 1 s, the cloud source is tried only when it differs, and the
    // word itself did not fail
    ASSERT_TRUE(done);
    EXPECT_EQ(took, 1000);
    // One load for the word and one for the saved translation, plus one for the cloud source when
    // it differs: 3 or 2.
    EXPECT_EQ(loads.size(), c.loadsExpected) << loads.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(completions, 1);
}

// The last argument names the cases, so a failure shows cloudDiffers or sameSource instead of a
// number. gtest accepts only letters, digits and underscores in such names.
INSTANTIATE_TEST_SUITE_P(Cases, TimelineTranslations,
                         ::testing::Values(TranslationCase{"cloudDiffers", true, 3},
                                           TranslationCase{"sameSource", false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// An active request counts as playing even while the clip still loads, but a completed clip ends
// that although the first flag is true. Without a request, the flag and a ready clip are both
// needed: true with idle and false with ready each give false.
TEST(DictationPlaybackRules, playingFollowsTheRequestUntilTheClipCompletes) {
    using S = AudioProcessingState;
    EXPECT_TRUE(isDictationAudioPlaying({false, S::loading, {}}, true));
    EXPECT_FALSE(isDictationAudioPlaying({true, S::completed, {}}, true));
    EXPECT_TRUE(isDictationAudioPlaying({true, S::ready, {}}, false));
    EXPECT_FALSE(isDictationAudioPlaying({true, S::idle, {}}, false));
    EXPECT_FALSE(isDictationAudioPlaying({false, S::ready, {}}, false));
}

// A missing snapshot does not match. Each copy below changes one field, so neither the same text
// at another index nor another text at the same index passes as the same word.
TEST(DictationPlaybackRules, aSnapshotIsTheSameIndexIdAndText) {
    const WordData word = wordAt(3);
    EXPECT_TRUE(isSameDictationWordSnapshot(word, word));
    EXPECT_FALSE(isSameDictationWordSnapshot(std::nullopt, word));
    WordData moved = word;
    moved.originalIndex = 4;
    EXPECT_FALSE(isSameDictationWordSnapshot(moved, word));
    WordData renamed = word;
    renamed.word = QStringLiteral("other");
    EXPECT_FALSE(isSameDictationWordSnapshot(renamed, word));
}

}  // namespace
}  // namespace corvanta
