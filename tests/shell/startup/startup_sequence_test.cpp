/*
 * Drives runAppStartupSequence with steps that mostly just write to a log, and checks their order,
 * the stages shown and what happens when a step hangs or throws. A test replaces the steps it
 * cares about and then starts the sequence, which reports true or false when it ends. The sequence
 * moves on only while the test draws frames, turns the Qt event loop and advances the fake clock,
 * so the helpers do all three by hand.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>

#include <QCoro/QCoroSignal>

#include "../overlay/overlay_fakes.h"
#include "app_processing_controller.h"
#include "app_startup_sequence.h"
#include "services/auth/app_startup_progress.h"
#include "startup_fakes.h"

namespace corvanta {
namespace {

using testing::FakeClock;
using testing::FakeFrames;

// A step that completes only when the test says so.
class Gate : public QObject {
    Q_OBJECT
public:
    // An open gate is passed at once. Waiting for the signal then would hang, because it has
    // already been sent.
    QCoro::Task<> wait() {
        if (!m_open) {
            co_await qCoro(this, &Gate::opened);
        }
    }
    void open() {
        // Set before the signal, so that a wait begun by whatever the signal resumes returns at
        // once.
        m_open = true;
        Q_EMIT opened();
    }
Q_SIGNALS:
    void opened();

private:
    bool m_open = false;
};

class StartupSequenceTest : public ::testing::Test {
protected:
    StartupSequenceTest()
        : processing(frames, clock.timers()),
          progress(StartupProgressTracker::Options{clock.clock(), clock.timers(), &processing,
                                                    [](const QString& key) { return key; }}) {
        QObject::connect(&progress, &StartupProgressTracker::changed, [this] {
            // The tracker also signals on its ticks and after close. Repeats of the last key and
            // the empty key are dropped, which leaves the list of distinct stages in order.
            if (!progress.stageKey().isEmpty() &&
                (stages.isEmpty() || stages.last() != progress.stageKey())) {
                stages << progress.stageKey();
            }
        });
        steps.progress = &progress;
        steps.timers = clock.timers();
        steps.startAppUpdate = [this] { log << "update"; };
        steps.initializeLocale = [this]() -> QCoro::Task<> {
            log << "locale";
            co_return;
        };
        steps.initializeTexts = [this]() -> QCoro::Task<> {
            log << "texts";
            co_return;
        };
        // The phase name goes into the same log as the steps, so its place between them is checked
        // too.
        steps.setCrashPhase = [this](const QString& phase) { log << phase; };
        steps.initializeSession = [this]() -> QCoro::Task<> {
            log << "session";
            co_return;
        };
        steps.configureCrashUpload = [this] { log << "upload"; };
    }

    // Runs the sequence, drawing frames and turning the event loop until it ends or `untilMs`
    // of fake time have passed.
    std::optional<bool> run(qint64 untilMs = 0) {
        std::optional<bool> result;
        // The steps are a parameter, not a capture: a coroutine keeps its parameters in its own
        // frame, while captures would vanish with this temporary lambda at the first suspension.
        [](AppStartupSteps s, std::optional<bool>& out) -> QCoro::Task<> {
            out = co_await runAppStartupSequence(std::move(s));
        }(steps, result);
        // With the default of 0 this makes up to 11 passes, elapsed 0 to 1000. A sequence that has
        // not ended by then gives nullopt, which equals neither true nor false in the tests.
        for (qint64 elapsed = 0; !result && elapsed <= untilMs + 1000; elapsed += 100) {
            // Several rounds at the same fake time let one resumed step lead to the next before
            // the clock moves.
            for (int i = 0; i < 5; ++i) {
                frames->drawFrame();
                QCoreApplication::processEvents();
            }
            if (!result) {
                clock.advance(100);
            }
        }
        return result;
    }

    std::shared_ptr<FakeFrames> frames = std::make_shared<FakeFrames>();
    FakeClock clock;
    AppProcessingController processing;
    StartupProgressTracker progress;
    AppStartupSteps steps;
    QStringList log;
    QStringList stages;
};

TEST_F(StartupSequenceTest, runsTheStepsInOrderOnScreenAndClosesWhenDone) {
    steps.initializeLocale = [this]() -> QCoro::Task<> {
        log << "locale";
        // nothing starts before the blocking overlay has been drawn
        EXPECT_TRUE(processing.state().visible);
        co_return;
    };
    EXPECT_EQ(run(), std::optional<bool>(true));
    EXPECT_EQ(log, (QStringList{"update", "locale", "texts", "startup.auth_restore", "session",
                                "upload"}));
    // The logging session step sets no stage, so none appears between the interface texts and
    // completion.
    EXPECT_EQ(stages, (QStringList{"startup.loading.languagePackage",
                                   "startup.loading.interfaceText", "startup.loading.complete"}));
    EXPECT_FALSE(progress.isTracking());
    EXPECT_EQ(processing.entryCount(), 0);
}

TEST_F(StartupSequenceTest, aLocaleThatNeverAnswersGivesWayAfterEightSeconds) {
    // Not opened in this test, so the locale step can end only through the sequence's own time
    // limit.
    Gate never;
    steps.initializeLocale = [&]() -> QCoro::Task<> { co_await never.wait(); };
    Gate texts;
    steps.initializeTexts = [&]() -> QCoro::Task<> {
        // The count is in microseconds: 8 s are 8000000, which this division turns into the 8000
        // expected below.
        log << QStringLiteral("texts at %1").arg(progress.totalElapsed().count() / 1000);
        co_await texts.wait();
    };
    std::optional<bool> result;
    [](AppStartupSteps s, std::optional<bool>& out) -> QCoro::Task<> {
        out = co_await runAppStartupSequence(std::move(s));
    }(steps, result);
    // 79 steps of 100 ms stop at 7.9 s, just short of the limit. The test steps by hand instead of
    // calling run because it has to look at the tracker on both sides of that limit.
    for (int i = 0; i < 79; ++i) {
        frames->drawFrame();
        QCoreApplication::processEvents();
        clock.advance(100);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(progress.stageKey(), StartupProgressTracker::kDefaultKey);  // 7.9 s: still waiting
    clock.advance(100);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(progress.stageKey(), QStringLiteral("startup.loading.interfaceText"));
    EXPECT_TRUE(progress.diagnostic().startsWith(
        QStringLiteral("阶段: 初始化语言设置\n异常: corvanta::TaskTimedOut: ")))
        << progress.diagnostic().toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("texts at 8000"))) << log.join(", ").toStdString();

    // Until now this gate held the sequence in the texts stage, so the stage and the timeout's
    // diagnostic could be read before the run closed and cleared them.
    texts.open();
    for (int i = 0; i < 5 && !result; ++i) {
        frames->drawFrame();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(result, std::optional<bool>(true));
}

TEST_F(StartupSequenceTest, failingTextsAreNotedAndStartupGoesOn) {
    steps.initializeTexts = []() -> QCoro::Task<> {
        throw std::runtime_error("catalogue unreadable");
        // Not reached, but its presence makes the lambda a coroutine. The exception is therefore
        // stored in the task and rethrown where the sequence awaits it, instead of escaping from
        // the call.
        co_return;
    };
    QString diagnostic;
    steps.initializeSession = [&]() -> QCoro::Task<> {
        // Copied while the run is still open; once run returns, the tracker has been closed and
        // its diagnostic is empty.
        diagnostic = progress.diagnostic();
        co_return;
    };
    EXPECT_EQ(run(), std::optional<bool>(true));
    EXPECT_EQ(diagnostic, QStringLiteral("阶段: 加载界面文案\n异常: std::runtime_error: "
                                         "catalogue unreadable\n堆栈:\n"));
}

TEST_F(StartupSequenceTest, aFailedSessionStartKeepsTheErrorStageOpenEvenWhenSuperseded) {
    AppProcessingTaskPtr newer;
    steps.initializeSession = [&]() -> QCoro::Task<> {
        // another part of the application shows its own task meanwhile
        newer = processing.show(QStringLiteral("Checking"));
        throw std::runtime_error("restore failed");
        co_return;
    };
    EXPECT_EQ(run(), std::optional<bool>(false));
    // The upload step comes after the session, so a failed session leaves it out.
    EXPECT_FALSE(log.contains(QStringLiteral("upload")));
    EXPECT_TRUE(progress.isTracking());
    EXPECT_EQ(progress.stageKey(), StartupProgressTracker::kStartupErrorKey);
    EXPECT_TRUE(progress.diagnostic().startsWith(
        QStringLiteral("阶段: 应用启动初始化\n异常: std::runtime_error: restore failed")));
    // The limit counts from begin, so 30 s more are enough however much fake time run used.
    clock.advance(30000);
    EXPECT_TRUE(progress.shouldShowDiagnostics());
    newer->close();
    EXPECT_TRUE(progress.isActive());
}

}  // namespace
}  // namespace corvanta

#include "startup_sequence_test.moc"
