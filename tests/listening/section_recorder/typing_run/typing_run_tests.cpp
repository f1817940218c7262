#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QSignalSpy>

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

    bool mounted = true;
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
