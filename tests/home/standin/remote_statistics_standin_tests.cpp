#include <gtest/gtest.h>

#include "devserver_environment.h"
#include "practice_account_fixture.h"
#include "services/backend/corvanta_authorization.h"
#include "task_outcome.h"
#include "tools_overview_remote_statistics.h"

namespace corvanta {
namespace {

[[maybe_unused]] ::testing::Environment* const standIn =
    ::testing::AddGlobalTestEnvironment(new testing::DevServerEnvironment);

// The process's own loader over the application's backend, the stand-in: its demo catalogue
// has two active article books of 2 and 3 sections (a third is retired) and one classic book
// of one section.
TEST(HomeRemoteStatisticsStandIn, countsTheOnlineSectionsAndTheLearnersNotesAndBackups) {
    testing::DevServer* server = testing::DevServerEnvironment::server().get();
    ASSERT_TRUE(server->isRunning());
    const QString email = QStringLiteral("lin@corvanta.test");
    testing::PracticeAccountFixture account{email};
    LoginUser learner;
    learner.email = email;
    learner.cookie = server->loginAuthorization(email);
    writeCorvantaAuthorization(learner.cookie);

    const auto outcome =
        test::awaitOutcome(ToolsOverviewFeatureRemoteStatisticsLoader::shared().load(learner));

    ASSERT_TRUE(outcome.value);
    EXPECT_EQ(outcome.value->articleCount, 5);
    EXPECT_EQ(outcome.value->bookCount, 1);
    EXPECT_EQ(outcome.value->noteCount, 1);
    EXPECT_EQ(outcome.value->cloudBackupCount, 0);
    EXPECT_EQ(outcome.value->localBackupCount, 0);
}

}  // namespace
}  // namespace corvanta
