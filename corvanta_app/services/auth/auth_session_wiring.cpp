// The one place where the session controller meets the application's real services.

#include "services/auth/auth_session_controller.h"

#include "app_info_message.h"
#include "app_processing_controller.h"
#include "models/personal_corpus_repository.h"
#include "services/auth/app_secure_store.h"
#include "services/auth/app_startup_progress.h"
#include "services/device_management/device_management_client.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/secure_image/secure_image_service.h"
#include "services/storage/app_preferences.h"
#include "services/utils/time_of_day.h"

#include <QPointer>
#include <QTimer>

#include <stdexcept>

#include <QCoro/QCoroTimer>

namespace corvanta {

namespace {

QPointer<AuthSessionController>& processController() {
    static QPointer<AuthSessionController> controller;
    return controller;
}

}  // namespace

AuthSessionController* AuthSessionController::createInstance(QObject* owner,
                                                             CloudFileSelector cloudFileSelector) {
    QPointer<AuthSessionController>& controller = processController();
    if (!controller) {
        controller = new AuthSessionController(std::move(cloudFileSelector), owner);
    }
    return controller;
}

AuthSessionController* AuthSessionController::follow(
    QObject* listener, AuthSessionController* from, AuthSessionController* to,
    std::function<void(const std::optional<LoginUser>& user)> onChange) {
    if (from) {
        disconnect(from, nullptr, listener, nullptr);
    }
    if (to) {
        connect(to, &AuthSessionController::changed, listener,
                [to, onChange = std::move(onChange)] { onChange(to->currentUser()); });
    }
    return to;
}

AuthSessionController* AuthSessionController::instance() {
    return processController();
}

AuthSessionController::Dependencies AuthSessionController::Dependencies::withAppDefaults() const {
    Dependencies filled = *this;
    if (!filled.secureStore) {
        filled.secureStore = &appSecureStore();
    }
    if (!filled.preferences) {
        filled.preferences = &appPreferenceStore();
    }
    if (!filled.startupProgress) {
        filled.startupProgress = &AppStartupProgress::instance();
        // The device client's own start-up failures land in the same diagnostics.
        DeviceManagementClient::setErrorRecorder(
            [](const std::exception_ptr& error, const QString& stage) {
                AppStartupProgress::instance().recordError(error, QString(), stage);
            });
    }
    if (!filled.processing) {
        filled.processing = AppProcessingController::instance();
    }
    if (!filled.syncFactory) {
        filled.syncFactory = &PracticeDataSyncFactory::instance();
    }
    if (!filled.clock) {
        filled.clock = [] { return clockNowUtc(); };
    }
    if (!filled.timers) {
        filled.timers = qtTimerFactory();
    }
    if (!filled.prepareSecureImageSession) {
        filled.prepareSecureImageSession = [](QString authorization) -> QCoro::Task<> {
            co_await SecureImageService::instance()->prepareSession(authorization);
        };
    }
    if (!filled.closeSecureImageSession) {
        filled.closeSecureImageSession = []() -> QCoro::Task<> {
            co_await SecureImageService::instance()->closeSession();
        };
    }
    if (!filled.removeLegacyDemoData) {
        // The repository the application installed; the accounts sit below the personal
        // vocabulary and reach it through its interface. Without one there is nothing to remove.
        filled.removeLegacyDemoData = []() -> QCoro::Task<bool> {
            std::shared_ptr<PersonalCorpusRepository> repository;
            try {
                repository = defaultPersonalCorpusRepository();
            } catch (const std::logic_error&) {
                co_return false;
            }
            co_return co_await repository->removeLegacyDemoDataIfPresent();
        };
    }
    if (!filled.bindPracticeAccount) {
        filled.bindPracticeAccount = [](const std::optional<QString>& email) {
            PracticeDataStorage::bindAccount(email);
        };
    }
    if (!filled.clearPracticeMemoryCache) {
        filled.clearPracticeMemoryCache = [] { PracticeDataStorage::clearMemoryCacheOnly(); };
    }
    if (!filled.endOfFrame) {
        filled.endOfFrame = []() -> QCoro::Task<> {
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        };
    }
    if (!filled.showSuccessMessage) {
        filled.showSuccessMessage = [](const QString& message) {
            AppInfoMessage::showSuccessWithoutContext(message);
        };
    }
    if (!filled.showErrorMessage) {
        filled.showErrorMessage = [](const QString& message) {
            AppInfoMessage::showError(message);
        };
    }
    return filled;
}

}  // namespace corvanta
