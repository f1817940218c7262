/*
 * Exercises preloading with a loader whose loads stop at a gate, so each test decides when they
 * finish and can act while they are in flight. A run starts its first loads inside start, and
 * later ones begin as the gate is released and the event loop turns. Runs, retries, replaced
 * sources and clearing all meet in the state the preloader keeps for a word, and the tests fix
 * which of them wins. The parked loads point back at the loader object, so it has to outlive them.
 */
#include "services/audio/dictation_audio_preloader.h"

#include "coroutine_gate.h"
#include "task_outcome.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;
using testing::CoroutineGate;

// The same number always gives the same id, so passing another text makes an edited version of the
// same word. State is looked up by text as well as id, which the edited word relies on.
// originalIndex lets the order test read positions back.
WordData wordAt(int i, const QString& text = {}) {
    WordData word;
    word.id = QStringLiteral("id%1").arg(i);
    word.word = text.isEmpty() ? QStringLiteral("word%1").arg(i) : text;
    word.originalIndex = i;
    return word;
}

QList<WordData> wordsUpTo(int count) {
    QList<WordData> words;
    for (int i = 0; i < count; ++i) {
        words.append(wordAt(i));
    }
    return words;
}

// A loader that parks every load until the test releases it and records what it was asked.
struct GatedLoader {
    CoroutineGate gate;
    QStringList asked;
    int running = 0;
    // The highest number of loads parked together, which shows the concurrency limit even after
    // the run is over.
    int mostAtOnce = 0;
    // Read after the gate opens, so it also decides the result of loads that are already parked.
    bool answer = true;

    DictationAudioLoader loader() {
        return [this](WordData word) -> QCoro::Task<std::optional<QString>> {
            return load(this, std::move(word));
        };
    }
    // Static with an explicit pointer, so that what the coroutine needs is copied into its own
    // frame and does not hang on the lambda that started it.
    static QCoro::Task<std::optional<QString>> load(GatedLoader* self, WordData word) {
        self->asked.append(word.word);
        self->mostAtOnce = std::max(self->mostAtOnce, ++self->running);
        auto wait = self->gate.wait();
        co_await wait;
        --self->running;
        if (!self->answer) {
            co_return std::nullopt;
        }
        co_return QStringLiteral(" file:///cache/") + word.word + QStringLiteral(".mp3 ");
    }
    // Lets the parked loads go and runs the event loop until new ones park or all end.
    void step() {
        gate.release();
        // One resumed load can queue further work, so a single pass may not reach the next parked
        // load. The fixed count keeps the step from spinning forever.
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
        }
    }
};

class DictationAudioPreloaderTest : public ::testing::Test {
protected:
    // Each step frees only the loads parked at that moment, so a run that loads one by one needs a
    // step per word. The limit of 200 turns a stuck run into a failed test instead of a hang.
    void runToEnd(const std::shared_ptr<DictationAudioPreloadTask>& task) {
        for (int i = 0; i < 200 && !task->isDone(); ++i) {
            m_loader.step();
        }
        ASSERT_TRUE(task->isDone());
    }

    DictationAudioPreloader m_preloader;
    GatedLoader m_loader;
};

// A start past the end is clamped and a negative radius acts as zero: with 3 words, start 9 and
// radius -1, the window is just index 2, and the rest follow in list order as 0, 1.
TEST(DictationAudioPreloadOrder, windowAfterThenBeforeThenTheRestEachIdOnce) {
    QList<WordData> words = wordsUpTo(30);
    const auto texts = [](const QList<WordData>& list) {
        QList<int> order;
        for (const WordData& word : list) {
            order.append(static_cast<int>(word.originalIndex));
        }
        return order;
    };
    // Start 5 with radius 10 gives 5 to 15 going forward, then 4 down to 0 with the nearest first,
    // then 16 to 29.
    QList<int> expected{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 4, 3, 2, 1, 0};
    for (int i = 16; i < 30; ++i) {
        expected.append(i);
    }
    EXPECT_EQ(texts(dictationAudioPreloadOrder(words, 5, 10)), expected);
    // Clamped start, negative radius, a repeated id.
    EXPECT_EQ(texts(dictationAudioPreloadOrder(wordsUpTo(3), 9, -1)), (QList<int>{2, 0, 1}));
    // The third word repeats the id of the first, so it is dropped and the order is 0, 1.
    words = {wordAt(0), wordAt(1), wordAt(0)};
    EXPECT_EQ(texts(dictationAudioPreloadOrder(words, 0, 10)), (QList<int>{0, 1}));
    EXPECT_TRUE(dictationAudioPreloadOrder({}, 0, 10).isEmpty());
}

// Of 8 words the first 5 form the initial batch, loaded three at a time; the other 3 follow
// singly.
TEST_F(DictationAudioPreloaderTest, theFirstWindowLoadsThreeAtATimeThenTheRestOneByOne) {
    std::vector<std::pair<int, int>> progress;
    const auto task = m_preloader.start(
        wordsUpTo(8), 0, 5, 10, [&](int done, int total) { progress.emplace_back(done, total); },
        m_loader.loader());

    // Holds before any event is processed: start itself launches the first three loads.
    EXPECT_EQ(m_loader.running, 3);
    EXPECT_FALSE(task->initialBatchCompleted());
    runToEnd(task);

    EXPECT_EQ(m_loader.mostAtOnce, 3);
    EXPECT_TRUE(task->initialBatchCompleted());
    // Progress covers the initial batch only, from an opening (0, 5) to (5, 5); the three later
    // words report nothing.
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}));
    EXPECT_EQ(m_loader.asked.size(), 8);
    const DictationAudioLoadState state = m_preloader.stateFor(wordAt(7));
    EXPECT_EQ(state.status, DictationAudioLoadStatus::loaded);
    EXPECT_EQ(state.attempt, 1);
    EXPECT_EQ(m_preloader.playableSourceFor(wordAt(7)), QStringLiteral("file:///cache/word7.mp3"));
}

TEST_F(DictationAudioPreloaderTest, withNoInitialCountTheBatchIsDoneAtOnceAndNothingIsReported) {
    int reports = 0;
    const auto task = m_preloader.start(wordsUpTo(3), 0, 0, 10,
                                        [&](int, int) { ++reports; }, m_loader.loader());
    EXPECT_TRUE(task->initialBatchCompleted());
    runToEnd(task);
    EXPECT_EQ(m_loader.mostAtOnce, 1);
    EXPECT_EQ(reports, 1);  // only the opening (0, 0)
}

// The retry comes while the run's load is still parked, so both share one request, and joining
// does not raise the attempt count above 1.
TEST_F(DictationAudioPreloaderTest, aRetryJoinsTheRunsPendingLoadOfTheSameWord) {
    const auto task = m_preloader.start({wordAt(0)}, 0, 1, 0, {}, m_loader.loader());
    auto retried = m_preloader.retry(wordAt(0));
    runToEnd(task);
    const auto state = awaitOutcome(std::move(retried));

    EXPECT_EQ(m_loader.asked, QStringList{"word0"});
    EXPECT_EQ(state.value->status, DictationAudioLoadStatus::loaded);
    EXPECT_EQ(state.value->attempt, 1);
}

TEST_F(DictationAudioPreloaderTest, aLateLoadNeverOverwritesANewerStateAndFailedRetriesCount) {
    // GIVEN a load in flight whose word then gets a source found elsewhere
    const auto task = m_preloader.start({wordAt(0), wordAt(1)}, 0, 2, 0, {}, m_loader.loader());
    // Set while the load is parked, this state is newer than the load, so the result arriving
    // later must be discarded.
    m_preloader.replacePlayableSource(wordAt(0), QStringLiteral(" file:///found.mp3 "));
    m_preloader.replacePlayableSource(wordAt(1), QStringLiteral("   "));
    runToEnd(task);

    // THEN the replaced source stays; a blank one changed nothing
    EXPECT_EQ(m_preloader.playableSourceFor(wordAt(0)), QStringLiteral("file:///found.mp3"));
    EXPECT_EQ(m_preloader.playableSourceFor(wordAt(1)), QStringLiteral("file:///cache/word1.mp3"));
    // AND an edited text makes the old state invisible
    EXPECT_EQ(m_preloader.stateFor(wordAt(1, QStringLiteral("edited"))).status,
              DictationAudioLoadStatus::idle);

    // WHEN a word without a source is retried twice
    m_loader.answer = false;
    // Word 5 has no earlier state, so its attempts count from 1, and a failure keeps the count for
    // the next try. The step must come before the wait, since the retried load is parked until the
    // gate is released.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        auto retried = m_preloader.retry(wordAt(5));
        m_loader.step();
        const auto state = awaitOutcome(std::move(retried));
        EXPECT_EQ(state.value->status, DictationAudioLoadStatus::failed);
        EXPECT_EQ(state.value->attempt, attempt);
    }
}

// Cancelling stops new loads but not those in flight: words 0 to 2 finish, words 3 to 9 are never
// asked for, and the results of the cancelled run are still stored.
TEST_F(DictationAudioPreloaderTest, aSecondStartStopsTheFirstRunAfterItsCurrentWords) {
    const auto first = m_preloader.start(wordsUpTo(10), 0, 10, 10, {}, m_loader.loader());
    ASSERT_EQ(m_loader.running, 3);
    const auto second = m_preloader.start({wordAt(20)}, 0, 1, 0, {}, m_loader.loader());
    EXPECT_TRUE(first->isCancelled());
    runToEnd(second);
    runToEnd(first);
    // The three loads already started ran to their end; nothing more of the first run began.
    EXPECT_EQ(m_loader.asked, (QStringList{"word0", "word1", "word2", "word20"}));
    EXPECT_EQ(m_preloader.stateFor(wordAt(2)).status, DictationAudioLoadStatus::loaded);
    EXPECT_EQ(m_preloader.currentTask(), second);
}

TEST_F(DictationAudioPreloaderTest, clearingStatesDropsLoadedSourcesAndWhatLoadsStillInFlightFind) {
    const auto done = m_preloader.start({wordAt(0)}, 0, 1, 0, {}, m_loader.loader());
    runToEnd(done);
    const auto running = m_preloader.start({wordAt(1)}, 0, 1, 0, {}, m_loader.loader());
    // Clears while word 1 is still parked. Its task still reaches its end, but the late result
    // must not bring the state back, and word 0 loses its finished one.
    m_preloader.clearStates();
    runToEnd(running);
    EXPECT_EQ(m_preloader.stateFor(wordAt(0)).status, DictationAudioLoadStatus::idle);
    EXPECT_EQ(m_preloader.stateFor(wordAt(1)).status, DictationAudioLoadStatus::idle);
}

}  // namespace
}  // namespace corvanta
