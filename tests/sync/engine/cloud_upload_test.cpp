#include "sync_engine_fixture.h"

#include "uii18n.h"

#include <QTest>

namespace corvanta::testing {
namespace {

const Json kBaseline = Json::parse(
    R"({"timestamp": "100", "cloud_file_name": "100.json", "review_data": {"apple": 1}})");

Json cloudCopy(const Json& inner) {
    Json copy = inner;
    copy.erase("cloud_file_name");
    return Json{{"corpus_data", copy}};
}

class CloudUpload : public SyncEngineTest {
protected:
    // A learner whose last sync stored the baseline as "100.json", and the cloud still has it.
    void givenSyncedAt100() {
        givenBaseline(kBaseline);
        cloud->givenFile("100.json", cloudCopy(kBaseline));
    }
};

TEST_F(CloudUpload, aChangedShardGoesAsAPatchAndBecomesTheBaseline) {
    // GIVEN a synced learner who then practised
    givenSyncedAt100();
    givenLocal(Json::parse(R"({"timestamp": "150", "review_data": {"apple": 2}})"));

    // WHEN the sync runs
    const auto result = sync();

    // THEN one patch against "100.json" carries the change; the baseline is the sent data
    ASSERT_FALSE(result.error);
    EXPECT_EQ(result.value->status, PracticeDataSyncStatus::uploaded);
    EXPECT_EQ(result.value->cloudFileName, QStringLiteral("150.json"));
    EXPECT_EQ(cloud->count("patch"), 1);
    EXPECT_EQ(cloud->count("whole"), 0);
    EXPECT_EQ(cloud->named("150.json")->content["corpus_data"]["review_data"]["apple"], 2);
    EXPECT_EQ(baselineInner()["cloud_file_name"], "150.json");
    EXPECT_EQ(baselineInner()["review_data"]["apple"], 2);
    EXPECT_FALSE(PracticeDataStorage::dirtyShardKeys());
    const auto latest = test::awaitOutcome(PracticeDataStorage::readLatestCloudFileName());
    EXPECT_EQ(latest.value->value_or(QString()), QStringLiteral("150.json"));
}

TEST_F(CloudUpload, aPatchOfOnlyTheTimeStampSendsNothing) {
    // GIVEN local data that differs from the baseline only in its time stamp
    givenSyncedAt100();
    givenLocal(Json::parse(R"({"timestamp": "150", "review_data": {"apple": 1}})"));

    // WHEN it is uploaded on request
    const auto result = test::awaitOutcome(service->uploadCurrentData(learner(), {}, "150"));

    // THEN nothing is sent, the dirty keys are cleared and the baseline's file is named
    ASSERT_FALSE(result.error);
    EXPECT_FALSE(result.value->uploaded);
    EXPECT_EQ(result.value->message, UiI18n::tr("data.changes.yet.uploadRequired"));
    EXPECT_EQ(result.value->cloudFileName, QStringLiteral("100.json"));
    EXPECT_EQ(cloud->count("patch") + cloud->count("whole"), 0);
    EXPECT_FALSE(PracticeDataStorage::dirtyShardKeys());
    EXPECT_EQ(baselineInner()["cloud_file_name"], "100.json");
}

TEST_F(CloudUpload, aRefusedPatchFallsBackToTheWholeDataAndOtherFailuresKeepEverything) {
    // GIVEN a synced learner whose cloud copy the patch cannot apply to
    givenSyncedAt100();
    cloud->files.front().content = Json{{"corpus_data", Json::object()}};
    givenLocal(Json::parse(R"({"timestamp": "150", "review_data": {"apple": 2}})"));

    // WHEN the sync runs THEN code 1 sends the whole data under the same time stamp
    const auto first = sync();
    ASSERT_FALSE(first.error);
    EXPECT_EQ(cloud->calls.filter("patch").size(), 1);
    EXPECT_EQ(cloud->calls.filter("whole").join(""), QStringLiteral("whole 150"));
    EXPECT_EQ(cloud->lastWhole["corpus_data"]["review_data"]["apple"], 2);

    // AND GIVEN a later change the backend refuses with another code
    givenLocal(Json::parse(R"({"timestamp": "160", "review_data": {"apple": 3}})"));
    cloud->failNextCode = 500;
    const auto second = sync();

    // THEN the failure propagates and the baseline and dirty keys stay
    EXPECT_TRUE(second.error);
    EXPECT_EQ(baselineInner()["cloud_file_name"], "150.json");
    EXPECT_TRUE(PracticeDataStorage::dirtyShardKeys());
}

TEST_F(CloudUpload, theBaselinePreflightSendsWholeWhenTheBaselineFileIsGone) {
    // GIVEN a baseline whose file the cloud no longer lists
    givenBaseline(kBaseline);
    cloud->givenFile("90.json", cloudCopy(kBaseline));
    givenLocal(Json::parse(R"({"timestamp": "150", "review_data": {"apple": 2}})"));

    // WHEN the data is uploaded on request with a time stamp (baseline preflight only)
    const auto result = test::awaitOutcome(service->uploadCurrentData(learner(), {}, "170"));

    // THEN the whole data goes under the given stamp
    ASSERT_FALSE(result.error);
    EXPECT_TRUE(result.value->uploaded);
    EXPECT_EQ(cloud->calls.filter("whole").join(""), QStringLiteral("whole 170"));
    EXPECT_EQ(cloud->count("patch"), 0);
}

TEST_F(CloudUpload, theTimeStampPreflightAppliesANewerCloudFileInstead) {
    // GIVEN a baseline at 100 and a newer cloud file from another device
    givenSyncedAt100();
    cloud->givenFile(
        "200.json",
        Json::parse(R"({"corpus_data": {"timestamp": "200", "review_data": {"pear": 5}}})"));
    givenLocal(Json::parse(R"({"timestamp": "150", "review_data": {"apple": 2}})"));

    // WHEN the current data is uploaded without a time stamp (time-stamp preflight)
    const auto result = test::awaitOutcome(service->uploadCurrentData(learner()));

    // THEN nothing is sent; the cloud file is the baseline and the local data
    ASSERT_FALSE(result.error);
    EXPECT_FALSE(result.value->uploaded);
    EXPECT_TRUE(result.value->downloadedInstead);
    EXPECT_EQ(result.value->cloudFileName, QStringLiteral("200.json"));
    EXPECT_EQ(cloud->count("patch") + cloud->count("whole"), 0);
    EXPECT_EQ(baselineInner()["cloud_file_name"], "200.json");
    EXPECT_EQ(local()["review_data"], Json::parse(R"({"pear": 5})"));
    EXPECT_EQ(local()["cloud_file_name"], "200.json");
}

TEST_F(CloudUpload, theTimeStampPreflightPatchesWhenTheCloudMatchesTheBaseline) {
    // GIVEN the cloud's newest file is the baseline's own
    givenSyncedAt100();
    givenLocal(Json::parse(R"({"timestamp": "150", "review_data": {"apple": 2}})"));

    // WHEN the current data is uploaded without a time stamp
    const auto result = test::awaitOutcome(service->uploadCurrentData(learner()));

    // THEN it goes as a patch
    ASSERT_FALSE(result.error);
    EXPECT_TRUE(result.value->uploaded);
    EXPECT_EQ(cloud->count("patch"), 1);
}

TEST_F(CloudUpload, aBlankOrUnusableStampIsReplacedAndMillisecondsAreKept) {
    // GIVEN data stamped in milliseconds and no history
    givenLocal(Json::parse(R"({"timestamp": "1700000000123", "review_data": {"x": 1}})"));

    // WHEN it syncs twice
    const auto first = sync();
    const auto second = sync();

    // THEN the first upload names the file after the stamp as it is, and the second finds the
    // cloud up to date instead of downloading that file again
    ASSERT_FALSE(first.error);
    EXPECT_EQ(first.value->status, PracticeDataSyncStatus::uploaded);
    EXPECT_EQ(cloud->calls.filter("whole").join(""), QStringLiteral("whole 1700000000123"));
    ASSERT_FALSE(second.error);
    EXPECT_EQ(second.value->status, PracticeDataSyncStatus::upToDate);
    EXPECT_EQ(cloud->count("download"), 0);

    // AND a stamp of letters is replaced by now before sending
    givenLocal(Json::parse(R"({"timestamp": "soon", "review_data": {"x": 2}})"));
    const auto byRequest = test::awaitOutcome(service->uploadCurrentData(learner(), {}, "abc"));
    ASSERT_FALSE(byRequest.error);
    const QString sent = cloud->calls.last().section(QLatin1Char(' '), -1);
    EXPECT_GT(sent.toLongLong(), 1700000000);
}

TEST_F(CloudUpload, theNextChangeAfterAMillisecondStampIsStampedInSeconds) {
    // GIVEN local data stamped in milliseconds, as a downloaded file may leave it
    givenLocal(Json::parse(R"({"timestamp": "1700000000123", "review_data": {"x": 1}})"));
    PracticeDataStorage::setClock([] { return qint64(1600000000); });

    // WHEN the learner changes something
    PracticeAccountFixture::givenStored("review_data", Json::parse(R"({"x": 2})"), true);
    PracticeDataStorage::setClock(nullptr);

    // THEN the new stamp is the next second, not the next millisecond
    EXPECT_EQ(local()["timestamp"], "1700000001");
}

TEST_F(CloudUpload, aShardChangedDuringThePatchIsInTheNextOne) {
    // GIVEN a synced learner with a change, whose patch upload waits at the backend
    givenSyncedAt100();
    givenLocal(Json::parse(
        R"({"timestamp": "150", "review_data": {"apple": 2}, "personal_book_ids": ["b1"]})"));
    CoroutineGate gate;
    cloud->patchGate = &gate;
    bool done = false;
    const auto syncing = [&]() -> QCoro::Task<> {
        co_await service->syncLatest(learner());
        done = true;
    };
    QCoro::Task<> running = syncing();

    // WHEN shard A changes while the upload waits, and shard B after it ended
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.parked() == 1; }, 10000));
    PracticeAccountFixture::givenStored("review_data", Json::parse(R"({"apple": 3})"), true);
    gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    PracticeAccountFixture::givenStored("personal_book_ids", Json::parse(R"(["b1", "b2"])"), true);
    const auto next = sync();

    // THEN the next patch carries both A and B
    ASSERT_FALSE(next.error);
    const QString patch = QString::fromStdString(cloud->lastPatch.dump());
    EXPECT_TRUE(patch.contains("/corpus_data/review_data")) << patch.toStdString();
    EXPECT_TRUE(patch.contains("/corpus_data/personal_book_ids")) << patch.toStdString();
    const FakePracticeDataCloud::Stored* newest = &cloud->files.front();
    EXPECT_EQ(newest->content["corpus_data"]["review_data"]["apple"], 3);
    EXPECT_EQ(newest->content["corpus_data"]["personal_book_ids"].size(), 2U);
}

TEST_F(CloudUpload, anAccountSwitchDuringTheSyncWritesNothing) {
    // GIVEN a sync whose history call waits
    givenSyncedAt100();
    givenLocal(Json::parse(R"({"timestamp": "150", "review_data": {"apple": 2}})"));
    CoroutineGate gate;
    cloud->historyGate = &gate;
    std::optional<test::Outcome<PracticeDataSyncResult>> outcome;
    auto running = [&]() -> QCoro::Task<> {
        outcome = test::Outcome<PracticeDataSyncResult>{};
        try {
            outcome->value = co_await service->syncLatest(learner());
        } catch (...) {
            outcome->error = std::current_exception();
        }
    };
    bool finished = false;
    const auto watching = [&]() -> QCoro::Task<> {
        co_await running();
        finished = true;
    };
    QCoro::Task<> task = watching();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.parked() == 1; }, 10000));

    // WHEN another account is bound and the call answers
    PracticeDataStorage::bindAccount(QStringLiteral("other@corvanta.test"));
    gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 10000));

    // THEN the sync is abandoned and nothing was sent or written for the first account
    EXPECT_TRUE(test::errorAs<StalePracticeDataSync>(*outcome));
    EXPECT_EQ(cloud->count("patch") + cloud->count("whole"), 0);
    PracticeDataStorage::bindAccount(kLearner);
    EXPECT_EQ(baselineInner()["cloud_file_name"], "100.json");
}

}  // namespace
}  // namespace corvanta::testing
