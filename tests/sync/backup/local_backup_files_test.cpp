/*
 * Runs the local backup functions against real files: naming, listing, trimming, daily and
 * before-restore backups, account deletion, and the binary save with its fallback. Fixture tests
 * prepare the folder with givenBackup, which saves through saveBackupFile, and judge the result
 * through listLocalBackupFiles, so writer and reader are checked together. Each task is driven to
 * its end by test::awaitOutcome, which hands back a value or an error. Tests that swap the file
 * dialogs must reset them with setFileDialogs(nullptr), because that setting does not belong to
 * the fixture.
 */
#include "services/backup/local_backup_files.h"
#include "chinese_texts.h"
#include "l10n/uii18n.h"
#include "practice_account_fixture.h"
#include "scripted_file_dialogs.h"
#include "services/backend/backend_payload_codec.h"
#include "services/backup/daily_backup_service.h"
#include "services/backup/save_binary_file.h"
#include "services/practice_data/practice_data_account_scope.h"
#include "task_outcome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

// Backup names and messages are made of the Chinese texts.
const auto* const kChineseTexts =
    ::testing::AddGlobalTestEnvironment(new test::ChineseTextsEnvironment);

using testing::PracticeAccountFixture;

// Lower case and without spaces, so the deletion test can pass another spelling of it and expect
// the same account folder.
const QString kEmail = QStringLiteral("learner@corvanta.test");

// Reads the clock on each call; a test that needs one exact moment several times keeps the result
// in a variable, as the daily backup test does with its stamp.
QDateTime daysAgo(int days) {
    return QDateTime::currentDateTime().addDays(-days);
}

class LocalBackupFiles : public ::testing::Test {
protected:
    PracticeAccountFixture account{kEmail};

    QString folder() const { return localBackupFolder(); }

    // A backup file written through the folder's own writer, dated `modifiedAt`, untrimmed.
    QString givenBackup(const QString& name, const QDateTime& modifiedAt) {
        // The last argument turns trimming off, so setup files stay whatever their age; leaving it
        // out, as the trimming test does, trims.
        return *test::awaitOutcome(saveBackupFile(name, QStringLiteral("{}"), modifiedAt, false))
                    .value;
    }
    // Keeps the order of the listing, which the trimming test relies on when it takes the first
    // name as the newest. The limit of 1000 is far above what these tests create, so nothing is
    // cut off.
    QStringList names() {
        QStringList result;
        const auto listed = test::awaitOutcome(listLocalBackupFiles(1000));
        for (const LocalBackupFile& file : *listed.value) {
            result << file.name;
        }
        return result;
    }
};

// One input with its cleaned name; a null `expected` stands for the translated fallback name,
// which no literal here could spell out.
struct SafeNameCase {
    const char* given;
    const char* expected;
};

class SafeBackupName : public ::testing::TestWithParam<SafeNameCase> {};

TEST_P(SafeBackupName, keepsTheLastSegmentWithoutReservedCharactersAndEndsInJson) {
    // No expected text: the fallback name with the time of the call.
    const QString expected = GetParam().expected
                                 ? QString::fromUtf8(GetParam().expected)
                                 : UiI18n::tr(QStringLiteral("vazevevo.rirevovi.data.backupValue"),
                                              {qint64(1700000000123)});
    EXPECT_EQ(safeBackupFileName(QString::fromUtf8(GetParam().given), 1700000000123), expected);
}

// Both slash kinds split the path, so the first case leaves "a:b.JSON"; the colon turns into an
// underscore and the upper-case ending is accepted as it is. Two leading dots become one
// underscore: "..json" gives "_json", which has no ".json" ending yet and receives one. Outer
// spaces are cut before replacing, so the six reserved characters give six underscores. Empty and
// all-space names use the fallback.
INSTANTIATE_TEST_SUITE_P(
    Names, SafeBackupName,
    ::testing::Values(SafeNameCase{"folder/sub\\a:b.JSON", "a_b.JSON"},
                      SafeNameCase{"..", "_.json"}, SafeNameCase{"..json", "_json.json"},
                      SafeNameCase{"../x", "x.json"}, SafeNameCase{"/etc/x", "x.json"},
                      SafeNameCase{"  *?\"<>|  ", "______.json"}, SafeNameCase{"", nullptr},
                      SafeNameCase{"   ", nullptr}));

TEST_F(LocalBackupFiles, theFolderIsTheAccountsHashAndOnlyRegularJsonFilesAreListed) {
    // GIVEN a backup, a text file, a sub-folder named like a backup and a link to a backup
    const QString expected = AppDirectories::documents() + QStringLiteral("/corvanta_backups/") +
                             PracticeDataAccountScope::accountHash(kEmail);
    EXPECT_EQ(folder(), expected);
    givenBackup(QStringLiteral("kept.json"), daysAgo(1));
    // Opening for writing is enough to create the file; the temporary QFile closes it at the end
    // of the statement.
    QFile(folder() + "/notes.txt").open(QIODevice::WriteOnly);
    // The name passes a check on the ending alone, so leaving this entry out takes a check of its
    // type.
    QDir(folder()).mkdir(QStringLiteral("inner.json"));
    // The link's target is itself listed, so following links would show the same backup twice.
    QFile::link(folder() + "/kept.json", folder() + "/link.json");
    // THEN only the backup is listed, with its set time and size
    const auto files = *test::awaitOutcome(listLocalBackupFiles(10)).value;
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].name, QStringLiteral("kept.json"));
    // The two bytes are the "{}" that givenBackup writes.
    EXPECT_EQ(files[0].sizeBytes, 2);
    // The file was written just now, so yesterday's time can only come from the date handed to the
    // writer.
    EXPECT_EQ(files[0].modifiedAt.toSecsSinceEpoch(), daysAgo(1).toSecsSinceEpoch());
}

TEST_F(LocalBackupFiles, aTrimmingSaveKeepsTheTenNewestByTheirSetTimesWhateverTheirKind) {
    // GIVEN ten backups, the oldest a daily file, the newest dated an hour ago
    givenBackup(DailyBackupService::filePrefix() + "20200101.json", daysAgo(30));
    // The files run from nine days old for i = 1 to one day old for i = 9, so the daily file at
    // thirty days is the oldest of the ten.
    for (int i = 1; i < 10; ++i) {
        givenBackup(QStringLiteral("manual_%1.json").arg(i), daysAgo(10 - i));
    }
    // WHEN one more is saved with trimming
    test::awaitOutcome(
        saveBackupFile(QStringLiteral("new"), QStringLiteral("{}"), QDateTime::currentDateTime()));
    // THEN the old daily file is gone and ten files stay, newest first
    const QStringList listed = names();
    // Eleven files are cut to ten by date alone; being a daily backup does not protect the oldest
    // one.
    EXPECT_EQ(listed.size(), 10);
    // The save was given "new" without an ending, so the writer adds ".json".
    EXPECT_EQ(listed.first(), QStringLiteral("new.json"));
    EXPECT_FALSE(listed.contains(DailyBackupService::filePrefix() + "20200101.json"));
}

TEST_F(LocalBackupFiles, dailyBackupsAreNamedByTheDataDayAndTheNewestFiveStay) {
    // GIVEN six daily files and a manual backup, all older than the data's day
    for (int i = 0; i < 6; ++i) {
        // The number and the date advance together, from 20240101 to 20240106, so name and file
        // time agree for each file.
        givenBackup(DailyBackupService::filePrefix() + QString::number(20240101 + i) + ".json",
                    QDateTime(QDate(2024, 1, 1 + i), QTime(12, 0)));
    }
    // Older than each daily file, so it would be the first to go if the limit of five counted
    // manual backups too.
    givenBackup(QStringLiteral("manual.json"), QDateTime(QDate(2023, 1, 1), QTime(12, 0)));
    // WHEN data stamped three days ago gets its daily backup
    const QDateTime stamped = daysAgo(3);
    DailyBackupService service;
    const auto made = test::awaitOutcome(
        service.createOrUpdate(Json{{"book", 1}}, QString::number(stamped.toSecsSinceEpoch())));
    // The first half checks that the task gave a result at all, the second that this result is
    // true, meaning a backup was written.
    ASSERT_TRUE(made.value && *made.value);
    // THEN that day names and dates the file, five daily files stay and the manual one too
    const QString name =
        DailyBackupService::filePrefix() + stamped.date().toString("yyyyMMdd") + ".json";
    const auto files = *test::awaitOutcome(listLocalBackupFiles(1000)).value;
    int daily = 0;
    for (const LocalBackupFile& file : files) {
        daily += DailyBackupService::isDailyFile(file) ? 1 : 0;
        if (file.name == name) {
            EXPECT_EQ(file.modifiedAt.toSecsSinceEpoch(), stamped.toSecsSinceEpoch());
        }
    }
    // Six old daily files and the new one make seven, so the two oldest, 20240101 and 20240102,
    // have to go.
    EXPECT_EQ(daily, 5);
    EXPECT_EQ(files.front().name, name);
    EXPECT_TRUE(names().contains(QStringLiteral("manual.json")));
    EXPECT_FALSE(names().contains(DailyBackupService::filePrefix() + "20240101.json"));
}

// Both calls start before either is awaited and share one stamp, hence one file name. If they
// overlapped or ran in the wrong order, version 1 could end up in the file.
TEST_F(LocalBackupFiles, twoDailyBackupsOfOneDayRunInTurnAndTheSecondDataStays) {
    DailyBackupService service;
    const QString stamp = QString::number(daysAgo(1).toSecsSinceEpoch());
    auto first = service.createOrUpdate(Json{{"version", 1}}, stamp);
    auto second = service.createOrUpdate(Json{{"version", 2}}, stamp);
    EXPECT_TRUE(test::awaitOutcome(std::move(first)).value);
    EXPECT_TRUE(test::awaitOutcome(std::move(second)).value);
    const auto files = *test::awaitOutcome(listLocalBackupFiles(10)).value;
    ASSERT_EQ(files.size(), 1u);
    const QString text = *test::awaitOutcome(readLocalBackupFile(files[0])).value;
    // The stored text is packed behind this marker, so it has to go through the codec before its
    // JSON can be read; the codec returns the data under "corpus_data".
    EXPECT_TRUE(text.startsWith(QStringLiteral("CV-GZIP:")));
    EXPECT_EQ(PracticePayloadCodec().decode(text)["corpus_data"]["version"], 2);
}

TEST_F(LocalBackupFiles, noDataWritesNoBackupAndABeforeRestoreFileIsDatedNow) {
    DailyBackupService service;
    // False is a normal answer meaning that there was nothing to save; a failed task would carry
    // no value to read.
    EXPECT_FALSE(*test::awaitOutcome(service.createOrUpdate(Json::object(), {})).value);
    EXPECT_FALSE(*test::awaitOutcome(service.createBeforeCloudRestore()).value);
    EXPECT_TRUE(names().isEmpty());

    // The stamp "5" lies five seconds after the start of 1970, so a file dated by it would fail
    // the check against the present time below.
    test::awaitOutcome(service.createBeforeCloudRestore(Json{{"a", 1}}, QStringLiteral("5")));
    const auto files = *test::awaitOutcome(listLocalBackupFiles(10)).value;
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(DailyBackupService::isCloudRestoreFile(files[0]));
    EXPECT_LT(std::abs(files[0].modifiedAt.secsTo(QDateTime::currentDateTime())), 60);
}

// The ending is compared without regard to case, but it must be ".json". The fixed older prefixes
// are recognised in Chinese and English alike, although only the Chinese texts are loaded here.
TEST(BackupKinds, areKnownByTheCurrentPrefixesAndTheFixedOlderOnes) {
    EXPECT_TRUE(DailyBackupService::isDailyFileName(DailyBackupService::filePrefix() + "1.JSON"));
    EXPECT_TRUE(DailyBackupService::isDailyFileName(
        QStringLiteral("曜衡集数据备份_【每日】20240101.json")));
    EXPECT_FALSE(DailyBackupService::isDailyFileName(DailyBackupService::filePrefix() + "1.txt"));
    for (const char* name : {"曜衡集数据备份_【云端覆盖前】_1.json",
                             "Corvanta_Data_Backup_[Before Cloud Restore]_1.json"}) {
        EXPECT_TRUE(DailyBackupService::isCloudRestoreFileName(QString::fromUtf8(name))) << name;
        // The two kinds exclude each other: a before-restore file must not pass as a daily one.
        EXPECT_FALSE(DailyBackupService::isDailyFileName(QString::fromUtf8(name))) << name;
    }
    EXPECT_FALSE(DailyBackupService::isCloudRestoreFileName(QStringLiteral("manual.json")));
}

TEST_F(LocalBackupFiles, deletingAnAccountsBackupsNeedsAnEmailAndNormalizesIt) {
    givenBackup(QStringLiteral("mine.json"), daysAgo(1));
    // A blank address names no account, so the call must leave the existing files alone.
    test::awaitOutcome(deleteLocalBackupAccountData(QStringLiteral("  ")));
    EXPECT_TRUE(QDir(folder()).exists(QStringLiteral("mine.json")));
    // Case and the trailing space are evened out before hashing, so this spelling reaches the
    // folder of kEmail, and the folder itself goes with its files.
    test::awaitOutcome(deleteLocalBackupAccountData(QStringLiteral("Learner@Corvanta.TEST ")));
    EXPECT_FALSE(QDir(AppDirectories::documents() + "/corvanta_backups/" +
                      PracticeDataAccountScope::accountHash(kEmail))
                     .exists());
}

TEST_F(LocalBackupFiles, deletingAFileAlreadyGoneOrTheCurrentEntryIsNoError) {
    const QString path = givenBackup(QStringLiteral("gone.json"), daysAgo(1));
    // Built by hand so that the same entry can be deleted twice; the last field marks the current
    // entry and is false here.
    const LocalBackupFile file{QStringLiteral("gone.json"), path, 2, daysAgo(1), false};
    EXPECT_FALSE(test::awaitOutcome(deleteLocalBackupFile(file)).error);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(test::awaitOutcome(deleteLocalBackupFile(file)).error);
    // With the mark set and no path there is no file to remove, and the call still ends without an
    // error.
    EXPECT_FALSE(test::awaitOutcome(deleteLocalBackupFile({"x", "", 0, {}, true})).error);
}

// A save dialog that cannot be shown.
class BrokenDialogs final : public FileDialogs {
public:
    QCoro::Task<QString> chooseSaveFile(QString, QString, QStringList) override {
        // The co_return below is never reached, but it makes this function a coroutine, so the
        // exception is kept in the task and surfaces where the caller awaits it.
        throw std::runtime_error("no window");
        co_return QString();
    }
    QCoro::Task<QString> chooseOpenFile(QString, QStringList) override { co_return QString(); }
};

// The suggested "../words.csv" loses its folder part, and as words.csv is taken, the fallback
// picks words_1.csv and leaves the old content untouched.
TEST_F(LocalBackupFiles, aFailedSaveDialogWritesBesideAnExistingFileInTheDocumentsFolder) {
    setFileDialogs(std::make_shared<BrokenDialogs>());
    QDir().mkpath(AppDirectories::documents());
    const QString existing = AppDirectories::documents() + "/words.csv";
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old");
    file.close();

    const auto saved = test::awaitOutcome(saveBinaryFile(QStringLiteral("../words.csv"), "new"));
    // Reset before the result is asserted, since a failing ASSERT returns at once and would leave
    // the broken dialogs in place for later tests.
    setFileDialogs(nullptr);
    ASSERT_TRUE(saved.value) << "the fallback write failed";
    EXPECT_EQ(*saved.value, AppDirectories::documents() + "/words_1.csv");
    QFile written(*saved.value);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("new"));
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
}

TEST_F(LocalBackupFiles, aCancelledSaveDialogAnswersNothing) {
    auto dialogs = std::make_shared<testing::ScriptedFileDialogs>();
    setFileDialogs(dialogs);
    const auto saved = test::awaitOutcome(saveBinaryFile(QStringLiteral("a.pdf"), "x"));
    // An empty string is a present value, so this also proves that the task did not fail:
    // cancelling is an answer, not an error.
    EXPECT_EQ(saved.value, QString());
    EXPECT_EQ(dialogs->suggestedNames, QStringList{QStringLiteral("a.pdf")});
    // A blank answer is no place either: nothing is written beside the program.
    dialogs->savePath = QStringLiteral("  ");
    const auto blank = test::awaitOutcome(saveBinaryFile(QStringLiteral("a.pdf"), "x"));
    setFileDialogs(nullptr);
    EXPECT_EQ(blank.value, QString());
    // Used as a path, the two spaces would name a file in the working directory.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("  ")));
}

}  // namespace
}  // namespace corvanta
