/*
 * Checks that the startup tracker ignores stage updates and errors until begin is called, keeps
 * the latest stage and error while active, and drops its diagnostic on close. A second test checks
 * the length limit of the diagnostic text.
 */
#include "services/auth/app_startup_progress.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace corvanta {
namespace {

std::exception_ptr failure(const std::string& text) {
    return std::make_exception_ptr(std::runtime_error(text));
}

TEST(StartupProgressTrackerTest, keepsStageAndOneDiagnosticOnlyWhileActive) {
    StartupProgressTracker progress;
    progress.updateKey(QStringLiteral("startup.loading.session"));
    progress.recordError(failure("offline"), {}, QStringLiteral("恢复登录会话"));
    EXPECT_FALSE(progress.isActive());
    EXPECT_TRUE(progress.stageKey().isEmpty());
    EXPECT_TRUE(progress.diagnostic().isEmpty());

    progress.begin(QStringLiteral("startup.loading.account"), true);
    progress.updateKey(QStringLiteral("startup.loading.syncCheck"));
    progress.recordError(failure("first"), {}, QStringLiteral("x"));
    // The second error replaces "first" rather than adding to it, and the stage label loses its
    // surrounding spaces in the stored text.
    progress.recordError(failure("offline"), QStringLiteral("frame 1"),
                         QStringLiteral("  同步练习数据 "));
    EXPECT_TRUE(progress.isActive());
    EXPECT_EQ(progress.stageKey(), QStringLiteral("startup.loading.syncCheck"));
    EXPECT_EQ(
        progress.diagnostic(),
        QStringLiteral("阶段: 同步练习数据\n异常: std::runtime_error: offline\n堆栈:\nframe 1"));

    progress.close();
    EXPECT_FALSE(progress.isActive());
    EXPECT_TRUE(progress.diagnostic().isEmpty());
}

TEST(StartupProgressTrackerTest, longDiagnosticIsCutWithAMarker) {
    const QString text = StartupProgressTracker::diagnosticText(
        failure("boom"), QString(20000, QLatin1Char('s')), QStringLiteral(" "));
    EXPECT_TRUE(text.startsWith(QStringLiteral("异常: ")));
    // The 7 extra characters are the marker itself: a newline, the ellipsis and five Chinese
    // characters. The limit therefore bounds the text kept before the marker, not the total.
    EXPECT_EQ(text.size(), StartupProgressTracker::kDiagnosticLimit + 7);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n…详情已截断")));
}

}  // namespace
}  // namespace corvanta
