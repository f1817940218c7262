/*
 * Drives DictationSectionProcessing through its public calls and checks what reaches page state,
 * the overlay and the media session. The fixture supplies callbacks that count or record, a clock
 * that moves only when told to, and a gate standing in for the end of a frame. Work shows either
 * in the loading fields of the state or as an overlay task, depending on whether the section is
 * still loading. The timed tests advance the clock, drain the event loop and release the gate in
 * that order, because waiting coroutines resume only from the loop.
 */
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

#include "coroutine_gate.h"
#include "fake_timers.h"
#include "l10n/uii18n.h"
#include "no_frames.h"
#include "pages/dictation/main_controller/dictation_section_processing.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "services/utils/detached_task.h"
#include "widgets/app_processing_controller.h"

namespace corvanta {
namespace {

class RecordingMediaSession final : public PortableListeningAudioService {
public:
    // Each call becomes one string so a test can compare content and order together: label a at
    // 0.25 gives "publish:a:0.25", and a missing progress is written as "-".
    void publishProcessingStatus(const QString& label, std::optional<double> progress) override {
        calls << QStringLiteral("publish:%1:%2")
                     .arg(label, progress ? QString::number(*progress) : QStringLiteral("-"));
    }
    void clearProcessingStatus() override { calls << QStringLiteral("clear"); }
    QStringList calls;
};

class RecordingWaveform final : public DictationReferenceWaveformApi {
public:
    void cancelPendingWork() override { ++cancels; }
    int cancels = 0;
};

// One page's processing on a fake clock, over its own overlay controller.
class SectionProcessingTest : public ::testing::Test {
protected:
    void SetUp() override {
        overlay = std::make_unique<AppProcessingController>(std::make_shared<testing::NoFrames>(),
                                                            timers.timers());
        DictationSectionProcessing::Inputs inputs;
        inputs.state = &state;
        inputs.mounted = [this] { return mounted; };
        // Runs the change at once, so expectations on the state can follow a call directly without
        // draining.
        inputs.updateRunner = [this](std::function<void()> change) {
            ++updates;
            change();
        };
        inputs.cancelMainPlayback = [this] { ++playbackCancels; };
        inputs.cancelAudioPreloader = [this] { ++preloaderCancels; };
        inputs.referenceWaveform = [this] { return &waveform; };
        inputs.processingOwner = [this] { return static_cast<const void*>(this); };
        inputs.pageProcessingCancelled = [this] { return covered; };
        // A raw pointer, as is the one to the state. Both members are declared before the
        // processing object, so they are destroyed after it.
        inputs.processing = overlay.get();
        inputs.mediaSession = [this] { return &media; };
        inputs.monotonic = timers.monotonic();
        inputs.timers = timers.timers();
        // Suspends until a test releases the gate, which lets a test hold the overlay at the last
        // step before it closes.
        inputs.endOfFrame = [this]() -> QCoro::Task<> {
            auto wait = frame.wait();
            co_await wait;
        };
        processing = std::make_unique<DictationSectionProcessing>(std::move(inputs));
    }
    // Moves the page out of its first load. Without this call, start writes to the loading fields
    // and opens no overlay task.
    void givenSectionShown() { state.isLoading = false; }
    // Races and gates resume their waiters from the event loop.
    static void drain() {
        // Several rounds, since a coroutine resumed in one round can queue the event that resumes
        // the next.
        for (int round = 0; round < 5; ++round) {
            QCoreApplication::processEvents();
        }
    }
    // Null when no overlay task is open. Tests keep the returned pointer so they can still ask an
    // older task whether it closed after a newer one replaced it.
    DictationSectionProcessing::TaskPtr openTask() const {
        return state.sectionState.processingTask;
    }

    testing::FakeTimers timers;
    DictationState state;
    std::unique_ptr<AppProcessingController> overlay;
    std::unique_ptr<DictationSectionProcessing> processing;
    RecordingMediaSession media;
    RecordingWaveform waveform;
    testing::CoroutineGate frame;
    bool mounted = true;
    bool covered = false;
    int updates = 0;
    int playbackCancels = 0;
    int preloaderCancels = 0;
};

TEST_F(SectionProcessingTest, duringTheFirstLoadTheLoadingViewShowsTheWork) {
    processing->start(QStringLiteral("loading"));
    EXPECT_FALSE(openTask());
    EXPECT_EQ(overlay->entryCount(), 0);
    EXPECT_EQ(state.sectionState.loadingLabel, QStringLiteral("loading"));
    processing->update(QStringLiteral("audio"), 0.5);
    EXPECT_EQ(state.sectionState.loadingLabel, QStringLiteral("audio"));
    EXPECT_EQ(state.sectionState.loadingProgress, 0.5);
    // The true flag wins over the value passed with it: 0.7 is dropped and progress becomes empty,
    // not 0.7 or the earlier 0.5.
    processing->update(QStringLiteral("audio"), 0.7, true);
    EXPECT_FALSE(state.sectionState.loadingProgress);
}

TEST_F(SectionProcessingTest, afterLoadingTheOverlayTaskFollowsTheNewestStart) {
    givenSectionShown();
    processing->start(QStringLiteral("first"), false, 0.1);
    const auto first = openTask();
    ASSERT_TRUE(first);
    EXPECT_EQ(overlay->state().progress, 0.1);
    processing->update(QStringLiteral("first"), std::nullopt, true);
    EXPECT_FALSE(overlay->state().progress);

    // A second start closes the first task itself, with no finish call in between.
    processing->start(QStringLiteral("second"));
    const auto second = openTask();
    EXPECT_TRUE(first->isClosed());
    // A stale update or finish naming the older task leaves the open one alone.
    processing->update(QStringLiteral("stale"), 0.9, false, std::nullopt, first);
    processing->finish(first);
    EXPECT_FALSE(second->isClosed());
    EXPECT_EQ(overlay->state().message, QStringLiteral("second"));
    processing->finish(second);
    EXPECT_TRUE(second->isClosed());
    EXPECT_FALSE(openTask());
}

TEST_F(SectionProcessingTest, dismissingDuringTheFirstLoadEndsInTheErrorView) {
    // GIVEN an overlay opened while the page still loads a later section
    givenSectionShown();
    processing->start(QStringLiteral("loading"));
    // Set after start, because an overlay task opens only when the section is not loading. The
    // dismissal must therefore judge the loading flag as it stands when cancelled, not as it stood
    // at the start.
    state.isLoading = true;
    state.sectionState.practiceAudioPreloadStarted = true;
    // Read before the dismissal so the test checks one step up from whatever value the counters
    // hold.
    const int loads = state.sectionState.loadGeneration;
    const int preloads = state.sectionState.preloadGeneration;
    // WHEN the learner dismisses it
    overlay->cancelActive();
    // THEN both generations move, the work stops and the page shows its error
    EXPECT_EQ(state.sectionState.loadGeneration, loads + 1);
    EXPECT_EQ(state.sectionState.preloadGeneration, preloads + 1);
    EXPECT_EQ(waveform.cancels, 1);
    EXPECT_EQ(playbackCancels, 1);
    EXPECT_EQ(preloaderCancels, 1);
    EXPECT_FALSE(state.sectionState.practiceAudioPreloadStarted);
    EXPECT_FALSE(state.isLoading);
    EXPECT_EQ(state.sectionState.loadError,
              UiI18n::tr(QStringLiteral("current.charging.been.cancelled")));
    EXPECT_FALSE(openTask());
}

TEST_F(SectionProcessingTest, dismissingAfterTheSectionIsShownOnlyStopsTheWork) {
    givenSectionShown();
    processing->start(QStringLiteral("audio"), false, 0.3);
    overlay->cancelActive();
    EXPECT_EQ(playbackCancels, 1);
    EXPECT_FALSE(state.isLoading);
    EXPECT_FALSE(state.sectionState.loadError);
    EXPECT_FALSE(state.sectionState.loadingProgress);
}

TEST_F(SectionProcessingTest, aCoveredPageShowsNothing) {
    givenSectionShown();
    // Listen-only is on so that the empty call list means something: the covered page alone must
    // keep the media session silent.
    state.modeState->listenOnlyActive = true;
    covered = true;
    processing->start(QStringLiteral("audio"));
    EXPECT_FALSE(openTask());
    EXPECT_TRUE(media.calls.isEmpty());
}

TEST_F(SectionProcessingTest, listenOnlyMirrorsEachLabelIntoTheMediaSession) {
    givenSectionShown();
    state.modeState->listenOnlyActive = true;
    processing->start(QStringLiteral("a"), false, 0.25);
    // No progress is given here, so the earlier 0.25 must not carry over and the entry ends in
    // "-".
    processing->update(QStringLiteral("b"));
    processing->finish();
    EXPECT_EQ(media.calls, (QStringList{"publish:a:0.25", "publish:b:-", "clear"}));
}

// The exception must still reach the caller after the overlay entry has been removed.
TEST_F(SectionProcessingTest, runSyncFinishesAlsoWhenTheActionFails) {
    givenSectionShown();
    EXPECT_THROW(processing->runSync(QStringLiteral("replace"),
                                     [] { throw std::runtime_error("bad"); }),
                 std::runtime_error);
    EXPECT_FALSE(openTask());
    EXPECT_EQ(overlay->entryCount(), 0);
}

// The overlay closes after the first batch, but never before 1 s, and at the latest after 15 s.
struct BatchCase {
    const char* name;
    int readyAfterMs;  // negative: never ready
    // Equal to readyAfterMs when the batch itself decides the closing time; otherwise the lower or
    // upper time limit does.
    int closedAtMs;
};

class InitialBatchTest : public SectionProcessingTest,
                         public ::testing::WithParamInterface<BatchCase> {};

TEST_P(InitialBatchTest, theOverlayStaysUpForTheInitialBatchWithinItsBounds) {
    const BatchCase& c = GetParam();
    givenSectionShown();
    processing->start(QStringLiteral("audio"));
    const auto task = openTask();
    testing::CoroutineGate batch;
    bool done = false;
    // Kept in a named local because the coroutine reads its captures through this closure after
    // suspending, so the closure must outlive the run.
    auto run = [&]() -> QCoro::Task<> {
        auto finishing = processing->finishAfterInitialBatch(
            task,
            [&batch]() -> QCoro::Task<> {
                auto wait = batch.wait();
                co_await wait;
            },
            [] { return true; });
        co_await finishing;
        done = true;
    };
    startDetached(run());
    int now = 0;
    // Takes absolute times and passes on the difference: going from 200 to 999 advances the fake
    // clock by 799.
    const auto advanceTo = [&](int ms) {
        timers.advance(ms - now);
        now = ms;
    };
    const bool ready = c.readyAfterMs >= 0;
    // Only a batch that is ready before the closing time is released here. For 200 and 1000 it is
    // released at 200, and the overlay must then wait out the minimum. For 3000 and 3000 the
    // release comes further down.
    if (ready && c.readyAfterMs < c.closedAtMs) {
        advanceTo(c.readyAfterMs);
        batch.release();
        drain();
    }
    // One millisecond short of the limit, with a frame released as well, so an overlay that closes
    // too early is caught at 999, 2999 or 14999.
    advanceTo(c.closedAtMs - 1);
    drain();
    frame.release();
    drain();
    EXPECT_FALSE(task->isClosed()) << c.name;
    advanceTo(c.closedAtMs);
    if (ready && c.readyAfterMs == c.closedAtMs) {
        batch.release();
    }
    drain();
    // Released after draining, since the wait for the frame begins only once the batch or the
    // timer has resumed the coroutine.
    frame.release();
    drain();
    EXPECT_TRUE(task->isClosed()) << c.name;
    EXPECT_TRUE(done);
}

// The name function feeds the generated test names, which GoogleTest requires to be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Bounds, InitialBatchTest,
    ::testing::Values(BatchCase{"readyEarly", 200, 1000}, BatchCase{"readyLate", 3000, 3000},
                      BatchCase{"neverReady", -1, 15000}),
    [](const ::testing::TestParamInfo<BatchCase>& info) { return info.param.name; });

TEST_F(SectionProcessingTest, aNewerOverlayIsNotClosedByAnOlderBatch) {
    givenSectionShown();
    processing->start(QStringLiteral("old"));
    const auto old = openTask();
    startDetached(processing->finishAfterInitialBatch(old, {}, [] { return true; }));
    processing->start(QStringLiteral("new"));
    // Reaches the one-second minimum while the newer task is open, so the older finish gets its
    // chance to run and must leave that task and its message alone.
    timers.advance(1000);
    drain();
    frame.release();
    drain();
    EXPECT_TRUE(old->isClosed());
    EXPECT_FALSE(openTask()->isClosed());
    EXPECT_EQ(overlay->state().message, QStringLiteral("new"));
}

}  // namespace
}  // namespace corvanta
