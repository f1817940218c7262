#include "services/auth/practice_data_sync_interface.h"

namespace corvanta {

namespace {

class IdleSyncService final : public PracticeDataSyncService {
public:
    QCoro::Task<PracticeDataSyncResult> syncBeforeHome(LoginUser) override { co_return {}; }
    QCoro::Task<PracticeDataSyncResult> syncAfterResume(LoginUser) override { co_return {}; }
    void dispose() override {}
};

class IdleSyncCoordinator final : public PracticeDataSyncCoordinator {
public:
    void setUser(const std::optional<LoginUser>&) override {}
    QCoro::Task<> waitForIdle() override { co_return; }
    void dispose() override {}
};

class IdleSyncFactory final : public PracticeDataSyncFactory {
public:
    std::unique_ptr<PracticeDataSyncService> createService(CloudFileSelector) override {
        return std::make_unique<IdleSyncService>();
    }
    std::unique_ptr<PracticeDataSyncCoordinator> createCoordinator(
        PracticeDataSyncCoordinator::IdleWait) override {
        return std::make_unique<IdleSyncCoordinator>();
    }
};

std::shared_ptr<PracticeDataSyncFactory>& installedFactory() {
    static std::shared_ptr<PracticeDataSyncFactory> factory = std::make_shared<IdleSyncFactory>();
    return factory;
}

std::optional<QDateTime>& lastInteraction() {
    static std::optional<QDateTime> at;
    return at;
}

}  // namespace

void PracticeDataSyncCoordinator::reportUserInteraction() {
    lastInteraction() = QDateTime::currentDateTimeUtc();
}

std::optional<QDateTime> PracticeDataSyncCoordinator::lastUserInteractionAt() {
    return lastInteraction();
}

void PracticeDataSyncCoordinator::setLastUserInteractionAt(std::optional<QDateTime> at) {
    lastInteraction() = std::move(at);
}

PracticeDataSyncFactory& PracticeDataSyncFactory::instance() {
    return *installedFactory();
}

void PracticeDataSyncFactory::install(std::shared_ptr<PracticeDataSyncFactory> factory) {
    installedFactory() = factory ? std::move(factory) : std::make_shared<IdleSyncFactory>();
}

}  // namespace corvanta
