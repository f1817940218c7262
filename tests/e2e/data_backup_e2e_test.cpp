// The module's entry against the stand-in backend on the demo account: after a practice the data
// backup page backs the data up locally and to the cloud, exports, restores and imports a manual
// backup through scripted file dialogs, restores a cloud file after its confirmation, and shows
// both lists and the restored data again after a restart. Screenshots wide and narrow.
#include "app_end_to_end.h"

#include "pages/data_backup/data_backup_page_state.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "scripted_file_dialogs.h"
#include "services/backup/daily_backup_service.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/storage/app_directories.h"
#include "toast_texts.h"
#include "widgets/app_processing_controller.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace corvanta {
namespace {

constexpr const char* kBook = "everyday-english-words";
const QString kDemoEmail = QStringLiteral("demo@corvanta.test");

class DataBackupEndToEnd : public AppEndToEnd {
protected:
    void SetUp() override {
        if (!isFirstServerOfProcess()) {
            GTEST_SKIP() << "run one case per process (as CTest does)";
        }
        AppEndToEnd::SetUp();
        ASSERT_TRUE(folder.isValid() && exports.isValid());
        AppDirectories::setRootOverride(folder.path());
        setFileDialogs(dialogs);
    }
    void TearDown() override {
        setFileDialogs(nullptr);
        AppEndToEnd::TearDown();
        test::awaitOutcome(PracticeDataStorage::whenWritesIdle());
        PracticeDataStorage::bindAccount(std::nullopt);
        PracticeDataStorage::clearMemoryCacheOnly();
        AppDirectories::setRootOverride(std::nullopt);
    }

    DataBackupPageState* pageState() const {
        QQuickItem* page = item(QStringLiteral("data-backup-page"));
        return page ? qobject_cast<DataBackupPageState*>(
                          page->property("pageState").value<QObject*>())
                    : nullptr;
    }
    // Opens the page from the overview's data backup module and waits until both lists have
    // loaded.
    DataBackupPageState* openPage() {
        go(QStringLiteral("/home/data-backup"));
        DataBackupPageState* state = nullptr;
        EXPECT_TRUE(waitFor([&] {
            state = pageState();
            return state && state->initialized() && !state->anyLoading();
        })) << "the data backup page did not load";
        return state;
    }
    // The index of the first stored row the test accepts, or -1.
    int localIndex(DataBackupPageState* state,
                   const std::function<bool(const LocalBackupFile&)>& test) {
        const auto& files = state->localFiles();
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (!files[i].isCurrent && test(files[i])) {
                return int(i);
            }
        }
        return -1;
    }
    std::vector<LocalBackupFile> storedBackups() {
        return test::awaitOutcome(listLocalBackupFiles(100))
            .value.value_or(std::vector<LocalBackupFile>());
    }
    void waitIdle(DataBackupPageState* state) {
        ASSERT_TRUE(
            waitFor([&] { return !state->operationRunning() && !state->anyLoading(); }, 60000));
    }
    void confirm() {
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("app-confirm-confirm")); }));
        click(QStringLiteral("app-confirm-confirm"));
    }

    qsizetype wholeUploads() {
        return server.practiceCallPaths(kDemoEmail)
            .count(QStringLiteral("/member/new-upload-practiced-data"));
    }

    // The demo signed in with one section answered, back on the home page.
    void givenPracticeOfTheDemo() {
        ASSERT_NO_FATAL_FAILURE(signInAsDemo());
        ASSERT_NO_FATAL_FAILURE(answerOneWordWrong(0));
    }
    // A section of the book with one word answered wrong, back on the home page.
    void answerOneWordWrong(int testIndex) {
        ASSERT_NO_FATAL_FAILURE(openSection(QString::fromLatin1(kBook),
                                            QStringLiteral("Everyday English Words"), 1280,
                                            testIndex));
        const QString key = state()->currentDictationSectionKey();
        DictationReviewSession* review = state()->reviewState.reviewSession.get();
        ASSERT_TRUE(review);
        answer(QStringLiteral("zzq"), [&] { return review->wordsFor(key).size() >= 1; });
        go(QStringLiteral("/"));
        ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/"); }));
    }

    QTemporaryDir folder;
    QTemporaryDir exports;
    std::shared_ptr<testing::ScriptedFileDialogs> dialogs =
        std::make_shared<testing::ScriptedFileDialogs>();
};

TEST_F(DataBackupEndToEnd, backsUpExportsRestoresImportsAndKeepsItAllAfterARestart) {
    // 1. A fresh start, the demo login and one answered section.
    ASSERT_NO_FATAL_FAILURE(givenPracticeOfTheDemo());
    DataBackupPageState* page = openPage();
    ASSERT_TRUE(page);
    const int cloudBefore = server.practiceFileNames(kDemoEmail).size();

    // 2. Back up the current data: one manual file locally (no second row of the same data),
    // a new cloud file, and a message that says which folder the backup went to.
    ASSERT_NO_FATAL_FAILURE(tapUntil(QStringLiteral("data-backup-current-backup"),
                                     [&] { return page->operationRunning(); }));
    ASSERT_NO_FATAL_FAILURE(waitIdle(page));
    ASSERT_TRUE(waitFor([&] { return server.practiceFileNames(kDemoEmail).size() > cloudBefore; }));
    std::vector<LocalBackupFile> files = storedBackups();
    const auto isManual = [](const LocalBackupFile& f) {
        return !DailyBackupService::isDailyFile(f) && !DailyBackupService::isCloudRestoreFile(f);
    };
    EXPECT_EQ(std::count_if(files.begin(), files.end(), isManual), 1)
        << testing::toastTexts().toStdString() << " in " << localBackupFolder().toStdString();
    EXPECT_EQ(files.size(), 1u);
    EXPECT_TRUE(waitFor([&] {
        return testing::toastTexts().contains(QDir::toNativeSeparators(localBackupFolder()));
    })) << testing::toastTexts().toStdString();
    ASSERT_TRUE(waitFor([&] { return !page->cloudFiles().empty(); }));
    screenshot(QStringLiteral("data_backup_e2e_wide.png"));

    // 3. Export the manual backup, restore it, and import the exported file.
    const qsizetype wholeBeforeRestore = wholeUploads();
    int manual = localIndex(page, isManual);
    ASSERT_GE(manual, 0);
    dialogs->savePath = exports.filePath(QStringLiteral("exported.json"));
    ASSERT_NO_FATAL_FAILURE(
        tapUntil(QStringLiteral("data-backup-local-export-%1").arg(manual),
                 [&] { return page->operationRunning() || QFile::exists(dialogs->savePath); }));
    ASSERT_TRUE(waitFor([&] { return QFile::exists(dialogs->savePath); }));
    ASSERT_NO_FATAL_FAILURE(waitIdle(page));

    manual = localIndex(page, isManual);
    ASSERT_GE(manual, 0);
    dialogs->savePath.clear();  // the restore's offered copy is declined
    ASSERT_NO_FATAL_FAILURE(tapUntil(QStringLiteral("data-backup-local-use-%1").arg(manual),
                                     [&] { return shown(QStringLiteral("app-confirm-confirm")); }));
    ASSERT_NO_FATAL_FAILURE(confirm());
    ASSERT_TRUE(waitFor([&] {
        return testing::toastTexts().contains(
            UiI18n::tr(QStringLiteral("current.data.exported.backupLoadedSuccessfully")));
    })) << testing::toastTexts().toStdString();
    ASSERT_NO_FATAL_FAILURE(waitIdle(page));

    dialogs->openPaths = {exports.filePath(QStringLiteral("exported.json"))};
    ASSERT_NO_FATAL_FAILURE(tapUntil(QStringLiteral("data-backup-import"), [&] {
        return page->operationRunning() ||
               testing::toastTexts().contains(
                   UiI18n::tr(QStringLiteral("local.backup.been.importedSavedDirectory")));
    }));
    ASSERT_TRUE(waitFor([&] {
        const auto now = storedBackups();
        return std::any_of(now.begin(), now.end(), [](const LocalBackupFile& f) {
            return f.name.endsWith(QStringLiteral("_exported.json"));
        });
    }));
    ASSERT_NO_FATAL_FAILURE(waitIdle(page));

    // 4. Restore the newest cloud file after the confirmation: a before-restore file appears.
    // The restore and the import went up by themselves; the page is opened again to list them.
    ASSERT_TRUE(waitFor([&] { return wholeUploads() >= wholeBeforeRestore + 2; }, 30000))
        << server.practiceCallPaths(kDemoEmail).join(' ').toStdString();
    go(QStringLiteral("/"));
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/") && !pageState(); }));
    page = openPage();
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitFor([&] {
        return !page->cloudFiles().empty() &&
               page->cloudFiles().front().name == server.practiceFileNames(kDemoEmail).last();
    }));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("data-backup-cloud-download-0")); }));
    const PracticeDataFile restored = page->cloudFiles().front();
    ASSERT_NO_FATAL_FAILURE(tapUntil(QStringLiteral("data-backup-cloud-download-0"),
                                     [&] { return shown(QStringLiteral("app-confirm-confirm")); }));
    ASSERT_NO_FATAL_FAILURE(confirm());
    ASSERT_TRUE(waitFor(
        [&] {
            const auto now = storedBackups();
            return std::any_of(now.begin(), now.end(), [](const LocalBackupFile& f) {
                return DailyBackupService::isCloudRestoreFile(f);
            });
        },
        60000));
    ASSERT_NO_FATAL_FAILURE(waitIdle(page));
    // The restore ends with its message.
    EXPECT_TRUE(waitFor([&] {
        return testing::toastTexts().contains(UiI18n::tr(QStringLiteral("common.downloads.cloud.backup")));
    })) << testing::toastTexts().toStdString();
    window->resize(700, 800);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("data-backup-mobile-tab-menu")); }));
    screenshot(QStringLiteral("data_backup_e2e_narrow.png"));
    window->resize(430, 800);
    testing::clearToasts();
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("data-backup-mobile-tab-menu")); }));
    screenshot(QStringLiteral("data_backup_e2e_phone.png"));
    ASSERT_NO_FATAL_FAILURE(tapUntil(QStringLiteral("local-files"),
                                     [&] { return shown(QStringLiteral("data-backup-local-illustration")); }));
    screenshot(QStringLiteral("data_backup_e2e_phone_local.png"));
    // Two narrow panels side by side: the column titles of each stand apart.
    window->resize(905, 800);
    ASSERT_TRUE(waitFor([&] { return !shown(QStringLiteral("data-backup-mobile-tab-menu")); }));
    screenshot(QStringLiteral("data_backup_e2e_two_narrow_panels.png"));
    const QList<QQuickItem*> times =
        testing::findItems(window->contentItem(), QStringLiteral("data-backup-table-header-time"));
    const QList<QQuickItem*> actions =
        testing::findItems(window->contentItem(), QStringLiteral("data-backup-table-header-actions"));
    ASSERT_EQ(times.size(), actions.size());
    for (qsizetype i = 0; i < times.size(); ++i) {
        const QRectF time = testing::drawnSceneRect(times[i]);
        const QRectF action = testing::drawnSceneRect(actions[i]);
        EXPECT_FALSE(time.intersects(action)) << i;
    }

    // 5. After a restart both lists and the restored data are there.
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/"); }, 60000));
    window->resize(1280, 800);
    page = openPage();
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->cloudFiles().empty());
    EXPECT_GE(localIndex(page,
                         [](const LocalBackupFile& f) {
                             return DailyBackupService::isCloudRestoreFile(f);
                         }),
              0);
    const auto live = test::awaitOutcome(PracticeDataStorage::readCorpusData());
    ASSERT_TRUE(live.value && *live.value);
    // The cloud file's own time, or one newer when local answers had to be merged into it.
    EXPECT_GE(QString::fromStdString((**live.value).value("timestamp", std::string())).toLongLong(),
              restored.timestamp());
    screenshot(QStringLiteral("data_backup_e2e_after_restart.png"));
}

TEST_F(DataBackupEndToEnd, leavingThePageDuringARestoreClosesItsOverlayAndTheRestoreStillEnds) {
    // GIVEN a manual backup of the practised data, then newer data
    ASSERT_NO_FATAL_FAILURE(givenPracticeOfTheDemo());
    DataBackupPageState* page = openPage();
    ASSERT_TRUE(page);
    ASSERT_NO_FATAL_FAILURE(tapUntil(QStringLiteral("data-backup-current-backup"),
                                     [&] { return page->operationRunning(); }));
    ASSERT_NO_FATAL_FAILURE(waitIdle(page));
    const int manual = localIndex(page, [](const LocalBackupFile& f) {
        return !DailyBackupService::isDailyFile(f) && !DailyBackupService::isCloudRestoreFile(f);
    });
    ASSERT_GE(manual, 0);

    // WHEN a restore waits in its save dialog and the learner goes home
    dialogs->holdSave = true;
    testing::clearToasts();
    ASSERT_NO_FATAL_FAILURE(tapUntil(QStringLiteral("data-backup-local-use-%1").arg(manual),
                                     [&] { return shown(QStringLiteral("app-confirm-confirm")); }));
    ASSERT_NO_FATAL_FAILURE(confirm());
    ASSERT_TRUE(waitFor([&] { return !dialogs->suggestedNames.isEmpty(); }));
    QObject* processing = AppProcessingController::instance();
    EXPECT_TRUE(processing->property("visible").toBool());
    const int replaced = PracticeDataStorage::revisions().replacementRevision();
    // The overlay takes every click while the dialog is open: the learner leaves by the back
    // gesture, which goes through the router as this does.
    goToAddress(QStringLiteral("/"));
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/"); }));

    // THEN the overlay is gone at once, and once the dialog answers the restore ends silently
    EXPECT_TRUE(waitFor([&] { return !processing->property("visible").toBool(); }));
    dialogs->saveGate.release();
    // The restore's save replaces the live data.
    ASSERT_TRUE(waitFor(
        [&] { return PracticeDataStorage::revisions().replacementRevision() > replaced; }, 30000))
        << "the restore did not complete: " << testing::toastTexts().toStdString();
    screenshot(QStringLiteral("data_backup_e2e_left_during_restore.png"));
    EXPECT_FALSE(testing::toastTexts().contains(
        UiI18n::tr(QStringLiteral("current.data.exported.backupLoadedSuccessfully"))));
}

// GIVEN two data folders of the demo account, in step on two wrong words, and a manual backup on
// A made when only the first was wrong WHEN A restores that backup THEN it is in the cloud at
// once, and B, at its next sync, lists only the first word again
TEST_F(DataBackupEndToEnd, aRestoreOnOneFolderShowsOnTheOtherAfterItsNextSync) {
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    ASSERT_NO_FATAL_FAILURE(useFolder(folder.path(), true));
    ASSERT_NO_FATAL_FAILURE(givenPracticeOfTheDemo());
    QStringList first;
    ASSERT_TRUE(waitFor([&] { return (first = wrongWordsShown()).size() == 1; }, 30000))
        << first.join(',').toStdString();
    DataBackupPageState* page = openPage();
    ASSERT_TRUE(page);
    ASSERT_NO_FATAL_FAILURE(tapUntil(QStringLiteral("data-backup-current-backup"),
                                     [&] { return page->operationRunning(); }));
    ASSERT_NO_FATAL_FAILURE(waitIdle(page));

    // A second wrong word goes up by the automatic sync.
    const int beforeSecond = server.practiceFileNames(kDemoEmail).size();
    ASSERT_NO_FATAL_FAILURE(answerOneWordWrong(1));
    ASSERT_TRUE(waitFor([&] { return server.practiceFileNames(kDemoEmail).size() > beforeSecond; },
                        40000));

    // B starts fresh and takes both.
    ASSERT_NO_FATAL_FAILURE(useFolder(other.path(), true));
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    QStringList onB;
    ASSERT_TRUE(waitFor([&] { return (onB = wrongWordsShown()).size() == 2; }, 60000))
        << onB.join(',').toStdString();

    // A restores the backup: it goes up whole at once.
    ASSERT_NO_FATAL_FAILURE(useFolder(folder.path(), true));
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    page = openPage();
    ASSERT_TRUE(page);
    const int manual = localIndex(page, [](const LocalBackupFile& f) {
        return !DailyBackupService::isDailyFile(f) && !DailyBackupService::isCloudRestoreFile(f);
    });
    ASSERT_GE(manual, 0);
    dialogs->savePath.clear();
    const qsizetype wholeBefore = wholeUploads();
    ASSERT_NO_FATAL_FAILURE(tapUntil(QStringLiteral("data-backup-local-use-%1").arg(manual),
                                     [&] { return shown(QStringLiteral("app-confirm-confirm")); }));
    ASSERT_NO_FATAL_FAILURE(confirm());
    ASSERT_NO_FATAL_FAILURE(waitIdle(page));
    ASSERT_TRUE(waitFor([&] { return wholeUploads() > wholeBefore; }, 30000))
        << server.practiceCallPaths(kDemoEmail).join(' ').toStdString();
    QStringList onA;
    EXPECT_TRUE(waitFor([&] { return (onA = wrongWordsShown()) == first; }, 30000))
        << onA.join(',').toStdString();

    // B's next start takes the restored data.
    ASSERT_NO_FATAL_FAILURE(useFolder(other.path(), true));
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_TRUE(waitFor([&] { return (onB = wrongWordsShown()) == first; }, 60000))
        << onB.join(',').toStdString();
    screenshot(QStringLiteral("data_backup_e2e_restore_reached_other_folder.png"));
}

}  // namespace
}  // namespace corvanta
