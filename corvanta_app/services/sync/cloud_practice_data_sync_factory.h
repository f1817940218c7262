/*
 * Declares the factory that passes one shared backup service on to the sync service and the
 * automatic coordinator it makes.
 */
#pragma once

#include "services/auth/practice_data_sync_interface.h"
#include "services/backup/daily_backup_service.h"

#include <memory>

namespace corvanta {

// The session controller's cloud sync and automatic sync coordinator.
class CloudPracticeDataSyncFactory final : public PracticeDataSyncFactory {
public:
    // Null is allowed: the sync then runs without the backups it would make before replacing data.
    explicit CloudPracticeDataSyncFactory(
        std::shared_ptr<DailyBackupService> dailyBackups = nullptr)
        : m_dailyBackups(std::move(dailyBackups)) {}

    std::unique_ptr<PracticeDataSyncService> createService(CloudFileSelector selector) override;
    std::unique_ptr<PracticeDataSyncCoordinator> createCoordinator(
        PracticeDataSyncCoordinator::IdleWait idleWait) override;

private:
    std::shared_ptr<DailyBackupService> m_dailyBackups;
};

}  // namespace corvanta
