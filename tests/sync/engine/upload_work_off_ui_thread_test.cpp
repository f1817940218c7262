#include "sync_engine_fixture.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <cstdio>

namespace corvanta::testing {
namespace {

class UploadWork : public SyncEngineTest {
protected:
    void givenSyncedWith(const Json& inner) {
        givenBaseline(inner);
        Json copy = inner;
        copy.erase("cloud_file_name");
        cloud->givenFile(QString::fromStdString(inner["cloud_file_name"].get<std::string>()),
                         Json{{"corpus_data", copy}});
    }
};

// What the upload sent for this change when it built everything on the UI thread.
const std::string kSentBefore =
    R"([{"op":"replace","path":"/corpus_data/timestamp","value":"150"},{"op":"remove","path":"/corpus_data/review_data/gone"},{"op":"replace","path":"/corpus_data/review_data/apple","value":2},{"op":"replace","path":"/corpus_data/review_data/t~0x","value":4},{"op":"add","path":"/corpus_data/review_data/pear","value":{"n":1.5}},{"op":"remove","path":"/corpus_data/wrong_words/2"},{"op":"remove","path":"/corpus_data/wrong_words/1"},{"op":"replace","path":"/corpus_data/config/theme","value":"light"},{"op":"add","path":"/corpus_data/personal_book_ids/1","value":"b2"},{"op":"add","path":"/corpus_data/notes","value":{"n1":"hi"}}])";

const std::string kWholeSentBefore =
    R"({"corpus_data":{"timestamp":"150","review_data":{"apple":2,"t~x":3},"wrong_words":["x"]}})";

TEST_F(UploadWork, thePatchSentForAChangeIsTheOneSentBefore) {
    // GIVEN a synced learner who changed, added and removed entries in several kinds of fields,
    // with keys that need escaping
    givenSyncedWith(Json::parse(R"({
        "timestamp": "100", "cloud_file_name": "100.json",
        "review_data": {"apple": 1, "a/b": 2, "t~x": 3, "gone": 9},
        "wrong_words": ["x", "y", "z"], "config": {"theme": "dark"},
        "personal_book_ids": ["b1"], "untouched": {"k": 1}})"));
    givenLocal(Json::parse(R"({
        "timestamp": "150",
        "review_data": {"apple": 2, "a/b": 2, "t~x": 4, "pear": {"n": 1.5}},
        "wrong_words": ["x"], "config": {"theme": "light"},
        "personal_book_ids": ["b1", "b2"], "untouched": {"k": 1}, "notes": {"n1": "hi"}})"));

    // WHEN the sync uploads it
    const auto result = sync();

    // THEN the cloud receives the same patch as before, and the baseline is the sent data
    ASSERT_FALSE(result.error);
    ASSERT_EQ(result.value->status, PracticeDataSyncStatus::uploaded);
    EXPECT_EQ(cloud->count("patch"), 1);
    EXPECT_EQ(cloud->count("whole"), 0);
    EXPECT_EQ(cloud->lastPatch.dump(), kSentBefore);
    EXPECT_EQ(baselineInner()["cloud_file_name"], "150.json");
    EXPECT_EQ(baselineInner()["review_data"]["t~x"], 4);
    EXPECT_EQ(cloud->named("150.json")->content["corpus_data"]["notes"]["n1"], "hi");
}

TEST_F(UploadWork, theWholeDataSentWhenThePatchIsRefusedIsTheOneSentBefore) {
    // GIVEN a synced learner whose cloud copy the patch cannot apply to
    givenSyncedWith(Json::parse(
        R"({"timestamp": "100", "cloud_file_name": "100.json", "review_data": {"apple": 1}})"));
    cloud->files.front().content = Json{{"corpus_data", Json::object()}};
    givenLocal(Json::parse(
        R"({"timestamp": "150", "review_data": {"apple": 2, "t~x": 3}, "wrong_words": ["x"]})"));

    // WHEN the sync runs
    const auto result = sync();

    // THEN the whole data goes up as before, and the baseline is it under its file's name
    ASSERT_FALSE(result.error);
    EXPECT_EQ(cloud->count("whole"), 1);
    EXPECT_EQ(cloud->lastWhole.dump(), kWholeSentBefore);
    Json named = cloud->lastWhole["corpus_data"];
    named["cloud_file_name"] = "150.json";
    EXPECT_EQ(baselineInner(), named);
}

TEST_F(UploadWork, anAccountBoundWhileTheWorkerWaitsSendsAndWritesNothing) {
    // GIVEN a sync past its last call before the upload, whose background work cannot start
    givenSyncedWith(Json::parse(
        R"({"timestamp": "100", "cloud_file_name": "100.json", "review_data": {"apple": 1}})"));
    givenLocal(Json::parse(R"({"timestamp": "150", "review_data": {"apple": 2}})"));
    CoroutineGate gate;
    cloud->historyGate = &gate;
    std::optional<test::Outcome<PracticeDataSyncResult>> outcome;
    const auto running = [&]() -> QCoro::Task<> {
        test::Outcome<PracticeDataSyncResult> ended;
        try {
            ended.value = co_await service->syncLatest(learner());
        } catch (...) {
            ended.error = std::current_exception();
        }
        outcome = std::move(ended);
    };
    QCoro::Task<> task = running();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.parked() == 1; }, 10000));
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int threads = pool.maxThreadCount();
    pool.setMaxThreadCount(1);
    QSemaphore blocked;
    pool.start([&] { blocked.acquire(); });
    gate.release();
    QTest::qWait(100);

    // WHEN another account is bound before the work runs
    PracticeDataStorage::bindAccount(QStringLiteral("other@corvanta.test"));
    blocked.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 10000));
    pool.setMaxThreadCount(threads);

    // THEN the sync is dropped: nothing went up and the first account's baseline stayed
    EXPECT_TRUE(outcome->error);
    EXPECT_EQ(cloud->count("patch") + cloud->count("whole"), 0);
    PracticeDataStorage::bindAccount(kLearner);
    EXPECT_EQ(baselineInner()["cloud_file_name"], "100.json");
}

// A heavy learner's data: `books` shards of `words` entries each, and a review map.
Json heavyLearner(int books, int words) {
    Json data = Json::object();
    data["timestamp"] = "100";
    for (int b = 0; b < books; ++b) {
        Json book = Json::object();
        for (int w = 0; w < words; ++w) {
            book["word" + std::to_string(w)] =
                Json{{"answers", Json::array({1, 0, 1})}, {"note", "a note of a word"}};
        }
        data["book_" + std::to_string(b)] = std::move(book);
    }
    data["review_data"] = Json{{"apple", 1}};
    return data;
}

TEST_F(UploadWork, aHeavyLearnersUploadAfterOneAnswerPrintsItsLongestUiThreadStall) {
    // GIVEN a synced heavy learner who then answered one word
    Json inner = heavyLearner(20, 1500);
    inner["cloud_file_name"] = "100.json";
    givenSyncedWith(inner);
    inner.erase("cloud_file_name");
    inner["timestamp"] = "150";
    inner["review_data"]["apple"] = 2;
    givenLocal(inner);

    // WHEN the sync runs while a timer ticks on the UI thread
    qint64 longest = 0;
    QElapsedTimer sinceTick;
    sinceTick.start();
    QTimer ticking;
    ticking.setInterval(1);
    QObject::connect(&ticking, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.restart());
    });
    ticking.start();
    QElapsedTimer whole;
    whole.start();
    const auto result = sync();
    ticking.stop();

    // THEN it went up as a patch; the figures are printed, not asserted
    ASSERT_FALSE(result.error);
    EXPECT_EQ(result.value->status, PracticeDataSyncStatus::uploaded);
    EXPECT_EQ(cloud->count("patch"), 1);
    const qint64 wholeMs = whole.elapsed();
    // The fake cloud applies the patch on the UI thread, which the real one does not.
    QElapsedTimer patching;
    patching.start();
    const Json applied = cloud->named("100.json")->content.patch(cloud->lastPatch);
    std::printf("heavy upload: whole %lld ms, longest UI-thread stall %lld ms, of which the fake "
                "cloud applying the patch takes %lld ms\n",
                static_cast<long long>(wholeMs), static_cast<long long>(longest),
                static_cast<long long>(patching.elapsed()));
}

}  // namespace
}  // namespace corvanta::testing
