// The sync where both computers moved on from the last common copy: the cloud's newest file and
// this computer's changes are merged, saved here, then sent as the new newest file.
#include "sync_engine_fixture.h"

#include <QSignalSpy>

namespace corvanta::testing {
namespace {

// One section with one word, answered the given texts (the last typed last).
Json book(std::initializer_list<const char*> typed) {
    Json history = Json::array();
    int t = 1000;
    for (const char* text : typed) {
        history.insert(history.begin(), Json{{"t", t += 10}, {"v", text}, {"p", 1}});
    }
    Json data = Json::parse(R"([{"chapter_data": [{"id": "s1", "words_data": [{"id": "w1",
        "word": "apple"}]}]}])");
    data[0]["chapter_data"][0]["words_data"][0]["input_history"] = std::move(history);
    return data;
}

QStringList typedIn(const Json& data) {
    QStringList typed;
    for (const Json& entry : data["book"][0]["chapter_data"][0]["words_data"][0]["input_history"]) {
        typed << QString::fromStdString(entry.value("v", std::string()));
    }
    typed.sort();
    return typed;
}

class CloudMerge : public SyncEngineTest {
protected:
    // Both computers started from 100.json (aaqa); the other one has since sent 200.json.
    void givenBothMovedOn(std::initializer_list<const char*> here,
                          std::initializer_list<const char*> there) {
        givenBaseline(Json{{"timestamp", "100"}, {"cloud_file_name", "100.json"},
                           {"book", book({"aaqa"})}});
        givenLocal(Json{{"timestamp", "150"}, {"book", book(here)}});
        cloud->givenFile(QStringLiteral("100.json"),
                         Json{{"corpus_data", {{"timestamp", "100"}, {"book", book({"aaqa"})}}}});
        cloud->givenFile(QStringLiteral("200.json"),
                         Json{{"corpus_data", {{"timestamp", "200"}, {"book", book(there)}}}});
    }
    QSignalSpy merged{&PracticeDataSyncNotices::instance(),
                      &PracticeDataSyncNotices::answersMergedIn};
};

// GIVEN answers typed here and there since the common copy WHEN the sync runs THEN this
// computer, the cloud's newest file and the new baseline hold every answer once, and the
// learner is told once
TEST_F(CloudMerge, answersOfBothComputersEndUpEverywhere) {
    givenBothMovedOn({"aaqa", "ccqc"}, {"aaqa", "bbqb"});

    const auto result = sync();

    ASSERT_FALSE(result.error);
    EXPECT_EQ(result.value->status, PracticeDataSyncStatus::uploaded);
    EXPECT_TRUE(result.value->answersMergedIn);
    const QStringList all{"aaqa", "bbqb", "ccqc"};
    EXPECT_EQ(typedIn(local()), all);
    ASSERT_EQ(cloud->count(QStringLiteral("whole")), 1) << cloud->calls.join('|').toStdString();
    EXPECT_EQ(cloud->calls.filter(QStringLiteral("download")),
              QStringList{QStringLiteral("download 200.json")});
    const Json newest = cloud->files.front().content["corpus_data"];
    EXPECT_EQ(typedIn(newest), all);
    EXPECT_GT(std::stoll(newest.value("timestamp", std::string("0"))), 200);
    EXPECT_EQ(cloud->files.front().file.name, QString::fromStdString(
                                                  newest.value("timestamp", std::string()) +
                                                  ".json"));
    EXPECT_EQ(typedIn(baselineInner()), all);
    EXPECT_EQ(merged.count(), 1);
    // The next sync finds both sides in step.
    cloud->calls.clear();
    const auto again = sync();
    ASSERT_FALSE(again.error);
    EXPECT_EQ(again.value->status, PracticeDataSyncStatus::upToDate);
    EXPECT_EQ(cloud->calls, QStringList{QStringLiteral("history")});
    EXPECT_EQ(merged.count(), 1);
}

// GIVEN only the cloud moved on WHEN the sync runs THEN the cloud's file simply replaces the
// local data, without a word to the learner
TEST_F(CloudMerge, onlyTheCloudMovedDownloadsSilently) {
    givenBothMovedOn({"aaqa"}, {"aaqa", "bbqb"});

    const auto result = sync();

    ASSERT_FALSE(result.error);
    EXPECT_EQ(result.value->status, PracticeDataSyncStatus::downloaded);
    EXPECT_FALSE(result.value->answersMergedIn);
    EXPECT_EQ(typedIn(local()), (QStringList{"aaqa", "bbqb"}));
    EXPECT_EQ(merged.count(), 0);
}

// GIVEN local data that differs from the baseline only by what the store wrote for itself,
// without a newer time stamp WHEN the cloud moved on THEN its file is simply taken
TEST_F(CloudMerge, aDifferenceWithoutANewerStampIsNoChangeToMerge) {
    givenBothMovedOn({"aaqa"}, {"aaqa", "bbqb"});
    givenLocal(Json{{"timestamp", "100"},
                    {"book", book({"aaqa"})},
                    {"learning_statistics", {{"corpus_data_replacement_revision", 3}}}});

    const auto result = sync();

    ASSERT_FALSE(result.error);
    EXPECT_EQ(result.value->status, PracticeDataSyncStatus::downloaded);
    EXPECT_EQ(typedIn(local()), (QStringList{"aaqa", "bbqb"}));
    EXPECT_EQ(merged.count(), 0);
}

// GIVEN a merge whose upload fails WHEN the sync runs, and runs again THEN the merged data is
// already here after the first, and the second sends it without merging or telling again
TEST_F(CloudMerge, aFailedUploadAfterTheMergeIsFinishedByTheNextSync) {
    givenBothMovedOn({"aaqa", "ccqc"}, {"aaqa", "bbqb"});
    cloud->failNextUploadCode = 500;

    const auto failed = sync();

    ASSERT_TRUE(failed.error);
    const QStringList all{"aaqa", "bbqb", "ccqc"};
    EXPECT_EQ(typedIn(local()), all);
    EXPECT_EQ(cloud->files.front().file.name, QStringLiteral("200.json"));
    cloud->calls.clear();
    const auto retried = sync();
    ASSERT_FALSE(retried.error);
    EXPECT_EQ(retried.value->status, PracticeDataSyncStatus::uploaded);
    EXPECT_EQ(cloud->calls.filter(QStringLiteral("download")).size(), 0)
        << cloud->calls.join('|').toStdString();
    EXPECT_EQ(typedIn(cloud->files.front().content["corpus_data"]), all);
    EXPECT_EQ(merged.count(), 1);
}

// GIVEN a restored data set WHEN it is sent as replaced data THEN it goes up whole with its own
// time stamp, even though a newer cloud file exists, and becomes the baseline
TEST_F(CloudMerge, replacedDataGoesUpWhole) {
    givenBothMovedOn({"aaqa", "ccqc"}, {"aaqa", "bbqb"});
    givenLocal(Json{{"timestamp", "300"}, {"book", book({"rrqr"})}});

    const auto result = test::awaitOutcome(service->uploadReplacedData(learner()));

    ASSERT_FALSE(result.error);
    EXPECT_EQ(cloud->calls, QStringList{QStringLiteral("whole 300")});
    EXPECT_EQ(typedIn(cloud->files.front().content["corpus_data"]), QStringList{"rrqr"});
    EXPECT_EQ(baselineInner().value("cloud_file_name", std::string()), "300.json");
    EXPECT_EQ(merged.count(), 0);
}

}  // namespace
}  // namespace corvanta::testing
