/*
 * Tests the data backup page from its size, time and row formatting up to the page state running
 * whole operations. The page tests connect DataBackupPageState through open() to a service, a
 * confirmation that agrees and a processing overlay, then let it load. GatedBackupService notes
 * the operations it is asked for and can hold an import or a list read at a gate, so a test can
 * act in the middle of an operation and release it afterwards. Results are read from the page's
 * lists and running flag, the noted calls and the toasts.
 */
#include "pages/data_backup/data_backup_page_state.h"
#include "chinese_texts.h"
#include "coroutine_gate.h"
#include "eventually.h"
#include "l10n/uii18n.h"
#include "pages/data_backup/data_backup_formatters.h"
#include "practice_account_fixture.h"
#include "task_outcome.h"
#include "toast_texts.h"
#include "widgets/practice_data_cloud_import_dialog/practice_data_cloud_import_dialog.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

// Backup names and messages are made of the Chinese texts.
const auto* const kChineseTexts =
    ::testing::AddGlobalTestEnvironment(new test::ChineseTextsEnvironment);

using testing::CoroutineGate;
using testing::PracticeAccountFixture;

const QString kEmail = QStringLiteral("learner@corvanta.test");

// Expected texts are looked up by key, so most checks do not depend on the wording of a
// translation.
QString tr(const char* key, const QList<UiI18nArg>& args = {}) {
    return UiI18n::tr(QString::fromLatin1(key), args);
}

// One byte count with its three spellings: decimal with a space, decimal in short form, and the
// cloud chooser's binary form.
struct SizeCase {
    qint64 bytes;
    const char* size;
    const char* compact;
    const char* binary;
};

TEST(DataBackupFormatters, sizesUseDecimalUnitsAndTheChooserBinaryOnes) {
    // The unit is chosen before rounding: 999999 is below a million, so it stays in KB and rounds
    // up to 1000 KB, while one byte more gives 1.0 MB. The binary form divides by 1024, so 1023 is
    // still shown in bytes and 1500000 / 1048576 gives 1.4 MB.
    for (const SizeCase& c :
         {SizeCase{999, "999 B", "999B", "999 B"}, SizeCase{1000, "1 KB", "1K", "1000 B"},
          SizeCase{1023, "1 KB", "1K", "1023 B"}, SizeCase{1024, "1 KB", "1K", "1.0 KB"},
          SizeCase{2048, "2 KB", "2K", "2.0 KB"}, SizeCase{999999, "1000 KB", "1000K", "976.6 KB"},
          SizeCase{1000000, "1.0 MB", "1.0M", "976.6 KB"},
          SizeCase{1048576, "1.0 MB", "1.0M", "1.0 MB"},
          SizeCase{1500000, "1.5 MB", "1.5M", "1.4 MB"}}) {
        EXPECT_EQ(dataBackupFeatureFormatFileSize(c.bytes), QString::fromLatin1(c.size)) << c.bytes;
        EXPECT_EQ(dataBackupFeatureFormatCompactFileSize(c.bytes), QString::fromLatin1(c.compact))
            << c.bytes;
        EXPECT_EQ(practiceDataCloudImportFormatBytes(c.bytes), QString::fromLatin1(c.binary))
            << c.bytes;
    }
}

// In the interface's date style, here the Chinese one.
TEST(DataBackupFormatters, timesArePaddedAndUnknownBelowOneSecond) {
    EXPECT_EQ(dataBackupFeatureFormatDateTime(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))),
              QStringLiteral("2024年03月05日 07:08:09"));
    // Zero means that no time is known, so it gives a text and not a date in 1970.
    EXPECT_EQ(dataBackupFeatureFormatFileTime(0), tr("time.unknown"));
    const QDateTime moment(QDate(2023, 11, 2), QTime(13, 4, 5));
    // The seconds are made from a local time and formatted back to local time, so the expected
    // text holds in whatever time zone the test runs.
    EXPECT_EQ(dataBackupFeatureFormatFileTime(moment.toSecsSinceEpoch()),
              QStringLiteral("2023年11月02日 13:04:05"));
}

TEST(CloudFileChooser, listsNewestFirstWithTheNameForFilesWithoutAStamp) {
    // The file without a stamp comes first and the newest last, so the input order cannot pass for
    // the sorted one.
    const std::vector<PracticeDataFile> sorted =
        sortCloudBackupFilesByTimestamp({PracticeDataFile{"notes.json", "", "", 10},
                                         PracticeDataFile{"1700000000.json", "", "", 2048},
                                         PracticeDataFile{"1800000000.json", "", "", 1}});
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[0].name, QStringLiteral("1800000000.json"));
    const QVariantList rows = practiceDataCloudImportRows(sorted);
    // The title is read from the number in the file name, taken as Unix seconds; the name itself
    // becomes the title only where there is no such number, as with notes.json.
    EXPECT_EQ(rows[1].toMap()["title"].toString(),
              QDateTime::fromSecsSinceEpoch(1700000000).toString("yyyy年MM月dd日 HH:mm"));
    EXPECT_EQ(rows[2].toMap()["title"].toString(), QStringLiteral("notes.json"));
    EXPECT_EQ(rows[1].toMap()["subtitle"].toString(),
              tr("common.fileSizeSummary", {QStringLiteral("1700000000.json"), "2.0 KB"}));
}

// The inputs of backupResultMessage with the key of the text they should lead to.
struct ResultCase {
    bool hasEmail;
    const char* uploadMessage;
    bool uploaded;
    bool failed;
    const char* expectedKey;
};

TEST(BackupResultMessage, theCaughtFailureDecidesAndAFailureTextStillCounts) {
    const QString failureText = tr("common.failure");
    // In order: no email, so the backup is only local; a caught failure, whose message is shown; a
    // finished upload; and an email with neither upload nor failure. The text "done" in the third
    // case is not shown, because the upload succeeded.
    for (const ResultCase& c : {
             ResultCase{false, "", false, false, "local.backup.generated.notLoggedSynced"},
             ResultCase{true, "offline", false, true, "local.backup.generated.withUploadMessage"},
             ResultCase{true, "done", true, false,
                        "data.automatically.saved.cloudSuccessfullyBackup"},
             ResultCase{true, "", false, false, "backup.successful.record.generatedAndSynced"},
         }) {
        const QString message = QString::fromLatin1(c.uploadMessage);
        // Only this key takes an argument, the upload's own message.
        const QString expected =
            QString::fromLatin1(c.expectedKey) == u"local.backup.generated.withUploadMessage"
                ? tr(c.expectedKey, {message})
                : tr(c.expectedKey);
        EXPECT_EQ(DataBackupPageState::backupResultMessage(c.hasEmail, message, c.uploaded,
                                                           c.failed, QString()),
                  expected)
            << c.expectedKey;
    }
    // No failure flag is passed here; the common failure text inside the message is enough to
    // choose the wording that quotes it.
    const QString told = QStringLiteral("upload ") + failureText;
    EXPECT_EQ(DataBackupPageState::backupResultMessage(true, told, false, false, QString()),
              tr("local.backup.generated.withUploadMessage", {told}));
    // The saved backup's folder follows on its own line.
    EXPECT_EQ(DataBackupPageState::backupResultMessage(false, QString(), false, false,
                                                       QStringLiteral("/docs/backups/b.json")),
              tr("local.backup.generated.notLoggedSynced") + QLatin1Char('\n') +
                  tr("local.backup.savedIn", {QStringLiteral("/docs/backups")}));
}

// A service whose imports and deletes park until the test lets them go; it records each call.
class GatedBackupService final : public DataBackupService {
public:
    QCoro::Task<std::vector<LocalBackupFile>> loadLocalBackups() override {
        // Off at first, so the page's opening load is not held up; exportLocalBackup turns it on
        // for the reads that follow.
        if (holdLists) {
            auto wait = listGate.wait();
            co_await wait;
        }
        // Nothing exists at this path, which the test of the damaged mark depends on.
        co_return std::vector<LocalBackupFile>{
            {"a.json", "/backups/a.json", 10, QDateTime::currentDateTime(), false}};
    }
    QCoro::Task<std::vector<PracticeDataFile>> loadCloudHistory(LoginUser) override {
        std::vector<PracticeDataFile> files;
        // Twelve files, two more than the page keeps, and oldest first, so both the cut and the
        // sorting show.
        for (int i = 0; i < 12; ++i) {
            files.push_back(PracticeDataFile{QString::number(1700000000 + i) + ".json"});
        }
        co_return files;
    }
    QCoro::Task<> importLocalBackup(SyncProgressCallback) override {
        calls << QStringLiteral("import");
        auto wait = gate.wait();
        co_await wait;
        // Read only after the gate opens, so the failure comes in the middle of the operation and
        // not at the call.
        if (failImport) {
            throw DataBackupException(QStringLiteral("broken file"));
        }
    }
    // Finishes as soon as it is noted, so a delete missing from `calls` has not reached the
    // service.
    QCoro::Task<> deleteLocalBackup(LocalBackupFile file) override {
        calls << QStringLiteral("delete ") + file.name;
        co_return;
    }
    QCoro::Task<QString> exportLocalBackup(std::optional<QString>, SyncProgressCallback, bool,
                                           std::optional<QString>) override {
        calls << QStringLiteral("export");
        // The lists are read again after the backup; those reads wait for the test.
        holdLists = true;
        co_return QStringLiteral("/backups/b.json");
    }
    QCoro::Task<CloudDataUploadResult> uploadCloudBackupResult(SyncProgressCallback, QString,
                                                               QString, QString,
                                                               LoginUser) override {
        calls << QStringLiteral("upload");
        CloudDataUploadResult result;
        // Reports success, so the backup goes on to read its lists again.
        result.uploaded = true;
        co_return result;
    }

    // Operations in the order in which they reached the service; list reads are not noted.
    QStringList calls;
    CoroutineGate gate;
    // Separate from `gate`, so list reads and imports can be released independently.
    CoroutineGate listGate;
    bool failImport = false;
    bool holdLists = false;
};

class DataBackupPage : public ::testing::Test {
protected:
    // Toasts outlive a single test, so they are cleared before the page can show its own.
    DataBackupPage() {
        testing::clearToasts();
        open(state);
    }

    // Connects a page to the fixture's parts; load() comes last, when all of them are set. The
    // test with a page of its own uses this too, so both pages share one service and one overlay.
    void open(DataBackupPageState& page) {
        LoginUser user;
        user.email = kEmail;
        page.setUser(user);
        // Tells who is signed in now, apart from the user the page was opened for; replacing it
        // later imitates a change of account.
        page.setCurrentUser([user] { return std::optional(user); });
        page.setServiceFactory([this] { return service; });
        page.setConfirm(
            [](QString, QString, QStringList, QString) -> QCoro::Task<bool> { co_return true; });
        page.setProcessing(&processing);
        page.load();
    }

    PracticeAccountFixture account{kEmail};
    // Declared before `state`, which holds a pointer to it: members are destroyed in reverse
    // order, so the page goes first.
    AppProcessingController processing{nullptr, qtTimerFactory()};
    std::shared_ptr<GatedBackupService> service = std::make_shared<GatedBackupService>();
    DataBackupPageState state;
};

TEST_F(DataBackupPage, loadsTheNewestTenCloudFilesAndTheLocalList) {
    ASSERT_EVENTUALLY(state.initialized(), 5000);
    ASSERT_EQ(state.cloudFiles().size(), 10u);
    // The last file the service returned, so the page sorts before it cuts the list to ten.
    EXPECT_EQ(state.cloudFiles().front().name, QStringLiteral("1700000011.json"));
    EXPECT_EQ(state.cloudRows().front().toMap()["tags"].toList().size(), 1) << "newest";
    EXPECT_EQ(state.localFiles().size(), 1u);
    EXPECT_EQ(state.localActionWidth(), 216);
}

TEST_F(DataBackupPage, aBackupNoRestoreCanTakeIsMarkedDamagedInTheList) {
    // The listed file does not exist, so a restore of it would be refused.
    ASSERT_EVENTUALLY(state.initialized(), 5000);
    // The mark may come later than the list itself, so the wait is for a row that has tags, not
    // just for a row.
    ASSERT_EVENTUALLY(!state.localRows().isEmpty() &&
                          !state.localRows().front().toMap()["tags"].toList().isEmpty(),
                      5000);
    const QVariantMap row = state.localRows().front().toMap();
    EXPECT_TRUE(row["damaged"].toBool());
    EXPECT_EQ(row["tags"].toList().front().toMap()["text"].toString(),
              tr("backup.file.damagedTag"));
    EXPECT_EQ(row["compactTags"].toList().size(), 2) << "the mark and the size";
}

TEST_F(DataBackupPage, operationsRunOneAtATimeAndACancelledCallHoldsTheNextOne) {
    ASSERT_EVENTUALLY(state.initialized(), 5000);
    // GIVEN an import that waits on the learner's file
    state.importFile();
    // The import is noted just before it parks, so from here on it is known to be under way.
    ASSERT_EVENTUALLY(service->calls.size() == 1, 5000);
    EXPECT_TRUE(state.operationRunning());
    // WHEN a delete is asked meanwhile, THEN nothing more runs
    state.deleteLocal(0);
    // Gives a delete that had been let through the chance to reach the service before the calls
    // are compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(service->calls, QStringList{QStringLiteral("import")});

    // WHEN the learner navigates away, the overlay goes and the page is free again
    state.cancelPageOperation();
    // Cancelling frees the page but does not stop the service: the import is still parked at its
    // gate.
    EXPECT_FALSE(state.operationRunning());
    EXPECT_FALSE(processing.isVisible());
    // but a new operation waits for the import still under way
    state.deleteLocal(0);
    QCoreApplication::processEvents();
    // The delete is accepted and counts as running, yet the service has seen only the import, so
    // it is waiting its turn.
    EXPECT_TRUE(state.operationRunning());
    EXPECT_EQ(service->calls.size(), 1);

    // Lets the cancelled import finish, which is what the waiting delete needs in order to start.
    service->gate.release();
    ASSERT_EVENTUALLY(!state.operationRunning(), 5000);
    EXPECT_EQ(service->calls,
              (QStringList{QStringLiteral("import"), QStringLiteral("delete a.json")}));
    // Only the delete reports its result; the cancelled import stays silent.
    EXPECT_TRUE(testing::toastTexts().contains(tr("local.backup.been.deletedValue", {"a.json"})));
    EXPECT_FALSE(testing::toastTexts().contains(tr("local.backup.been.importedSavedDirectory")));
}

TEST_F(DataBackupPage, aFailedOperationShowsItsMessageAndFreesThePage) {
    ASSERT_EVENTUALLY(state.initialized(), 5000);
    // Must be set before the gate is released, as the import reads it right afterwards.
    service->failImport = true;
    state.importFile();
    ASSERT_EVENTUALLY(service->calls.size() == 1, 5000);
    service->gate.release();
    ASSERT_EVENTUALLY(!state.operationRunning(), 5000);
    // The exception's own message reaches the learner unchanged.
    EXPECT_TRUE(testing::toastTexts().contains(QStringLiteral("broken file")));
}

TEST_F(DataBackupPage, leavingWhileTheBackupRefreshesItsListsEndsQuietly) {
    // GIVEN a page of its own whose backup is done and now reads its lists again
    auto page = std::make_unique<DataBackupPageState>();
    open(*page);
    ASSERT_EVENTUALLY(page->initialized(), 5000);
    page->backupCurrentData();
    // One parked read shows that export and upload are over and the backup is in the middle of its
    // refresh, the moment at which the page has to go.
    ASSERT_EVENTUALLY(service->listGate.parked() == 1, 5000);
    EXPECT_EQ(service->calls, (QStringList{QStringLiteral("export"), QStringLiteral("upload")}));
    // WHEN the learner leaves meanwhile and the list arrives afterwards
    page.reset();
    // Released only after the page is destroyed, so the rest of the backup resumes without it.
    service->listGate.release();
    // THEN the backup's end reads nothing of the page that is gone (the sanitizer watches)
    ASSERT_EVENTUALLY(!processing.isVisible(), 5000);
    // Runs what is still queued, so a late access to the page would happen inside this test.
    QCoreApplication::processEvents();
}

TEST_F(DataBackupPage, anotherSignedInLearnerIsRefusedBeforeAnyBind) {
    ASSERT_EVENTUALLY(state.initialized(), 5000);
    LoginUser other;
    other.email = QStringLiteral("other@corvanta.test");
    // The page still belongs to kEmail, while the signed-in learner and the bound account are now
    // someone else.
    state.setCurrentUser([other] { return std::optional(other); });
    PracticeDataStorage::bindAccount(other.email);
    testing::clearToasts();
    // Toasts were cleared just before, so the message checked below stems from this call.
    test::awaitOutcome(state.loadUser());
    // The other account stays bound: the page gives up before it could bind its own learner again
    // and switch the data underneath the new one.
    EXPECT_EQ(PracticeDataAccountScope::boundEmail(), std::optional(other.email));
    EXPECT_TRUE(testing::toastTexts().contains(tr("current.login.account.changedOldCancelled")));
}

}  // namespace
}  // namespace corvanta
