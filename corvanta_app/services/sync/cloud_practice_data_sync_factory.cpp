/*
 * Builds the session's sync service and its automatic coordinator on one shared backup service.
 * The service gets the file selector, while each automatic run creates a service of its own with
 * backups alone, so it cannot ask the user to choose a file.
 */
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
    // The backup service is captured as a shared pointer and not through the factory, so the
    // coordinator can go on syncing after the factory is gone.
    options.sync = [backups = m_dailyBackups](LoginUser user) {
        CloudPracticeDataSyncService::Options background;
        background.dailyBackups = backups;
        // The result holds the data sent, a whole account's: awaited here, it was freed on
        // the UI thread.
        return CloudPracticeDataSyncService::syncLatestLettingGo(std::move(user),
                                                                 std::move(background));
    };
    return std::make_unique<AutomaticPracticeDataSyncCoordinator>(std::move(options));
}

}  // namespace corvanta
