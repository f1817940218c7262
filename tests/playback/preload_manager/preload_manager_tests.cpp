/*
 * Tests how the preload manager starts, joins, replaces and cancels the loading of a section's
 * audio. It runs with a real preloader, while the overlay, the timers and the word loader are test
 * doubles. The manager reaches the section through callbacks that read the fixture's fields at
 * each call, so a test steers it by changing those fields. Holding the gate keeps loads
 * unfinished, and advancing the fake timers then ends the manager's wait without real time
 * passing.
 */
#include "pages/dictation/playback/preload_manager.h"

#include "l10n/uii18n.h"

#include "coroutine_gate.h"
#include "fake_timers.h"
#include "task_outcome.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;

// The section overlay as the manager drives it: every label it is given, in order.
class RecordingOverlay : public DictationPreloadOverlay {
public:
    // Both questions get the same answer, since this overlay does not tell an open task from a
    // live one.
    bool hasTask() const override { return m_open; }
    bool hasLiveTask() const override { return m_open; }
    void start(const QString& label, std::optional<double>, bool) override {
        m_open = true;
        ++starts;
        labels.append(label);
    }
    void update(const QString& label, std::optional<double>, bool, std::optional<bool>,
                std::optional<bool>) override {
        labels.append(label);
    }
    void finish() override { m_open = false; }
    // Counts the request and leaves the overlay open; finish() is what closes it.
    void finishAfterInitialBatch(std::shared_ptr<DictationAudioPreloadTask>) override {
        ++finishAfterBatch;
    }

    QStringList labels;
    int starts = 0;
    int finishAfterBatch = 0;

private:
    bool m_open = false;
};

WordData wordAt(int i) {
    WordData word;
    word.id = QStringLiteral("id%1").arg(i);
    word.word = QStringLiteral("word%1").arg(i);
    return word;
}

class PreloadManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            m_words.append(wordAt(i));
        }
        PreloadManagerInputs in;
        in.mounted = [this] { return m_mounted; };
        in.words = [this] { return m_words; };
        in.currentIndex = [this] { return m_index; };
        in.sectionKey = [] { return QStringLiteral("book_0_0_s1"); };
        in.sectionGeneration = [] { return quint64(1); };
        in.isFirstLoad = [] { return false; };
        // The flag lives in the fixture and the manager reads and writes it through this pair, so
        // tests see its changes directly.
        in.sectionPreloadStarted = [this] { return m_preloadFlag; };
        in.setSectionPreloadStarted = [this](bool on) { m_preloadFlag = on; };
        in.overlay = m_overlay;
        in.prepareMissingAudio = [this](QList<WordData> words) -> QCoro::Task<> {
            // One entry per call, holding the number of words, so the list's size is the number of
            // preparations.
            m_missingPrepared.append(static_cast<int>(words.size()));
            co_return;
        };
        in.practiceAudioStarted = [this] { ++m_practiceStarted; };
        in.ensureWordAudioSource = [this](WordData word) { return load(this, std::move(word)); };
        in.clearResolvedSources = [this] { ++m_resolverClears; };
        in.preloader = &m_preloader;
        in.timers = m_timers.timers();
        m_manager = std::make_unique<PreloadManager>(std::move(in));
    }

    // A static coroutine with its inputs as parameters: the pointer and the word are copied into
    // the coroutine frame and survive the wait at the gate, whatever happens to the calling
    // lambda.
    static QCoro::Task<std::optional<QString>> load(PreloadManagerTest* self, WordData word) {
        // Noted before the gate, so held loads are listed too and the list shows what was started,
        // not what finished.
        self->m_loaded.append(word.word);
        if (self->m_holdLoads) {
            auto wait = self->m_gate.wait();
            co_await wait;
        }
        co_return QStringLiteral("file:///cache/") + word.word;
    }
    QString exercise(const QString& progress) const {
        return UiI18n::tr(QStringLiteral("common.prepare.audio.exercise")) + QLatin1Char(' ') +
               progress;
    }

    std::shared_ptr<RecordingOverlay> m_overlay = std::make_shared<RecordingOverlay>();
    DictationAudioPreloader m_preloader;
    testing::FakeTimers m_timers;
    testing::CoroutineGate m_gate;
    // Declared after the preloader and the timers it was given, and so destroyed before them.
    std::unique_ptr<PreloadManager> m_manager;
    QList<WordData> m_words;
    bool m_mounted = true;
    int m_index = 0;
    bool m_preloadFlag = false;
    bool m_holdLoads = false;
    QList<int> m_missingPrepared;
    QStringList m_loaded;
    int m_practiceStarted = 0;
    int m_resolverClears = 0;
};

TEST_F(PreloadManagerTest, aThreeWordSectionShowsZeroOfTwentyThenCountsItsWords) {
    const auto task = awaitOutcome(m_manager->ensurePracticeAudioPreload());

    ASSERT_TRUE(task.value && *task.value);
    EXPECT_TRUE((*task.value)->initialBatchCompleted());
    ASSERT_FALSE(m_overlay->labels.isEmpty());
    // The opening label has 20 as its total although the section has three words; the later ones
    // count against 3.
    EXPECT_EQ(m_overlay->labels.constFirst(), exercise("0/20"));
    EXPECT_TRUE(m_overlay->labels.endsWith(exercise("3/3")));
    // Checks that these labels appear without fixing their position, so others may stand between
    // them.
    for (const char* step : {"1/3", "2/3"}) {
        EXPECT_TRUE(m_overlay->labels.contains(exercise(QString::fromLatin1(step)))) << step;
    }
    EXPECT_EQ(m_missingPrepared, QList<int>{3});
    EXPECT_TRUE(m_preloadFlag);
    EXPECT_EQ(m_practiceStarted, 1);
    EXPECT_EQ(m_manager->playableSourceFor(wordAt(1)), QStringLiteral("file:///cache/word1"));
}

TEST_F(PreloadManagerTest, aRunningPreloadIsJoinedNotRestartedAndTheWaitIsFourSeconds) {
    m_holdLoads = true;
    m_index = 7;  // clamped to the last word
    auto first = m_manager->ensurePracticeAudioPreload();
    // Holds straight after the call because the coroutine runs at once up to its first suspension.
    // With three words, index 7 becomes 2, so word2 is loaded first.
    ASSERT_EQ(m_loaded.constFirst(), QStringLiteral("word2"));
    // The timer must exist before time is advanced, or the four seconds would pass before the wait
    // began.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_timers.activeTimers(4000) == 1; }, 5000));
    m_timers.advance(4000);
    const auto task = awaitOutcome(std::move(first));
    ASSERT_TRUE(task.value && *task.value);
    // The wait ran out while the loads were held, so the caller gets the task with its first batch
    // still open.
    EXPECT_FALSE((*task.value)->initialBatchCompleted());

    auto again = m_manager->ensurePracticeAudioPreload(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_timers.activeTimers(4000) == 1; }, 5000));
    m_gate.release();
    const auto joined = awaitOutcome(std::move(again));
    // The same task comes back, which is why the preparation and the practice start below are
    // counted once.
    EXPECT_EQ(*joined.value, *task.value);
    EXPECT_EQ(m_missingPrepared.size(), 1);
    EXPECT_EQ(m_practiceStarted, 1);
    // Two, because each call makes its own request to the overlay even though they share one run.
    EXPECT_EQ(m_overlay->finishAfterBatch, 2);
}

TEST_F(PreloadManagerTest, theCacheCheckClearsTheFlagSoTheNextPracticePreloadReplacesIt) {
    awaitOutcome(m_manager->restartSectionAudioCache());
    const QString check = UiI18n::tr(QStringLiteral("common.check.entire.audioCache"));
    EXPECT_TRUE(m_overlay->labels.contains(check + QStringLiteral(" 1/1")));
    // With the flag down, the next practice preload starts a new task instead of joining this one.
    EXPECT_FALSE(m_preloadFlag);
    const auto checkTask = m_preloader.currentTask();

    const auto practice = awaitOutcome(m_manager->ensurePracticeAudioPreload());
    EXPECT_NE(*practice.value, checkTask);
    EXPECT_TRUE(m_preloadFlag);
}

TEST_F(PreloadManagerTest, anAccentChangeForgetsLoadedSourcesBeforeTheSectionIsCheckedAgain) {
    awaitOutcome(m_manager->ensurePracticeAudioPreload());
    ASSERT_EQ(m_loaded.size(), 3);

    awaitOutcome(m_manager->restartAfterAccentChange());
    // The restart may return before its loads are done, so the test takes the running task and
    // waits for that.
    const auto running = m_preloader.currentTask();
    ASSERT_TRUE(running);
    ASSERT_TRUE(QTest::qWaitFor([&] { return running->isDone(); }, 5000));

    // Every word was loaded again, under the new accent, and the resolver was cleared first.
    EXPECT_EQ(m_resolverClears, 1);
    // Three loads from the first preload and three after the change; sources kept from before
    // would have left it at 3.
    EXPECT_EQ(m_loaded.size(), 6);
    EXPECT_FALSE(m_preloadFlag);
}

TEST_F(PreloadManagerTest, recordingPreloadsEveryWordAndStopsWhenCancelled) {
    std::vector<std::pair<int, int>> reports;
    // An empty list counts as success and still gives one report, 0 of 0.
    const auto empty = awaitOutcome(m_manager->preloadAllForRecording(
        [] { return false; }, [&](int d, int t) { reports.emplace_back(d, t); }, {}));
    EXPECT_TRUE(*empty.value);
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{0, 0}}));

    reports.clear();
    const auto all = awaitOutcome(m_manager->preloadAllForRecording(
        [] { return false; }, [&](int d, int t) { reports.emplace_back(d, t); }, m_words));
    EXPECT_TRUE(*all.value);
    // Only the last report is fixed; how many come before it is left open.
    EXPECT_EQ(reports.back(), std::make_pair(3, 3));

    // Cancelled at its first report, before the task is even handed back.
    m_words = {wordAt(5), wordAt(6)};
    // The report callback is empty here, so the manager has to cope without one. Cancelling gives
    // false, not an error.
    const auto cancelled = awaitOutcome(
        m_manager->preloadAllForRecording([] { return true; }, {}, m_words));
    EXPECT_FALSE(*cancelled.value);
}

TEST_F(PreloadManagerTest, cancellingForgetsTheRunAndTheMissingAudioPreparation) {
    m_holdLoads = true;
    auto running = m_manager->ensurePracticeAudioPreload();
    m_manager->cancelPendingWork();
    // These hold right after the cancel, while the first call is still waiting.
    EXPECT_FALSE(m_preloadFlag);
    EXPECT_EQ(m_preloader.currentTask(), nullptr);
    m_gate.release();
    m_timers.advance(4000);
    const auto task = awaitOutcome(std::move(running));
    ASSERT_TRUE(task.value);
    // The cancelled call may return no task or the cancelled one; both are accepted.
    if (*task.value) {
        EXPECT_TRUE((*task.value)->isCancelled());
    }
    m_holdLoads = false;
    awaitOutcome(m_manager->ensurePracticeAudioPreload());
    // The second preparation shows that cancelling dropped the first; a joined run would have left
    // the count at 1.
    EXPECT_EQ(m_missingPrepared.size(), 2);
}

}  // namespace
}  // namespace corvanta
