#include "devserver_fixture.h"
#include "practice_account_fixture.h"
#include "services/backend/backend_api.h"
#include "services/backend/corvanta_authorization.h"
#include "services/network/wire_network_client.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/sync/cloud_practice_data_sync_service.h"
#include "outcome_text.h"
#include "task_outcome.h"

#include <QSslCertificate>

#include <gtest/gtest.h>

namespace corvanta::testing {
namespace {

const QString kDemoEmail = QStringLiteral("demo@corvanta.test");

// The sync against the stand-in backend, signed in as the demo learner.
class SyncOnDevServer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
        auto* network = new WireNetworkClient(QSslCertificate::fromPath(server.caFile()), nullptr);
        api = std::make_unique<BackendApi>(
            new BackendHttpClient(network, BackendCrypto(), server.baseUrl()));
        const qsizetype seen = server.outputLines().size();
        ASSERT_FALSE(test::awaitOutcome(api->requestVerifyCode(kDemoEmail, "en")).error);
        const auto login =
            test::awaitOutcome(api->emailLogin(kDemoEmail, server.lastLoginCode(kDemoEmail, seen)));
        ASSERT_FALSE(login.error);
        user = *login.value;
        writeCorvantaAuthorization(user.cookie);
        CloudPracticeDataSyncService::Options options;
        options.api = api.get();
        service = std::make_unique<CloudPracticeDataSyncService>(std::move(options));
    }
    void TearDown() override {
        service.reset();
        api->dispose();
        clearCorvantaAuthorization();
    }

    QStringList fileNames() { return server.practiceFileNames(kDemoEmail); }
    QStringList callPaths() { return server.practiceCallPaths(kDemoEmail); }
    test::Outcome<PracticeDataSyncResult> sync() {
        return test::awaitOutcome(service->syncLatest(user));
    }
    static void givenLocal(const Json& data) {
        PracticeDataStorage storage;
        PracticeDataSaveOptions options;
        options.persistSyncMetadata = true;
        ASSERT_TRUE(test::awaitOutcome(storage.saveCorpusData(data, options)).value);
    }

    DevServer server;
    PracticeAccountFixture account{kDemoEmail};
    std::unique_ptr<BackendApi> api;
    LoginUser user;
    std::unique_ptr<CloudPracticeDataSyncService> service;
};

TEST_F(SyncOnDevServer, aWholeUploadThenAPatchThenNothingToDo) {
    // GIVEN local practice data and an empty cloud
    givenLocal(Json::parse(R"({"timestamp": "1700000000", "review_data": {"apple": 1}})"));

    // WHEN it syncs THEN the whole data is stored under its stamp
    const auto first = sync();
    ASSERT_FALSE(first.error);
    EXPECT_EQ(first.value->status, PracticeDataSyncStatus::uploaded);
    EXPECT_EQ(fileNames(), QStringList{"1700000000.json"});

    // AND WHEN the learner practises and it syncs again THEN a patch makes the next file
    PracticeAccountFixture::givenStored("review_data", Json::parse(R"({"apple": 2})"), true);
    const auto second = sync();
    ASSERT_FALSE(second.error);
    EXPECT_EQ(second.value->status, PracticeDataSyncStatus::uploaded);
    EXPECT_EQ(callPaths().filter("-v3").size(), 1);
    EXPECT_EQ(fileNames().size(), 2);
    const auto history = test::awaitOutcome(service->listCloudHistory(user));
    const auto newest =
        test::awaitOutcome(api->downloadPracticeDataFile(kDemoEmail, history.value->front()));
    EXPECT_EQ((*newest.value)["corpus_data"]["review_data"]["apple"], 2);

    // AND WHEN nothing changed THEN the third sync transfers nothing
    const qsizetype calls = callPaths().size();
    const auto third = sync();
    ASSERT_FALSE(third.error);
    EXPECT_EQ(third.value->status, PracticeDataSyncStatus::upToDate);
    EXPECT_EQ(callPaths().mid(calls), QStringList{"/member/get-history-files"});
}

TEST_F(SyncOnDevServer, aFreshDeviceTakesASisterProductFileAndAFailedCallChangesNothing) {
    // GIVEN only a sister-product file in the cloud and no local data
    ASSERT_TRUE(server.seedPracticeFile(
        kDemoEmail, "1700000500.json", "BRIMWELL",
        R"({"corpus_data": {"timestamp": "1700000500", "review_data": {"pear": 4}}})"));
    // WHEN the first history call fails THEN the sync fails and nothing is local
    ASSERT_TRUE(server.failNextPracticeCalls("/member/get-history-files", 500));
    EXPECT_TRUE(sync().error);
    EXPECT_FALSE(test::awaitOutcome(PracticeDataStorage::readCorpusData()).value->get());

    // AND WHEN it syncs again THEN the sister-product file becomes the local data
    const auto result = sync();
    ASSERT_FALSE(result.error);
    EXPECT_EQ(result.value->status, PracticeDataSyncStatus::downloaded);
    const auto local = test::awaitOutcome(PracticeDataStorage::readCorpusData());
    ASSERT_TRUE(*local.value);
    EXPECT_EQ((**local.value)["review_data"]["pear"], 4);
    EXPECT_EQ((**local.value)["cloud_file_name"], "1700000500.json");
}

// GIVEN local practice data and a newer cloud file WHEN its download gets a bad reply of each
// kind THEN the sync skips the file and names it, the local data stays, and the next sync with a
// good reply takes the file
TEST_F(SyncOnDevServer, aNewerCloudFileWithABadReplyIsSkippedAndTheLocalDataKept) {
    givenLocal(Json::parse(R"({"timestamp": "1700000000", "review_data": {"apple": 1}})"));
    ASSERT_TRUE(server.seedPracticeFile(
        kDemoEmail, "1700000500.json", "",
        R"({"corpus_data": {"timestamp": "1700000500", "review_data": {"pear": 4}}})"));
    for (const char* kind : {"truncated", "deep", "wrong_types", "lone_surrogate", "nul"}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(server.serveBadReplies(QStringLiteral("/member/get-practiced-data-from-name"),
                                           {QString::fromLatin1(kind)}));
        const auto result = sync();
        ASSERT_FALSE(result.error) << test::errorText(result);
        EXPECT_EQ(result.value->status, PracticeDataSyncStatus::upToDate);
        EXPECT_EQ(result.value->skippedCloudFile, QStringLiteral("1700000500.json"));
        const auto local = test::awaitOutcome(PracticeDataStorage::readCorpusData());
        ASSERT_TRUE(*local.value);
        EXPECT_EQ((**local.value)["review_data"], Json::parse(R"({"apple": 1})"));
    }
    const auto good = sync();
    ASSERT_FALSE(good.error);
    EXPECT_EQ(good.value->status, PracticeDataSyncStatus::downloaded);
}

}  // namespace
}  // namespace corvanta::testing
