/*
 * Shared setup for the sync engine tests: it wires a real sync service to a fake cloud and a
 * backup recorder, and wraps the coroutine calls so that tests read as plain steps. A test stores
 * local data and a baseline, fills the cloud, calls the sync, then reads back what storage, cloud
 * and recorder hold. The service shares ownership of both doubles with the fixture, so a test can
 * change the cloud after construction and the sync sees it.
 */
#pragma once

#include "fake_practice_data_cloud.h"
#include "practice_account_fixture.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/sync/cloud_practice_data_sync_service.h"
#include "task_outcome.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace corvanta::testing {

inline const QString kLearner = QStringLiteral("learner@corvanta.test");

// Records the backups a download asks for.
class RecordingDailyBackups final : public DailyBackupService {
public:
    std::vector<std::pair<QString, Json>> written;  // ("before" | "daily", data)

    // Keeps a null Json when the download passes no data, so the call itself still leaves an
    // entry.
    QCoro::Task<std::optional<DailyBackupSnapshot>> createBeforeCloudRestore(
        std::optional<Json> data, std::optional<QString>) override {
        written.emplace_back(QStringLiteral("before"), data.value_or(Json()));
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<DailyBackupSnapshot>> createOrUpdate(
        std::optional<Json> data, std::optional<QString>) override {
        written.emplace_back(QStringLiteral("daily"), data.value_or(Json()));
        co_return std::nullopt;
    }
};

// A signed-in learner whose sync talks to a fake cloud.
class SyncEngineTest : public ::testing::Test {
protected:
    // The doubles exist before this body runs because their member initializers come first.
    SyncEngineTest() : account(kLearner) {
        CloudPracticeDataSyncService::Options options;
        options.cloud = cloud;
        options.dailyBackups = backups;
        service = std::make_unique<CloudPracticeDataSyncService>(std::move(options));
    }

    static LoginUser learner() {
        LoginUser user;
        user.email = kLearner;
        return user;
    }
    // Stores the local data as given (its timestamp and cloud file name kept).
    static void givenLocal(const Json& data) {
        PracticeDataStorage storage;
        PracticeDataSaveOptions options;
        options.persistSyncMetadata = true;
        options.notifyCloudSync = false;
        // A fatal assertion in a helper leaves only the helper; the calling test goes on.
        ASSERT_TRUE(test::awaitOutcome(storage.saveCorpusData(data, options)).value);
    }
    static void givenBaseline(const Json& inner) {
        ASSERT_TRUE(
            test::awaitOutcome(PracticeDataStorage::saveCloudData(Json{{"corpus_data", inner}}))
                .value);
        // The baseline is two stored items, its data and its file name; without a name an empty
        // string is stored.
        ASSERT_TRUE(
            test::awaitOutcome(PracticeDataStorage::saveLatestCloudFileName(QString::fromStdString(
                                   inner.value("cloud_file_name", std::string()))))
                .value);
    }
    // The outer optional is empty when the read failed, the inner one when nothing is stored; both
    // give a null Json.
    static Json local() {
        const auto data = test::awaitOutcome(PracticeDataStorage::readCorpusData());
        return data.value && *data.value ? Json(**data.value) : Json();
    }
    static Json baselineInner() {
        const auto baseline = test::awaitOutcome(PracticeDataStorage::readCloudData());
        return baseline.value && *baseline.value ? (**baseline.value).value("corpus_data", Json())
                                                 : Json();
    }
    test::Outcome<PracticeDataSyncResult> sync() {
        return test::awaitOutcome(service->syncLatest(learner()));
    }

    PracticeAccountFixture account;
    std::shared_ptr<FakePracticeDataCloud> cloud = std::make_shared<FakePracticeDataCloud>();
    std::shared_ptr<RecordingDailyBackups> backups = std::make_shared<RecordingDailyBackups>();
    std::unique_ptr<CloudPracticeDataSyncService> service;
};

}  // namespace corvanta::testing
