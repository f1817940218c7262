#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QSignalSpy>

#include "coroutine_gate.h"
#include "fake_timers.h"
#include "services/section_recorder/auto_typing_recorder_controller.h"

namespace corvanta {
namespace {

// A dictation page that records what the run does to it.
class FakeTypingPage : public RecorderTypingTarget {
public:
    explicit FakeTypingPage(QStringList words) {
        for (qsizetype i = 0; i < words.size(); ++i) {
            WordData word;
            word.word = words.at(i);
            word.originalIndex = i;
            m_words.append(word);
        }
    }

    bool isMounted() const override { return mounted; }
    QList<WordData> wordList() const override { return m_words; }
    qsizetype currentWordIndex() const override { return current; }
    QString targetWord() const override { return m_words.value(current).word; }
    void jumpToWord(qsizetype position) override {
        jumps.append(position);
        current = position;
    }
    void setAnswerText(const QString& text) override { answer = text; }
    void submit() override { submitted.append(answer); }
    bool isReviewInProgress() const override { return false; }
    void stopReview() override {}
    QObject* answerField() const override { return field; }

    bool mounted = true;
    QObject* field = nullptr;
    qsizetype current = 0;
    QString answer;
    QList<qsizetype> jumps;
    QStringList submitted;

private:
    QList<WordData> m_words;
};

QList<TypingPlanWord> givenPlan(const QStringList& words, const QStringList& typos) {
    QList<TypingPlanWord> plan;
    for (qsizetype i = 0; i < words.size(); ++i) {
        WordData word;
        word.word = words.at(i);
        word.originalIndex = i;
        const QString typo = typos.value(i);
        plan.append({word, typo.isEmpty(), typo.isEmpty() ? words.at(i) : typo});
    }
    return plan;
}

class TypingRun : public ::testing::Test {
protected:
    void start(FakeTypingPage* page, QList<TypingPlanWord> plan, qint64 charDelayMs = 150) {
        m_run.emplace(controller.startRecording(charDelayMs, std::move(plan), "Unit 1", 0.5, page));
    }
    bool finished() const { return m_run && m_run->isReady(); }

    testing::FakeTimers timers;
    AutoTypingRecorderController controller{timers.timers()};
    QSignalSpy completed{&controller, &AutoTypingRecorderController::completedDialogRequested};

    std::optional<QCoro::Task<>> m_overlayRun;

private:
    std::optional<QCoro::Task<>> m_run;
};

TEST_F(TypingRun, TypesSubmitsAndCountsEveryPlannedWord) {
    // GIVEN a page of two words, the second planned as a typo
    FakeTypingPage page({"apple", "pear"});
    start(&page, givenPlan({"apple", "pear"}, {"", "peer"}));
    EXPECT_TRUE(controller.isRecording());
    EXPECT_EQ(controller.currentIndex(), 1);

    // WHEN the run's time passes
    timers.advance(60'000);

    // THEN each word was jumped to, typed and submitted, and the completed dialog is asked for
    EXPECT_TRUE(finished());
    EXPECT_EQ(page.jumps, (QList<qsizetype>{0, 1}));
    EXPECT_EQ(page.submitted, (QStringList{"apple", "peer"}));
    EXPECT_EQ(controller.correctCount(), 1);
    EXPECT_EQ(controller.typoCount(), 1);
    EXPECT_FALSE(controller.isRecording());
    ASSERT_EQ(completed.count(), 1);
    EXPECT_EQ(completed.at(0).at(0).toString(), "Unit 1");
    EXPECT_EQ(timers.activeCount(), 0);
}

TEST_F(TypingRun, PauseHoldsTypingAndTheClockAndResumeGoesOn) {
    FakeTypingPage page({"apple"});
    start(&page, givenPlan({"apple"}, {}));
    // Mid-word: the 650 ms lead-in is over, five letters take at least 750 ms.
    timers.advance(1000);
    EXPECT_FALSE(page.answer.isEmpty());
    EXPECT_EQ(controller.elapsedSeconds(), 1);

    // WHEN paused: the slice under way may still end its letter, then everything holds
    controller.pause();
    timers.advance(AutoTypingRecorderController::kSliceMs);
    const QString typedBeforePause = page.answer;
    timers.advance(30'000);
    EXPECT_EQ(page.answer, typedBeforePause);
    EXPECT_EQ(controller.elapsedSeconds(), 1);
    EXPECT_TRUE(page.submitted.isEmpty());

    controller.resume();
    timers.advance(30'000);
    EXPECT_EQ(page.submitted, (QStringList{"apple"}));
    EXPECT_TRUE(finished());
}

TEST_F(TypingRun, StopAndEscapeEndTheRunWithTheCountsSoFar) {
    // GIVEN a run stopped by the Escape key during its second word
    FakeTypingPage page({"apple", "pear", "plum"});
    start(&page, givenPlan({"apple", "pear", "plum"}, {}));
    // The first word takes 3050–3300 ms with its wait; the second is being typed at 4000.
    timers.advance(4000);
    ASSERT_EQ(controller.currentIndex(), 2);
    QObject receiver;
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&receiver, &escape);

    // THEN it ends at its next slice and the completed dialog shows word 2 with one correct
    timers.advance(AutoTypingRecorderController::kSliceMs);
    EXPECT_TRUE(finished());
    EXPECT_FALSE(controller.isRecording());
    EXPECT_EQ(controller.currentIndex(), 2);
    EXPECT_EQ(controller.correctCount(), 1);
    EXPECT_EQ(page.submitted.size(), 1);
    EXPECT_EQ(completed.count(), 1);

}

TEST_F(TypingRun, AClosedPageEndsTheRunWithoutReachingIt) {
    // GIVEN a run whose page is destroyed while a word is being typed
    auto* page = new FakeTypingPage({"apple", "pear"});
    start(page, givenPlan({"apple", "pear"}, {}));
    timers.advance(900);
    delete page;

    // WHEN time goes on, THEN the run ends at its next wait, nothing is typed into the gone page
    // (the sanitizer would catch it) and no dialog opens
    timers.advance(60'000);
    EXPECT_TRUE(finished());
    EXPECT_FALSE(controller.isRecording());
    EXPECT_EQ(completed.count(), 0);

    // An unmounted page that still lives ends the run as well, before its next submit.
    FakeTypingPage hidden({"apple"});
    start(&hidden, givenPlan({"apple"}, {}));
    timers.advance(900);
    hidden.mounted = false;
    timers.advance(60'000);
    EXPECT_TRUE(hidden.submitted.isEmpty());
    EXPECT_EQ(completed.count(), 0);
}

TEST_F(TypingRun, AnEmptyPlanOpensNoDialogAndASecondStartIsIgnored) {
    FakeTypingPage page({"apple"});
    start(&page, {});
    timers.advance(100);
    EXPECT_TRUE(finished());
    EXPECT_EQ(completed.count(), 0);

    start(&page, givenPlan({"apple"}, {}));
    auto second = controller.startRecording(150, givenPlan({"pear"}, {}), "Other", 1.0, &page);
    EXPECT_TRUE(second.isReady());
    EXPECT_EQ(controller.totalWords(), 1);
    EXPECT_DOUBLE_EQ(controller.targetAccuracy(), 0.5);
    controller.stop();
    timers.advance(100);
}

TEST_F(TypingRun, TheOverlayEntryAndTheTypingFlagFollowTheRun) {
    // GIVEN views that record the overlay entry and the completed dialog
    QList<bool> overlay;
    QStringList dialogs;
    RecorderViewHooks hooks;
    hooks.setOverlayShown = [&](bool shown) { overlay.append(shown); };
    hooks.showCompletedDialog = [&](QString name, std::optional<SectionVideoRecordingResult> r) {
        dialogs.append(name);
        EXPECT_FALSE(r.has_value());
    };
    controller.setViewHooks(hooks);
    QObject field;
    QObject otherField;
    FakeTypingPage page({"apple"});
    page.field = &field;

    // WHEN a run with the overlay types its word
    m_overlayRun.emplace(controller.startRecording(150, givenPlan({"apple"}, {}), "Unit 1", 0.8,
                                                   &page, true));
    EXPECT_EQ(overlay, (QList<bool>{true}));
    timers.advance(700);

    // THEN only the page's own field shows the typing, and the entry goes with the run
    EXPECT_TRUE(controller.typesInto(&field));
    EXPECT_FALSE(controller.typesInto(&otherField));
    EXPECT_FALSE(controller.typesInto(nullptr));
    EXPECT_EQ(controller.session(), &page);
    timers.advance(60'000);
    EXPECT_FALSE(controller.typesInto(&field));
    EXPECT_EQ(controller.session(), nullptr);
    EXPECT_EQ(overlay, (QList<bool>{true, false}));
    EXPECT_EQ(dialogs, QStringList{"Unit 1"});
}

// A listening synthesis against views that record what they were asked to show.
class ListeningSynthesisRun : public ::testing::Test {
protected:
    void SetUp() override {
        RecorderViewHooks hooks;
        hooks.openProgressDialog = [this](ListeningSynthesisProgress* progress) {
            ++opened;
            shownProgress = progress;
        };
        hooks.closeProgressDialog = [this] { ++closed; };
        hooks.showError = [this](QString message) { errors.append(message); };
        hooks.showWarn = [this](QString message) { warnings.append(message); };
        hooks.showCompletedDialog = [this](QString name, std::optional<SectionVideoRecordingResult>) {
            completed.append(name);
        };
        hooks.synthesisErrorText = [](QString error) { return "failed: " + error; };
        controller.setViewHooks(hooks);
    }

    QList<WordData> givenWords(int count) {
        QList<WordData> words;
        for (int i = 0; i < count; ++i) {
            WordData word;
            word.word = QStringLiteral("w%1").arg(i);
            words.append(word);
        }
        return words;
    }

    void synthesize(FakeTypingPage* page, int wordCount = 12) {
        m_run.emplace(controller.startOffscreenListeningSynthesis("Chapter", "Book", "Unit 1",
                                                                  givenWords(wordCount), page));
    }
    bool finished() {
        QCoreApplication::processEvents();
        return m_run && m_run->isReady();
    }

    testing::FakeTimers timers;
    AutoTypingRecorderController controller{timers.timers()};
    int opened = 0;
    int closed = 0;
    QPointer<ListeningSynthesisProgress> shownProgress;
    QStringList errors;
    QStringList warnings;
    QStringList completed;

private:
    std::optional<QCoro::Task<>> m_run;
};

TEST_F(ListeningSynthesisRun, EndsWithTheNotSupportedTextAsAnErrorAndNoDialog) {
    FakeTypingPage page({});
    synthesize(&page);
    ASSERT_TRUE(finished());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(errors, QStringList{QStringLiteral("当前系统环境暂不支持 Apple AVAssetWriter 硬件编码管道")});
    EXPECT_TRUE(completed.isEmpty());
    // The counts read the whole section as correct, and nothing records.
    EXPECT_EQ(controller.totalWords(), 12);
    EXPECT_EQ(controller.correctCount(), 12);
    EXPECT_DOUBLE_EQ(controller.targetAccuracy(), 1.0);
    EXPECT_FALSE(controller.isRecording());
    ASSERT_TRUE(controller.lastResult().has_value());
    EXPECT_FALSE(controller.lastResult()->success);
}

TEST_F(ListeningSynthesisRun, ClosesTheProgressDialogEvenWhenThePageHasGone) {
    // GIVEN a synthesis that is still running when its page is closed
    testing::CoroutineGate gate;
    controller.setListeningSynthesis([&](QString, QString, QString, QList<WordData>,
                                         std::function<bool()>,
                                         std::function<void(double, QString)> onProgress)
                                         -> QCoro::Task<SectionVideoRecordingResult> {
        onProgress(0.5, "half");
        auto wait = gate.wait();
        co_await wait;
        co_return SectionVideoRecordingResult{true, "/videos/a.mp4", "a.mp4", 10, 7, {}};
    });
    FakeTypingPage page({});
    synthesize(&page);
    ASSERT_TRUE(shownProgress);
    EXPECT_DOUBLE_EQ(shownProgress->progress(), 0.5);
    EXPECT_EQ(shownProgress->status(), "half");
    page.mounted = false;

    // WHEN it ends, THEN the dialog nothing else could close is closed, and nothing is shown
    gate.release();
    ASSERT_TRUE(finished());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(completed.isEmpty());
    EXPECT_EQ(controller.elapsedSeconds(), 7);
}

TEST_F(ListeningSynthesisRun, AThrownErrorIsShownCleanedAndASuccessOpensTheCompletedDialog) {
    controller.setListeningSynthesis([](QString, QString, QString, QList<WordData>,
                                        std::function<bool()>, std::function<void(double, QString)>)
                                         -> QCoro::Task<SectionVideoRecordingResult> {
        throw std::runtime_error("write failed at https://files.example.test:8443/x");
        co_return SectionVideoRecordingResult{};
    });
    FakeTypingPage page({});
    synthesize(&page);
    ASSERT_TRUE(finished());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.at(0).startsWith("failed: write failed")) << errors.at(0).toStdString();
    EXPECT_FALSE(errors.at(0).contains("example.test")) << errors.at(0).toStdString();
    EXPECT_EQ(closed, 1);

    controller.setListeningSynthesis([](QString, QString, QString, QList<WordData>,
                                        std::function<bool()>, std::function<void(double, QString)>)
                                         -> QCoro::Task<SectionVideoRecordingResult> {
        co_return SectionVideoRecordingResult{true, "/videos/a.mp4", "a.mp4", 10, 7, {}};
    });
    synthesize(&page);
    ASSERT_TRUE(finished());
    EXPECT_EQ(completed, QStringList{"Unit 1"});
}

TEST_F(ListeningSynthesisRun, TheStopButtonClosesCancelsAndWarnsOnce) {
    testing::CoroutineGate gate;
    controller.setListeningSynthesis([&](QString, QString, QString, QList<WordData>,
                                         std::function<bool()> isCancelled,
                                         std::function<void(double, QString)>)
                                         -> QCoro::Task<SectionVideoRecordingResult> {
        auto wait = gate.wait();
        co_await wait;
        EXPECT_TRUE(isCancelled());
        co_return SectionVideoRecordingResult::failure("a.mp4", "用户已取消");
    });
    FakeTypingPage page({});
    synthesize(&page);
    ASSERT_TRUE(shownProgress);
    shownProgress->stop();
    EXPECT_EQ(closed, 1);
    gate.release();
    ASSERT_TRUE(finished());
    QCoreApplication::processEvents();
    // Closed by the stop button alone; the learner's cancel is no error.
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(warnings, QStringList{QStringLiteral("已停止随身听录制")});
}

TEST(KeystrokeDelay, IsClampedTo40To350) {
    struct Case {
        char16_t c;
        qint64 base;
        int jitter;
        int delay;
    };
    const Case cases[] = {
        {u'a', 2000, 0, 350}, {u'a', 30, 0, 40},    {u'a', 30, 40, 50},   {u' ', 30, 0, 70},
        {u' ', 30, 40, 110},  {u'-', 150, 10, 200}, {u'\'', 150, 0, 190}, {u'a', 150, 20, 150},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutoTypingRecorderController::keystrokeDelayMs(QChar(c.c), c.base, c.jitter),
                  c.delay)
            << c.base << " " << c.jitter;
}

}  // namespace
}  // namespace corvanta
