/*
 * Checks StartupProgressTracker against a real AppProcessingController, so that a test can compare
 * the tracker's own stage, message and diagnostic with the task the controller shows. Time moves
 * only when a test advances the fake clock, which feeds the tracker's time and the timers of both
 * objects. A fixture test begins a run, changes its stage or records an error, and then reads one
 * or both objects. A run can be tracked without being active: a newer task hides it, which stops
 * ordinary stage updates but not the failure report. The diagnosticText tests need no run and call
 * the static function directly.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "../overlay/overlay_fakes.h"
#include "app_processing_controller.h"
#include "services/auth/app_startup_progress.h"
#include "startup_fakes.h"

namespace corvanta {
namespace {

using testing::FakeClock;
using testing::FakeFrames;

// The tracker takes errors as exception_ptr. The concrete type matters too, because the expected
// diagnostics begin their error line with "std::runtime_error: " followed by this text.
std::exception_ptr failure(const std::string& text) {
    return std::make_exception_ptr(std::runtime_error(text));
}

// A tracker over its own processing controller, fake frames and a fake clock. The catalogue
// knows one stage only.
class StartupProgressTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared below, so the clock and the frames exist
    // before the controller takes them, and the controller exists before the tracker gets its
    // address.
    StartupProgressTest()
        : processing(frames, clock.timers()),
          progress(StartupProgressTracker::Options{
              clock.clock(), clock.timers(), &processing,
              [](const QString& key) {
                  // Handing the key back unchanged is how this catalogue reports a miss. The tests
                  // rely on that to reach the tracker's built-in texts.
                  return key == QStringLiteral("startup.loading.session") ? QStringLiteral("Restoring")
                                                                          : key;
              }}) {}

    // The clock outlives the frames, which hold timers of it.
    FakeClock clock;
    std::shared_ptr<FakeFrames> frames = std::make_shared<FakeFrames>();
    AppProcessingController processing;
    // Declared last so that it is destroyed first, while the controller it points to still exists.
    StartupProgressTracker progress;
};

TEST_F(StartupProgressTest, stageTextComesFromTheCatalogueThenTheFallbackThenTheKey) {
    // The first key is the one the catalogue knows. The next three are missing there and get the
    // tracker's built-in Chinese texts, and the last is known to neither, so the key itself is
    // shown.
    const struct {
        const char* key;
        QString text;
    } cases[] = {
        {"startup.loading.session", QStringLiteral("Restoring")},
        {"startup.loading.guestAccount", QStringLiteral("正在恢复游客账号…")},
        {"startup.loading.startupError", QStringLiteral("启动初始化失败，等待重新登录…")},
        {"loading.page.data", QStringLiteral("加载中…")},
        {"startup.loading.unknown", QStringLiteral("startup.loading.unknown")},
    };
    // The stage only follows updateKey while the run is active, so a run has to be begun before
    // the loop.
    progress.begin(QStringLiteral("loading.page.data"), true);
    for (const auto& c : cases) {
        progress.updateKey(QString::fromUtf8(c.key));
        EXPECT_EQ(progress.message(), c.text) << c.key;
        EXPECT_EQ(progress.stageKey(), QString::fromUtf8(c.key));
    }
}

// The guest stage follows the account's guest flag alone: a guest address on a full account
// restores as a session.
TEST_F(StartupProgressTest, sessionLoadingStageFollowsTheGuestFlag) {
    LoginUser guest;
    guest.isGuest = true;
    LoginUser upgraded;
    upgraded.guestEmail = QStringLiteral("guest_1@guest.example");
    // Only isGuest set to true selects the guest stage. A default user and no user at all both
    // count as a session, as does the account that merely has a guestEmail.
    const struct {
        std::optional<LoginUser> user;
        const char* stage;
    } cases[] = {
        {guest, "startup.loading.guestAccount"},
        {upgraded, "startup.loading.session"},
        {LoginUser{}, "startup.loading.session"},
        {std::nullopt, "startup.loading.session"},
    };
    progress.begin(QStringLiteral("loading.page.data"), true);
    for (const auto& c : cases) {
        progress.updateSessionLoading(c.user);
        EXPECT_EQ(progress.stageKey(), QString::fromUtf8(c.stage));
    }
}

TEST_F(StartupProgressTest, beginShowsOneBlockingTaskOnTheLoadingPageAndCloseEndsIt) {
    progress.begin();
    ASSERT_TRUE(progress.isActive());
    ASSERT_EQ(processing.entryCount(), 1);
    EXPECT_TRUE(processing.state().blocksInteraction);
    EXPECT_FALSE(processing.state().dismissible);
    EXPECT_TRUE(processing.state().showInStartupLoadingPage);
    // The default key is missing from the fixture's catalogue, so this is the tracker's built-in
    // text.
    EXPECT_EQ(processing.state().message, QStringLiteral("正在加载语言配置…"));

    // a second begin replaces the first run and its task
    progress.begin(QStringLiteral("startup.loading.localAccount"), false);
    // The count would be 2 if begin left the earlier run's task open.
    EXPECT_EQ(processing.entryCount(), 1);

    progress.close();
    EXPECT_FALSE(progress.isActive());
    EXPECT_EQ(processing.entryCount(), 0);
    EXPECT_TRUE(progress.stageKey().isEmpty());
    EXPECT_TRUE(progress.message().isEmpty());
    EXPECT_EQ(progress.totalElapsed().count(), 0);
    // A ticker that outlived its run would go on firing for a tracker with nothing to show.
    EXPECT_EQ(clock.activeTimers(StartupProgressTracker::kTickMs), 0);
}

TEST_F(StartupProgressTest, sameStageKeepsItsClockAndProgressIsNormalisedForTheTask) {
    progress.begin();
    clock.advance(3000);
    // Setting the current key again must not restart the stage clock, so 3 s remain on it. The
    // different key below sets it back to 0, while the total still counts from begin.
    progress.updateKey(StartupProgressTracker::kDefaultKey);
    EXPECT_EQ(progress.currentStageElapsed(), std::chrono::seconds(3));
    progress.updateKey(QStringLiteral("startup.loading.interfaceText"));
    EXPECT_EQ(progress.currentStageElapsed().count(), 0);
    EXPECT_EQ(progress.totalElapsed(), std::chrono::seconds(3));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Finite values are clamped to the range 0 to 1, so 1.7 becomes 1.0 and -0.2 becomes 0.0. NaN,
    // infinity and a missing value all end as nullopt, meaning no known progress.
    const struct {
        std::optional<double> given;
        std::optional<double> stored;
    } cases[] = {{1.7, 1.0}, {-0.2, 0.0}, {0.25, 0.25}, {nan, std::nullopt},
                 {inf, std::nullopt}, {std::nullopt, std::nullopt}};
    for (const auto& c : cases) {
        progress.updateMessage(QStringLiteral("Copying"), c.given);
        // Comparing optionals also catches a NaN that slipped through: NaN equals nothing, not
        // even itself, whereas two nullopt values are equal.
        EXPECT_EQ(progress.progress(), c.stored);
        EXPECT_EQ(processing.state().progress, c.stored);
        // A free message belongs to no catalogue key, so it clears the stage key instead of
        // leaving the previous one beside an unrelated text.
        EXPECT_TRUE(progress.stageKey().isEmpty());
        EXPECT_EQ(processing.state().message, QStringLiteral("Copying"));
    }
}

TEST_F(StartupProgressTest, tickerNotifiesEverySecondAndDiagnosticsShowFromThirtySeconds) {
    QSignalSpy changed(&progress, &StartupProgressTracker::changed);
    progress.begin();
    // Drops the signals begin itself sent, so that the count below holds ticks only.
    changed.clear();
    // One tick a second gives 29 in 29.9 s; the thirtieth is still 100 ms away.
    clock.advance(29900);
    EXPECT_EQ(changed.count(), 29);
    EXPECT_FALSE(progress.shouldShowDiagnostics());
    // This brings the total to exactly 30 s, which shows that the limit itself is included.
    clock.advance(100);
    EXPECT_TRUE(progress.shouldShowDiagnostics());
    progress.close();
    EXPECT_FALSE(progress.shouldShowDiagnostics());
}

TEST_F(StartupProgressTest, supersededTaskStopsStagesButNotTheFailureReport) {
    QSignalSpy changed(&progress, &StartupProgressTracker::changed);
    progress.begin();
    // The handle is kept because closing it later is what brings the start-up task back on screen.
    const AppProcessingTaskPtr newer = processing.show(QStringLiteral("Importing"));

    // the start-up task is hidden: the stage updates stop, and so does the ticker
    EXPECT_FALSE(progress.isActive());
    progress.updateKey(QStringLiteral("startup.loading.interfaceText"));
    // The update was ignored, not queued: the stage is still the one begin set.
    EXPECT_EQ(progress.stageKey(), StartupProgressTracker::kDefaultKey);
    clock.advance(1000);
    EXPECT_EQ(clock.activeTimers(StartupProgressTracker::kTickMs), 0);

    // a start-up failure is still kept and shown, and the banner still comes after 30 s
    progress.recordError(failure("restore broke"), QString(), QStringLiteral("应用启动初始化"));
    // Unlike updateKey, this changes the stage while the start-up task is hidden.
    progress.showStartupError();
    EXPECT_TRUE(progress.diagnostic().contains(QStringLiteral("restore broke")));
    EXPECT_EQ(progress.stageKey(), StartupProgressTracker::kStartupErrorKey);
    changed.clear();
    // One second passed before the failure, so 29 more reach the 30 s limit, which is counted from
    // begin and not from the error. No ticker was left before the error, so at least 28 signals
    // also prove that reporting it started one again.
    clock.advance(29000);
    EXPECT_GE(changed.count(), 28);
    EXPECT_TRUE(progress.shouldShowDiagnostics());

    // once the newer task ends, the start-up task is back on screen with the error stage
    newer->close();
    EXPECT_TRUE(progress.isActive());
    // The text set while the task was hidden is the one shown when it returns.
    EXPECT_EQ(processing.state().message, QStringLiteral("启动初始化失败，等待重新登录…"));
}

// The login flow and the session retry begin a run only when none is active and close only the
// run they began; after a failed start-up hidden by a newer task they must still do both.
TEST_F(StartupProgressTest, loginRunsAfterAFailedSupersededStartupAreClosedByTheirOwnCaller) {
    progress.begin();
    const AppProcessingTaskPtr loginTask = processing.show(QStringLiteral("Signing in"));
    progress.recordError(failure("offline"), QString(), QStringLiteral("应用启动初始化"));
    progress.showStartupError();

    const auto loginFlow = [&](const QString& key) {
        // Read before begin, which would make the run active and hide who started it.
        const bool began = !progress.isActive();
        if (began) {
            progress.begin(key, true);
        } else {
            progress.updateKey(key);
        }
        progress.updateKey(QStringLiteral("startup.loading.account"));
        EXPECT_TRUE(progress.isActive());
        // Closing depends on who began the run. A flow that joined a run already in progress
        // leaves it open for its owner.
        if (began && progress.isActive()) {
            progress.close();
        }
        return began;
    };
    // The login's own task hides the failed start-up run, so isActive is false and the flow begins
    // a new run. That begin replaces the failed one, and the close then leaves neither a tracked
    // run nor its diagnostic.
    EXPECT_TRUE(loginFlow(QStringLiteral("startup.loading.deviceLocation")));
    EXPECT_FALSE(progress.isTracking());
    EXPECT_TRUE(progress.diagnostic().isEmpty());
    EXPECT_EQ(processing.entryCount(), 1);  // only the login's own task is left

    // the retry of the session begins a blocking run; a login inside it only updates it
    loginTask->close();
    progress.begin(QStringLiteral("startup.loading.localAccount"), false);
    EXPECT_TRUE(progress.isActive());
    // Here the retry's run is active, so the flow only moves its stage and returns false; the run
    // stays open until the close below.
    EXPECT_FALSE(loginFlow(QStringLiteral("startup.loading.deviceLocation")));
    EXPECT_TRUE(progress.isActive());
    EXPECT_EQ(progress.stageKey(), QStringLiteral("startup.loading.account"));
    progress.close();
    EXPECT_EQ(processing.entryCount(), 0);
}

// The same call is made before, during and after a run. Only the middle one leaves a diagnostic:
// close clears what was kept, and the late error does not bring it back.
TEST_F(StartupProgressTest, errorsAreRecordedOnlyWhileTracking) {
    progress.recordError(failure("early"), QString(), QStringLiteral("x"));
    EXPECT_TRUE(progress.diagnostic().isEmpty());
    progress.begin(StartupProgressTracker::kDefaultKey, true);
    progress.recordError(failure("kept"), QString(), QStringLiteral("x"));
    EXPECT_TRUE(progress.diagnostic().contains(QStringLiteral("kept")));
    progress.close();
    progress.recordError(failure("late"), QString(), QStringLiteral("x"));
    EXPECT_TRUE(progress.diagnostic().isEmpty());
}

TEST(StartupDiagnosticTextTest, hasThreeLinesAndIsCutAtTenThousandCharacters) {
    // The stage label is trimmed, while the line break inside the stack text is kept.
    EXPECT_EQ(StartupProgressTracker::diagnosticText(failure("boom"), QStringLiteral("f1\nf2"),
                                                     QStringLiteral("  加载界面文案 ")),
              QStringLiteral("阶段: 加载界面文案\n异常: std::runtime_error: boom\n堆栈:\nf1\nf2"));
    // A blank stage drops its whole line, but the stack heading stays even without a stack.
    EXPECT_EQ(StartupProgressTracker::diagnosticText(failure("boom"), QString(), QStringLiteral(" ")),
              QStringLiteral("异常: std::runtime_error: boom\n堆栈:\n"));

    const QString prefix = QStringLiteral("异常: std::runtime_error: boom\n堆栈:\n");
    // The prefix has 33 characters, so 9967 more make exactly 10000, the longest text left uncut.
    const QString fits(10000 - prefix.size(), QLatin1Char('s'));
    EXPECT_EQ(StartupProgressTracker::diagnosticText(failure("boom"), fits, QString()),
              prefix + fits);
    // One character over the limit: the first 10000 are kept and the notice is added after them,
    // so the result is longer than 10000.
    const QString cut = StartupProgressTracker::diagnosticText(failure("boom"),
                                                                fits + QLatin1Char('t'), QString());
    EXPECT_EQ(cut, prefix + fits + QStringLiteral("\n…详情已截断"));
}

TEST(StartupDiagnosticTextTest, errorTextIsCleanedAndCredentialsAreMasked) {
    const QString cookie = QStringLiteral("ann@example.com#tok-9f8e7d");
    const QString deviceToken = QStringLiteral("dev-123456");
    // The list holds an empty entry besides the two real values. It has to be passed over, since
    // an empty string matches at every position.
    const QString text = StartupProgressTracker::diagnosticText(
        failure("GET https://api.example.com:8443/member/info failed for "
                "ann@example.com#tok-9f8e7d with dev-123456"),
        QStringLiteral("at send(ann@example.com#tok-9f8e7d)"), QStringLiteral("恢复登录会话"),
        {cookie, deviceToken, QString()});
    EXPECT_FALSE(text.contains(QStringLiteral("tok-9f8e7d"))) << text.toStdString();
    EXPECT_FALSE(text.contains(deviceToken)) << text.toStdString();
    // Host and port are not in the list given above, so diagnosticText has to remove them by
    // itself.
    EXPECT_FALSE(text.contains(QStringLiteral("api.example.com"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("8443"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("***"))) << text.toStdString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("阶段: 恢复登录会话\n异常: std::runtime_error: ")));
    // The stack text is masked like the error text, and the whole listed value turns into a single
    // mask.
    EXPECT_TRUE(text.endsWith(QStringLiteral("堆栈:\nat send(***)")));
}

TEST_F(StartupProgressTest, recordedErrorsAskTheSecretSourceEachTime) {
    QString secret = QStringLiteral("first#secret");
    progress.setSecretSource([&] { return QStringList{secret}; });
    progress.begin(StartupProgressTracker::kDefaultKey, true);
    // Changed after begin on purpose. A tracker that had read the source once, when it was set or
    // when the run began, would mask the first value and leave this one readable.
    secret = QStringLiteral("second#secret");
    progress.recordError(failure("rejected second#secret"), QString(), QString());
    EXPECT_EQ(progress.diagnostic(), QStringLiteral("异常: std::runtime_error: rejected ***\n堆栈:\n"));
}

}  // namespace
}  // namespace corvanta
