#include "sync_engine_fixture.h"

#include "services/backup/local_backup_files.h"
#include "services/practice_data/practice_data_draft_store.h"
#include "services/practice_data/practice_data_files.h"
#include "services/practice_data/practice_data_layout.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/storage/app_file_store_io.h"

#include <QDateTime>
#include <QFile>

#include "recording_practice_files.h"

namespace corvanta::testing {
namespace {

class CloudDownload : public SyncEngineTest {};

TEST_F(CloudDownload, aNumberedFileBecomesTheLocalDataAndTheBaselineWithoutAnUpload) {
    // GIVEN local records and a newer cloud file whose reply carries the served-file marker
    givenLocal(Json::parse(R"({"timestamp": "100", "review_data": {"apple": 1}})"));
    cloud->givenFile(
        "300.json",
        Json::parse(R"({"corpus_data": {"timestamp": "7", "review_data": {"pear": 2}}})"));
    const int mutationsBefore = PracticeDataStorage::revisions().localMutationRevision();

    // WHEN the sync runs
    const auto result = sync();

    // THEN the file's name and number are the local and the baseline's sync fields
    ASSERT_FALSE(result.error);
    EXPECT_EQ(result.value->status, PracticeDataSyncStatus::downloaded);
    EXPECT_EQ(result.value->cloudFileName, QStringLiteral("300.json"));
    const Json now = local();
    EXPECT_EQ(now["cloud_file_name"], "300.json");
    EXPECT_EQ(now["timestamp"], "300");
    EXPECT_EQ(now["review_data"], Json::parse(R"({"pear": 2})"));
    EXPECT_FALSE(now.contains("__corvanta_downloaded_file"));
    const Json baseline = baselineInner();
    EXPECT_EQ(baseline["cloud_file_name"], "300.json");
    EXPECT_EQ(baseline["timestamp"], "300");
    EXPECT_FALSE(baseline.contains("__corvanta_downloaded_file"));
    const auto latest = test::awaitOutcome(PracticeDataStorage::readLatestCloudFileName());
    EXPECT_EQ(latest.value->value_or(QString()), QStringLiteral("300.json"));
    // AND the replaced data was backed up before, the new data after; no upload is signalled
    ASSERT_EQ(backups->written.size(), 2U);
    EXPECT_EQ(backups->written[0].first, QStringLiteral("before"));
    EXPECT_EQ(backups->written[0].second["review_data"], Json::parse(R"({"apple": 1})"));
    EXPECT_EQ(backups->written[1].first, QStringLiteral("daily"));
    EXPECT_EQ(PracticeDataStorage::revisions().localMutationRevision(), mutationsBefore);
    EXPECT_FALSE(PracticeDataStorage::dirtyShardKeys());
}

TEST_F(CloudDownload, anUnnumberedChosenFileKeepsItsOwnStampAndNoLocalDataMeansNoBackup) {
    // GIVEN no local data and a cloud file without a number in its name
    cloud->givenFile(
        "latest.json",
        Json::parse(R"({"corpus_data": {"timestamp": "42", "review_data": {"x": 1}}})"));

    // WHEN the learner restores that file
    const auto result = test::awaitOutcome(
        service->downloadCloudFile(learner(), PracticeDataFile{"latest.json", "cloud", "", 100}));

    // THEN its own stamp is kept, the applied file is the one candidate, and only the day's
    // backup is written
    ASSERT_FALSE(result.error);
    EXPECT_EQ(local()["timestamp"], "42");
    ASSERT_EQ(result.value->candidates.size(), 1U);
    EXPECT_EQ(result.value->candidates.front().name, QStringLiteral("latest.json"));
    ASSERT_EQ(backups->written.size(), 1U);
    EXPECT_EQ(backups->written[0].first, QStringLiteral("daily"));
}

TEST_F(CloudDownload, theJournalGoesIntoTheBackupBeforeTheRestoreAndTheDaysBackupIsKept) {
    // GIVEN local data with a book, an answer held only by the draft journal, the day's daily
    // backup already written, and a newer cloud file of today
    givenLocal(Json::parse(
        R"({"timestamp": "100", "book": [{"chapter_name": "c0", "chapter_data":
            [{"id": "s0", "words_data": [{"id": "w0", "word": "apple"}]}]}]})"));
    PracticeDataDraftStore::recordWord(QStringLiteral("book"), 0, 0, QStringLiteral("s0"), 0, false,
                                       Json(0), Json::object(), QStringLiteral("w0"), 0,
                                       Json{{"input_value", "apple"}, {"practiced", true}});
    const QDateTime now = QDateTime::currentDateTime();
    const QString daily = localBackupFolder() + QLatin1Char('/') + DailyBackupService::filePrefix() +
                          now.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".json");
    {
        QFile file(daily);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the learner's own day");
    }
    cloud->givenFile(QString::number(now.toSecsSinceEpoch()) + QStringLiteral(".json"),
                     Json::parse(R"({"corpus_data": {"timestamp": "7", "review_data": {"pear": 2}}})"));

    // WHEN the sync downloads it
    const auto result = sync();

    // THEN the backup taken before the restore holds the journal's answer, and the day's backup
    // is neither asked for again nor touched
    ASSERT_FALSE(result.error);
    EXPECT_EQ(result.value->status, PracticeDataSyncStatus::downloaded);
    ASSERT_EQ(backups->written.size(), 1U);
    EXPECT_EQ(backups->written[0].first, QStringLiteral("before"));
    EXPECT_EQ(backups->written[0].second["book"][0]["chapter_data"][0]["words_data"][0].value(
                  "input_value", ""),
              "apple");
    QFile file(daily);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("the learner's own day"));
}

TEST_F(CloudDownload, aNewerCloudFileThatCannotBeReadIsSkippedAndTheLocalDataKept) {
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "an empty reply" : "a reply that does not parse");
        // GIVEN local records and a newer cloud file whose reply cannot be read
        backups->written.clear();
        givenLocal(Json::parse(R"({"timestamp": "100", "review_data": {"apple": 1}})"));
        cloud->files.clear();
        cloud->givenFile("300.json", Json::object());
        if (!empty) {
            cloud->unreadableNextDownload = QStringLiteral("JSON nested deeper than 512 levels");
        }

        // WHEN the sync runs
        const auto result = sync();

        // THEN the file is skipped and named, and nothing local is replaced or backed up
        ASSERT_FALSE(result.error);
        EXPECT_EQ(result.value->status, PracticeDataSyncStatus::upToDate);
        EXPECT_EQ(result.value->skippedCloudFile, QStringLiteral("300.json"));
        EXPECT_EQ(local()["review_data"], Json::parse(R"({"apple": 1})"));
        EXPECT_EQ(local()["timestamp"], "100");
        EXPECT_TRUE(backups->written.empty());
    }
}

TEST_F(CloudDownload, aDamagedMetadataFileNeverMakesTheCloudCopyWin) {
    // GIVEN local records synced at the newest cloud file, and the metadata file then damaged
    givenLocal(Json::parse(
        R"({"timestamp": "300", "cloud_file_name": "300.json", "review_data": {"apple": 1}})"));
    givenBaseline(Json::parse(R"({"timestamp": "300", "cloud_file_name": "300.json"})"));
    cloud->givenFile("300.json",
                     Json::parse(R"({"corpus_data": {"timestamp": "300", "review_data": {}}})"));
    ASSERT_TRUE(test::awaitOutcome(writeAppFileString(
                                       PracticeDataAccountScope::keyFor(practice_layout::kMetadataKey),
                                       QStringLiteral("{not json")))
                    .value);
    PracticeDataStorage::clearMemoryCacheOnly();

    // WHEN the sync runs
    const auto result = sync();

    // THEN nothing is downloaded or backed up, and the local records stay
    ASSERT_FALSE(result.error);
    EXPECT_EQ(cloud->count(QStringLiteral("download")), 0);
    EXPECT_TRUE(backups->written.empty());
    EXPECT_EQ(local()["review_data"], Json::parse(R"({"apple": 1})"));
}

TEST_F(CloudDownload, anEmptyReplyReplacesNothing) {
    // GIVEN local records and a cloud file that comes back empty
    givenLocal(Json::parse(R"({"timestamp": "100", "review_data": {"apple": 1}})"));
    cloud->givenFile("300.json", Json::object());
    cloud->files.front().content = Json::object();

    // WHEN the learner restores it
    const auto result = test::awaitOutcome(
        service->downloadCloudFile(learner(), PracticeDataFile{"300.json", "cloud", "", 1}));

    // THEN it fails and the local data stays; a blank e-mail is skipped without a call
    const auto error = test::errorAs<BackendApiException>(result);
    ASSERT_TRUE(error);
    EXPECT_EQ(local()["review_data"], Json::parse(R"({"apple": 1})"));
    LoginUser nobody;
    const auto skipped =
        test::awaitOutcome(service->downloadCloudFile(nobody, PracticeDataFile{"300.json"}));
    EXPECT_EQ(skipped.value->status, PracticeDataSyncStatus::skipped);
}

TEST_F(CloudDownload, aDownloadTheDiskRefusedKeepsTheLocalDataAndTheBaseline) {
    // GIVEN local records, their baseline and a newer cloud file, on a disk that refuses the
    // local data's write
    auto files = std::make_shared<RecordingFiles>();
    PracticeDataFiles::install(files);
    givenLocal(Json::parse(R"({"timestamp": "100", "review_data": {"apple": 1}})"));
    givenBaseline(Json::parse(R"({"timestamp": "100", "cloud_file_name": "100.json"})"));
    PracticeDataStorage::markShardDirty(QStringLiteral("review_data"));
    cloud->givenFile(
        "300.json",
        Json::parse(R"({"corpus_data": {"timestamp": "7", "review_data": {"pear": 2}}})"));
    files->failWrite = [](const QString&) { return true; };

    // WHEN the sync downloads it
    const auto result = sync();
    files->failWrite = nullptr;
    PracticeDataFiles::install(nullptr);

    // THEN it fails, and neither the baseline, the file name nor the dirty keys claim the file
    EXPECT_TRUE(result.error);
    EXPECT_EQ(local()["review_data"], Json::parse(R"({"apple": 1})"));
    EXPECT_EQ(baselineInner()["cloud_file_name"], "100.json");
    const auto latest = test::awaitOutcome(PracticeDataStorage::readLatestCloudFileName());
    EXPECT_EQ(latest.value->value_or(QString()), QStringLiteral("100.json"));
    EXPECT_TRUE(PracticeDataStorage::dirtyShardKeys());
}

}  // namespace
}  // namespace corvanta::testing
