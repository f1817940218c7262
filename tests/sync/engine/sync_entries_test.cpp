// The start-up and resume entries as the learner sees them: the blocking loading text while the
// sync checks, the transfer's progress, the retry text of a failed start-up, and nothing left on
// screen afterwards; and the start-up's choice among the sister product's files.
#include "sync_engine_fixture.h"

#include "services/auth/app_startup_progress.h"
#include "services/sync/practice_data_sync_messages.h"
#include "uii18n.h"
#include "widgets/app_processing_controller.h"

#include <QTest>

namespace corvanta::testing {
namespace {

enum class Entry { beforeHome, beforeHomeWhileTracking, afterResume };

struct EntryCase {
    const char* name;
    Entry entry;
    bool fails;
};

class SyncEntries : public SyncEngineTest, public ::testing::WithParamInterface<EntryCase> {
protected:
    SyncEntries() {
        m_connection = QObject::connect(overlay(), &AppProcessingController::stateChanged, [this] {
            const AppProcessingController::State& state = overlay()->state();
            if (!state.visible) {
                return;
            }
            const QString shown =
                state.message + QLatin1Char(':') +
                (state.progress ? QString::number(*state.progress) : QStringLiteral("none"));
            if (seen.isEmpty() || seen.last() != shown) {
                seen << shown;
            }
        });
    }
    ~SyncEntries() override {
        QObject::disconnect(m_connection);
        AppStartupProgress::install(nullptr);
    }
    static AppProcessingController* overlay() { return AppProcessingController::instance(); }

    QCoro::Task<PracticeDataSyncResult> run(Entry entry) {
        return entry == Entry::afterResume ? service->syncAfterResume(learner())
                                           : service->syncBeforeHome(learner());
    }

    // "message:progress" of each change the overlay showed.
    QStringList seen;

private:
    QMetaObject::Connection m_connection;
};

// GIVEN a newer cloud file (or a cloud that refuses) WHEN an entry syncs THEN the learner sees
// the blocking check on the entry's own page, the download's progress, a failed start-up's retry
// text, and afterwards no task of the sync stays open.
TEST_P(SyncEntries, showTheirProgressAndCloseWhenDone) {
    const EntryCase& c = GetParam();
    givenLocal(Json::parse(R"({"timestamp": "100", "review_data": {"apple": 1}})"));
    cloud->givenFile("300.json",
                     Json::parse(R"({"corpus_data": {"timestamp": "7", "review_data": {"p": 2}}})"));
    std::shared_ptr<StartupProgressTracker> tracker;
    if (c.entry == Entry::beforeHomeWhileTracking) {
        tracker = std::make_shared<StartupProgressTracker>();
        AppStartupProgress::install(tracker);
        tracker->begin();
    }
    const int openBefore = overlay()->entryCount();
    CoroutineGate history;
    cloud->historyGate = &history;
    if (c.fails) {
        cloud->failNextCode = 500;
    }

    QCoro::Task<PracticeDataSyncResult> syncing = run(c.entry);
    ASSERT_TRUE(QTest::qWaitFor([&] { return history.parked() == 1; }, 5000));
    const AppProcessingController::State& state = overlay()->state();
    EXPECT_TRUE(state.visible);
    EXPECT_TRUE(state.blocksInteraction);
    EXPECT_FALSE(state.dismissible);
    switch (c.entry) {
    case Entry::beforeHome:
        EXPECT_EQ(state.message, PracticeDataSyncMessages::validateFileTime());
        EXPECT_TRUE(state.showInStartupLoadingPage);
        EXPECT_EQ(overlay()->entryCount(), openBefore + 1);
        break;
    case Entry::beforeHomeWhileTracking:
        // The tracker's own task shows the check's stage; the sync opens none of its own.
        EXPECT_EQ(tracker->stageKey(), QStringLiteral("startup.loading.syncCheck"));
        EXPECT_EQ(state.message, tracker->resolveText(QStringLiteral("startup.loading.syncCheck")));
        EXPECT_TRUE(state.showInStartupLoadingPage);
        EXPECT_EQ(overlay()->entryCount(), openBefore);
        break;
    case Entry::afterResume:
        EXPECT_EQ(state.message, PracticeDataSyncMessages::validateFileTime());
        EXPECT_TRUE(state.showInFullScreenLoadingPage);
        EXPECT_EQ(overlay()->entryCount(), openBefore + 1);
        break;
    }
    history.release();
    const auto outcome = test::awaitOutcome(std::move(syncing));

    const QString retry = UiI18n::tr(QStringLiteral("cloudData.sync.failed.retry"));
    if (c.fails) {
        EXPECT_TRUE(outcome.error);
        // A failed start-up says to try again; a resume hands its failure to the caller.
        EXPECT_EQ(seen.last() == retry + QStringLiteral(":none"), c.entry != Entry::afterResume)
            << seen.join(u'|').toStdString();
    } else {
        ASSERT_FALSE(outcome.error);
        EXPECT_EQ(outcome.value->status, PracticeDataSyncStatus::downloaded);
        // The cloud file's transfer moves the bar from empty to full.
        const QString downloading = UiI18n::tr(QStringLiteral("common.sync.cloud.data"));
        EXPECT_TRUE(seen.contains(downloading + QStringLiteral(":0")))
            << seen.join(u'|').toStdString();
        EXPECT_TRUE(seen.contains(downloading + QStringLiteral(":1")))
            << seen.join(u'|').toStdString();
        EXPECT_FALSE(seen.contains(retry + QStringLiteral(":none")));
    }
    EXPECT_EQ(overlay()->entryCount(), openBefore);
    if (tracker) {
        tracker->close();
    }
    EXPECT_EQ(overlay()->entryCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SyncEntries,
    ::testing::Values(EntryCase{"beforeHomeDownloads", Entry::beforeHome, false},
                      EntryCase{"beforeHomeFails", Entry::beforeHome, true},
                      EntryCase{"beforeHomeWhileTrackingDownloads",
                                Entry::beforeHomeWhileTracking, false},
                      EntryCase{"beforeHomeWhileTrackingFails", Entry::beforeHomeWhileTracking,
                                true},
                      EntryCase{"afterResumeDownloads", Entry::afterResume, false},
                      EntryCase{"afterResumeFails", Entry::afterResume, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct SisterCase {
    const char* name;
    PracticeDataSyncStatus status;
    bool candidates;
    bool selector;
    bool choose;
    bool downloadFails;
    const char* steps;  // what happened, joined by "|"
    PracticeDataSyncStatus result;
};

class SisterProductFiles : public ::testing::TestWithParam<SisterCase> {};

// GIVEN a start-up sync that found only the sister product's files WHEN the step after it runs
// THEN the learner is shown the choice, the chosen file is downloaded and its result is the
// sync's; any other result, or no choice, leaves the sync's result as it was.
TEST_P(SisterProductFiles, offerTheirChoiceAndDownloadTheChosenOne) {
    const SisterCase& c = GetParam();
    PracticeDataSyncResult synced;
    synced.status = c.status;
    if (c.candidates) {
        synced.candidates = {PracticeDataFile{"300.json", "BRIMWELL", QString(), 100},
                             PracticeDataFile{"200.json", "BRIMWELL", QString(), 100}};
    }
    QStringList steps;
    CloudFileSelector selector;
    if (c.selector) {
        selector = [&](std::vector<PracticeDataFile> files)
            -> QCoro::Task<std::optional<PracticeDataFile>> {
            steps << QStringLiteral("chooses among %1").arg(files.size());
            co_return c.choose ? std::optional<PracticeDataFile>(files.back()) : std::nullopt;
        };
    }
    const auto download = [&](PracticeDataFile file) -> QCoro::Task<PracticeDataSyncResult> {
        steps << QStringLiteral("downloads ") + file.name;
        if (c.downloadFails) {
            throw BackendApiException(QStringLiteral("refused"), 500);
        }
        PracticeDataSyncResult downloaded;
        downloaded.status = PracticeDataSyncStatus::downloaded;
        downloaded.cloudFileName = file.name;
        co_return downloaded;
    };
    const auto outcome = test::awaitOutcome(CloudPracticeDataSyncService::offerSisterProductFiles(
        synced, selector, [&] { steps << QStringLiteral("shown"); }, download));
    EXPECT_EQ(steps.join(u'|').toStdString(), c.steps);
    if (c.downloadFails) {
        EXPECT_TRUE(outcome.error);
        return;
    }
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.value->status, c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SisterProductFiles,
    ::testing::Values(
        SisterCase{"chosenFileIsDownloaded", PracticeDataSyncStatus::brimwellOnly, true, true,
                   true, false, "shown|chooses among 2|downloads 200.json",
                   PracticeDataSyncStatus::downloaded},
        SisterCase{"noChoiceKeepsTheResult", PracticeDataSyncStatus::brimwellOnly, true, true,
                   false, false, "shown|chooses among 2", PracticeDataSyncStatus::brimwellOnly},
        SisterCase{"aFailedDownloadIsTheSyncsFailure", PracticeDataSyncStatus::brimwellOnly, true,
                   true, true, true, "shown|chooses among 2|downloads 200.json",
                   PracticeDataSyncStatus::skipped},
        SisterCase{"noCandidatesAskNothing", PracticeDataSyncStatus::brimwellOnly, false, true,
                   true, false, "", PracticeDataSyncStatus::brimwellOnly},
        SisterCase{"noSelectorAsksNothing", PracticeDataSyncStatus::brimwellOnly, true, false,
                   true, false, "", PracticeDataSyncStatus::brimwellOnly},
        SisterCase{"anotherStatusAsksNothing", PracticeDataSyncStatus::upToDate, true, true, true,
                   false, "", PracticeDataSyncStatus::upToDate}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvanta::testing
