#pragma once

#include "models/login_user.h"
#include "services/backend/practice_data_file.h"
#include "services/utils/json.h"
#include "services/utils/timers.h"

#include <QDateTime>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace corvanta {

enum class PracticeDataSyncStatus {
    skipped,
    upToDate,
    uploaded,
    downloaded,
    noCloudData,
    brimwellOnly
};

// One outcome of a sync: the cloud file now matching the local data, the data now local, and
// the files a chosen download applied (empty otherwise).
struct PracticeDataSyncResult {
    PracticeDataSyncStatus status = PracticeDataSyncStatus::skipped;
    std::optional<QString> cloudFileName = std::nullopt;
    std::optional<Json> data = std::nullopt;
    std::vector<PracticeDataFile> candidates = {};
    // The newest cloud file, when it could not be read and was skipped; the local data stayed.
    std::optional<QString> skippedCloudFile = std::nullopt;
    // Both computers had moved on: their data was merged, and answers came in from the cloud.
    bool answersMergedIn = false;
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
    // Sends the data that replaced the local data (a restore, an import) to the cloud whole,
    // after any running upload; raises when it could not be sent.
    virtual QCoro::Task<> uploadReplacedData() { co_return; }
    virtual void dispose() = 0;

    // The last pointer event or typed answer, process-wide; automatic syncs wait until it is
    // 2 s old.
    static void reportUserInteraction();
    static std::optional<QDateTime> lastUserInteractionAt();
    static void setLastUserInteractionAt(std::optional<QDateTime> at);
    // The clock the interaction times are read on; nullptr restores the system clock.
    static void setInteractionClock(Clock clock);
    static QDateTime interactionNow();
};

// What a sync did that the learner hears of, wherever the sync ran.
class PracticeDataSyncNotices final : public QObject {
    Q_OBJECT
public:
    static PracticeDataSyncNotices& instance();

Q_SIGNALS:
    // Answers typed on another computer were merged into this computer's data.
    void answersMergedIn();
};

// Makes the pair for a session controller. The application installs the cloud sync's factory
// at start; without one a sync fails and the coordinator does nothing.
class PracticeDataSyncFactory {
public:
    virtual ~PracticeDataSyncFactory() = default;
    virtual std::unique_ptr<PracticeDataSyncService> createService(CloudFileSelector selector) = 0;
    virtual std::unique_ptr<PracticeDataSyncCoordinator> createCoordinator(
        PracticeDataSyncCoordinator::IdleWait idleWait) = 0;

    static PracticeDataSyncFactory& instance();
    static void install(std::shared_ptr<PracticeDataSyncFactory> factory);
    // Installs only when no factory is installed yet, so a test's own factory stays.
    static void installIfNone(std::shared_ptr<PracticeDataSyncFactory> factory);
};

}  // namespace corvanta
