#include "app_update_controller.h"
#include "eventually.h"
#include "fake_app_update_service.h"
#include "memory_preference_store.h"
#include "task_outcome.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;
using Status = AppUpdateController::Status;

constexpr qint64 kHour = 60LL * 60 * 1000;
constexpr qint64 kStart = 1767000000000;

using testing::FakeAppUpdateService;

AppUpdateCheckResult releaseOf(const char* version, const char* build = "", bool force = false) {
    AppUpdateCheckResult result = testing::newerRelease(version, build, force);
    result.downloadUrls.clear();
    result.downloadUrl.reset();
    return result;
}

class AppUpdateControllerTest : public ::testing::Test {
protected:
    void SetUp() override { m_controller = makeController(); }

    std::unique_ptr<AppUpdateController> makeController() {
        m_service = new FakeAppUpdateService();
        m_service->result = releaseOf("1.5.0", "12");
        AppUpdateController::Options options;
        options.service = m_service;
        options.preferences = [this] { return &m_store; };
        options.nowMs = [this] { return m_now; };
        return std::make_unique<AppUpdateController>(options);
    }
    void givenLastCheck(qint64 at) { m_store.setInt(QStringLiteral("app_update_last_check_ms"), at); }
    std::optional<qint64> lastCheck() const {
        return m_store.getInt(QStringLiteral("app_update_last_check_ms"));
    }

    MemoryPreferenceStore m_store;
    qint64 m_now = kStart;
    FakeAppUpdateService* m_service = nullptr;
    std::unique_ptr<AppUpdateController> m_controller;
};

struct GateCase {
    std::string name;
    qint64 sinceLast;
    bool force;
    bool runs;
};

class SilentCheckGateTest : public AppUpdateControllerTest,
                            public ::testing::WithParamInterface<GateCase> {};

// GIVEN a last successful check some time ago WHEN a silent check is asked for THEN it runs
// only after 4 hours or when forced; a time in the future waits too.
TEST_P(SilentCheckGateTest, runsWhenDue) {
    givenLastCheck(m_now - GetParam().sinceLast);
    awaitOutcome(m_controller->checkForUpdateSilently(GetParam().force));
    EXPECT_EQ(m_service->checks, GetParam().runs ? 1 : 0);
    EXPECT_EQ(lastCheck(), GetParam().runs ? m_now : m_now - GetParam().sinceLast);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SilentCheckGateTest,
    ::testing::Values(GateCase{"three_h_59", 4 * kHour - 60000, false, false},
                      GateCase{"four_hours", 4 * kHour, false, true},
                      GateCase{"forced", 0, true, true},
                      GateCase{"future_time", -2 * kHour, false, false},
                      GateCase{"never", kStart, false, true}),
    [](const auto& info) { return info.param.name; });

// GIVEN a silent check that is running WHEN a forced one is asked for THEN one request serves
// both, and both complete together.
TEST_F(AppUpdateControllerTest, concurrentChecksShareOneRequest) {
    m_service->hold = true;
    bool firstDone = false;
    bool secondDone = false;
    auto first = [&]() -> QCoro::Task<> {
        co_await m_controller->checkForUpdateSilently();
        firstDone = true;
    };
    auto second = [&]() -> QCoro::Task<> {
        co_await m_controller->checkForUpdateSilently(true);
        secondDone = true;
    };
    auto a = first();
    auto b = second();
    EXPECT_EQ(m_controller->status(), Status::checking);
    EXPECT_EQ(m_service->checks, 1);
    m_service->gate.release();
    ASSERT_EVENTUALLY(firstDone && secondDone, 5000);
    EXPECT_EQ(m_service->checks, 1);
    EXPECT_EQ(m_controller->status(), Status::idle);
    EXPECT_TRUE(m_controller->hasAvailableUpdate());
}

// GIVEN checks that fail or find nothing WHEN they end THEN a failure keeps the earlier result
// and the stored time, and a result without an update is noUpdate.
TEST_F(AppUpdateControllerTest, outcomesOfTheSilentCheck) {
    awaitOutcome(m_controller->checkForUpdateSilently(true));
    ASSERT_TRUE(m_controller->hasAvailableUpdate());
    m_now += kHour;
    m_service->fail = true;
    awaitOutcome(m_controller->checkForUpdateSilently(true));
    EXPECT_EQ(m_controller->status(), Status::idle);
    EXPECT_TRUE(m_controller->hasAvailableUpdate());
    EXPECT_EQ(lastCheck(), kStart);
    m_service->fail = false;
    m_service->result = releaseOf("1.4.0");
    awaitOutcome(m_controller->checkForUpdateSilently(true));
    EXPECT_EQ(m_controller->status(), Status::noUpdate);
    EXPECT_FALSE(m_controller->hasAvailableUpdate());
}

// GIVEN a silenced optional release WHEN the same, a rebuilt and a mandatory release are asked
// about THEN only the same release is silenced, the token names platform, version and build,
// and the choice survives a new controller.
TEST_F(AppUpdateControllerTest, silencingOneRelease) {
    const AppUpdateCheckResult release = releaseOf("1.5.0", "12");
    QSignalSpy changed(m_controller.get(), &AppUpdateController::changed);
    m_controller->suppressUpdateForVersion(release);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(m_store.getString(QStringLiteral("app_update_suppressed_release")),
              QStringLiteral("linux:1.5.0:12"));
    EXPECT_EQ(AppUpdateController::suppressionToken(releaseOf("1.5.0")), QStringLiteral("linux:1.5.0:"));
    EXPECT_TRUE(m_controller->isUpdateSuppressed(release));
    EXPECT_FALSE(m_controller->isUpdateSuppressed(releaseOf("1.5.0", "13")));
    EXPECT_FALSE(m_controller->isUpdateSuppressed(releaseOf("1.5.0", "12", true)));
    auto again = makeController();
    EXPECT_TRUE(again->isUpdateSuppressed(release));

    // A silenced release still counts as available.
    awaitOutcome(m_controller->checkForUpdateSilently(true));
    EXPECT_EQ(m_controller->status(), Status::idle);
    EXPECT_TRUE(m_controller->hasAvailableUpdate());
}

// GIVEN a mandatory release WHEN it is silenced THEN nothing is stored and nobody is told.
TEST_F(AppUpdateControllerTest, mandatoryReleaseIsNeverSilenced) {
    QSignalSpy changed(m_controller.get(), &AppUpdateController::changed);
    m_controller->suppressUpdateForVersion(releaseOf("1.5.0", "12", true));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(m_store.contains(QStringLiteral("app_update_suppressed_release")));
}

// GIVEN staged-installer keys from an older client WHEN initialised THEN all five are removed,
// the version is read, and no check starts without being asked.
TEST_F(AppUpdateControllerTest, initializeRemovesStagedKeys) {
    for (const char* key : {"app_update_staged_version", "app_update_staged_target_path",
                            "app_update_staged_directory_path", "app_update_staged_type",
                            "app_update_staged_requires_elevation"}) {
        m_store.setString(QString::fromLatin1(key), QStringLiteral("x"));
    }
    awaitOutcome(m_controller->initialize(false));
    for (const QString& key : m_store.keys()) {
        EXPECT_FALSE(key.startsWith(QLatin1String("app_update_staged_"))) << key.toStdString();
    }
    EXPECT_EQ(m_controller->currentVersion()->version(), QStringLiteral("1.4.0"));
    EXPECT_EQ(m_service->checks, 0);
}

// GIVEN results published by a page WHEN they have or lack an update THEN the status follows
// and the newest result replaces the last.
TEST_F(AppUpdateControllerTest, publishedResults) {
    m_controller->publishCheckResult(releaseOf("1.4.0"));
    EXPECT_EQ(m_controller->status(), Status::noUpdate);
    EXPECT_FALSE(m_controller->hasAvailableUpdate());
    m_controller->publishCheckResult(releaseOf("1.6.0"));
    EXPECT_EQ(m_controller->status(), Status::idle);
    EXPECT_EQ(m_controller->lastResult()->latestVersion.version(), QStringLiteral("1.6.0"));
}

}  // namespace
}  // namespace corvanta
