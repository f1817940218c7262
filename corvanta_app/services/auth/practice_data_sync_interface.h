#pragma once

#include "models/login_user.h"
#include "services/backend/practice_data_file.h"

#include <QDateTime>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace corvanta {

enum class PracticeDataSyncStatus { unchanged, uploaded, downloaded };

struct PracticeDataSyncResult {
    PracticeDataSyncStatus status = PracticeDataSyncStatus::unchanged;
};

// Picks one of the account's cloud practice files, or none.
using CloudFileSelector = std::function<QCoro::Task<std::optional<PracticeDataFile>>(
    std::vector<PracticeDataFile> files)>;

// The cloud sync the session runs before the home screen and after a long absence. Both calls
// raise on failure.
class PracticeDataSyncService {
public:
    virtual ~PracticeDataSyncService() = default;
    virtual QCoro::Task<PracticeDataSyncResult> syncBeforeHome(LoginUser user) = 0;
    virtual QCoro::Task<PracticeDataSyncResult> syncAfterResume(LoginUser user) = 0;
    virtual void dispose() = 0;
};

// The automatic-upload coordinator; it awaits its idle wait before an automatic upload.
class PracticeDataSyncCoordinator {
public:
    using IdleWait = std::function<QCoro::Task<>()>;

    virtual ~PracticeDataSyncCoordinator() = default;
    virtual void setUser(const std::optional<LoginUser>& user) = 0;
    virtual QCoro::Task<> waitForIdle() = 0;
    virtual void dispose() = 0;

    // The last pointer interaction, which the idle wait reads.
    static void reportUserInteraction();
    static std::optional<QDateTime> lastUserInteractionAt();
    static void setLastUserInteractionAt(std::optional<QDateTime> at);
};

// Makes the pair for a session controller. Until the cloud sync is built the default makes
// services that sync nothing and report `unchanged`, and a coordinator that is always idle.
class PracticeDataSyncFactory {
public:
    virtual ~PracticeDataSyncFactory() = default;
    virtual std::unique_ptr<PracticeDataSyncService> createService(CloudFileSelector selector) = 0;
    virtual std::unique_ptr<PracticeDataSyncCoordinator> createCoordinator(
        PracticeDataSyncCoordinator::IdleWait idleWait) = 0;

    static PracticeDataSyncFactory& instance();
    static void install(std::shared_ptr<PracticeDataSyncFactory> factory);
};

}  // namespace corvanta
