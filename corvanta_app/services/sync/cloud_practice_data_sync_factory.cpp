#include "services/sync/cloud_practice_data_sync_factory.h"

#include "services/sync/automatic_practice_data_sync_coordinator.h"
#include "services/sync/cloud_practice_data_sync_service.h"

namespace corvanta {

std::unique_ptr<PracticeDataSyncService> CloudPracticeDataSyncFactory::createService(
    CloudFileSelector selector) {
    CloudPracticeDataSyncService::Options options;
    options.cloudFileSelector = std::move(selector);
    options.dailyBackups = m_dailyBackups;
    return std::make_unique<CloudPracticeDataSyncService>(std::move(options));
}

std::unique_ptr<PracticeDataSyncCoordinator> CloudPracticeDataSyncFactory::createCoordinator(
    PracticeDataSyncCoordinator::IdleWait idleWait) {
    AutomaticPracticeDataSyncCoordinator::Options options;
    options.idleWait = std::move(idleWait);
    options.sync = [backups = m_dailyBackups](LoginUser user) -> QCoro::Task<> {
        CloudPracticeDataSyncService::Options background;
        background.dailyBackups = backups;
        co_await CloudPracticeDataSyncService::syncLatestInBackground(std::move(user),
                                                                      std::move(background));
    };
    return std::make_unique<AutomaticPracticeDataSyncCoordinator>(std::move(options));
}

}  // namespace corvanta
