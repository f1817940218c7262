/*
 * Holds the process-wide state behind the practice data sync interfaces: the installed factory,
 * the last user interaction and the clock that stamps it. Without an installed factory, instance()
 * hands out a fallback whose service fails each sync, while its coordinator ignores users and is
 * idle at once. The state sits in function-local statics, so it is built on first use, whatever
 * the order of static initialization.
 */
#include "services/auth/practice_data_sync_interface.h"
#include "services/utils/time_of_day.h"

#include <stdexcept>

namespace corvanta {

PracticeDataSyncNotices& PracticeDataSyncNotices::instance() {
    static PracticeDataSyncNotices notices;
    return notices;
}

namespace {

// Stands where no cloud sync was installed: a sync fails rather than report a success it
// never had.
class UninstalledSyncService final : public PracticeDataSyncService {
public:
    QCoro::Task<PracticeDataSyncResult> syncBeforeHome(LoginUser) override {
        throw std::logic_error("no practice data sync is installed");
        // Never reached, but it makes the function a coroutine: the exception is kept in the task
        // and raised at the await, not at the call.
        co_return {};
    }
    QCoro::Task<PracticeDataSyncResult> syncAfterResume(LoginUser) override {
        throw std::logic_error("no practice data sync is installed");
        co_return {};
    }
    void dispose() override {}
};

class UninstalledSyncCoordinator final : public PracticeDataSyncCoordinator {
public:
    void setUser(const std::optional<LoginUser>&) override {}
    QCoro::Task<> waitForIdle() override { co_return; }
    void dispose() override {}
};

class UninstalledSyncFactory final : public PracticeDataSyncFactory {
public:
    std::unique_ptr<PracticeDataSyncService> createService(CloudFileSelector) override {
        return std::make_unique<UninstalledSyncService>();
    }
    std::unique_ptr<PracticeDataSyncCoordinator> createCoordinator(
        PracticeDataSyncCoordinator::IdleWait) override {
        return std::make_unique<UninstalledSyncCoordinator>();
    }
};

std::shared_ptr<PracticeDataSyncFactory>& installedFactory() {
    static std::shared_ptr<PracticeDataSyncFactory> factory;
    return factory;
}

std::optional<QDateTime>& lastInteraction() {
    static std::optional<QDateTime> at;
    return at;
}

Clock& interactionClock() {
    // Starts empty, which interactionNow takes as the sign to use clockNowUtc; setting an empty
    // clock returns to that.
    static Clock clock;
    return clock;
}

}  // namespace

void PracticeDataSyncCoordinator::reportUserInteraction() {
    lastInteraction() = interactionNow();
}

std::optional<QDateTime> PracticeDataSyncCoordinator::lastUserInteractionAt() {
    return lastInteraction();
}

void PracticeDataSyncCoordinator::setLastUserInteractionAt(std::optional<QDateTime> at) {
    lastInteraction() = std::move(at);
}

void PracticeDataSyncCoordinator::setInteractionClock(Clock clock) {
    interactionClock() = std::move(clock);
}

QDateTime PracticeDataSyncCoordinator::interactionNow() {
    return interactionClock() ? interactionClock()() : clockNowUtc();
}

PracticeDataSyncFactory& PracticeDataSyncFactory::instance() {
    if (!installedFactory()) {
        // Kept apart from installedFactory so that installIfNone still finds the place free. The
        // choice is made on each call, so a factory installed later serves the next caller, while
        // objects already created by the fallback stay as they are.
        static UninstalledSyncFactory uninstalled;
        return uninstalled;
    }
    return *installedFactory();
}

void PracticeDataSyncFactory::install(std::shared_ptr<PracticeDataSyncFactory> factory) {
    // Replaces any earlier factory, which is destroyed if nobody else owns it; references taken
    // from instance() must not be kept across this call. A null pointer brings the fallback back.
    installedFactory() = std::move(factory);
}

void PracticeDataSyncFactory::installIfNone(std::shared_ptr<PracticeDataSyncFactory> factory) {
    if (!installedFactory()) {
        installedFactory() = std::move(factory);
    }
}

}  // namespace corvanta
