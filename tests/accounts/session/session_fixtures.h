/*
 * Builds one app installation around a real AuthSessionController, with in-memory stores,
 * recording fakes and real backend clients that talk to a local DevServer. A test first fills the
 * stores through the given... helpers, then calls open() to wire the controller, and then
 * initialize() to run the restore. The stores outlive each controller, so what one client or
 * controller saved is there for the next, as after a restart. Sync calls from all created services
 * end up in one shared SyncLog, which the test reads and uses to inject failures.
 */
#pragma once

#include "app_processing_controller.h"
#include "devserver_fixture.h"
#include "fake_timers.h"
#include "memory_preference_store.h"
#include "memory_secure_store.h"
#include "services/auth/app_startup_progress.h"
#include "services/auth/auth_session_controller.h"
#include "services/auth/login_storage.h"
#include "services/backend/backend_api.h"
#include "services/backend/corvanta_authorization.h"
#include "services/device_management/device_management_client.h"
#include "services/network/wire_network_client.h"
#include "task_outcome.h"

#include <QSslCertificate>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace corvanta::test {

// Keeps the stage keys and diagnostics a restore or login reports; active after begin().
class RecordingStartupProgress final : public AppStartupProgress {
public:
    // Appends to the same list as updateKey(), so the order across both calls is kept. Nothing
    // clears the list, and a second run on the same harness adds to it.
    void begin(const QString& key, bool) override {
        active = true;
        keys << key;
    }
    bool isActive() const override { return active; }
    void updateKey(const QString& key) override { keys << key; }
    // Keeps the stage text and drops the exception, so a test can tell where something failed but
    // not why.
    void recordError(const std::exception_ptr&, const QString&, const QString& stage) override {
        stages << stage;
    }
    void close() override { active = false; }

    bool active = false;
    QStringList keys;
    QStringList stages;
};

// Timers fired by hand: fire(intervalMs) steps the newest active one of that interval.
using ManualTimers = corvanta::testing::FakeTimers;

// Records what the controller asks of the cloud sync; each call can be made to fail.
struct SyncLog {
    // The counters include calls that then fail. The fail flags are read at each call, so a test
    // can switch them between two calls on a live controller.
    int beforeHome = 0;
    int afterResume = 0;
    bool failBeforeHome = false;
    bool failAfterResume = false;
    int replacedUploads = 0;
    bool failReplacedUpload = false;
    // Holds the last user passed to setUser(). Empty means either that no call came or that the
    // last one passed no user.
    std::optional<LoginUser> coordinatorUser;
};

// Hands its log to each object it creates, so the counts continue when open() builds another
// controller.
class RecordingSyncFactory final : public PracticeDataSyncFactory {
public:
    explicit RecordingSyncFactory(std::shared_ptr<SyncLog> log) : m_log(std::move(log)) {}

    std::unique_ptr<PracticeDataSyncService> createService(CloudFileSelector) override {
        struct Service final : PracticeDataSyncService {
            std::shared_ptr<SyncLog> log;
            QCoro::Task<PracticeDataSyncResult> syncBeforeHome(LoginUser) override {
                // The function is a coroutine because of its co_return, so the exception below is
                // stored in the task and reaches the caller on awaiting, not at the call.
                ++log->beforeHome;
                if (log->failBeforeHome) {
                    throw std::runtime_error("sync failed");
                }
                co_return PracticeDataSyncResult{};
            }
            QCoro::Task<PracticeDataSyncResult> syncAfterResume(LoginUser) override {
                ++log->afterResume;
                if (log->failAfterResume) {
                    throw std::runtime_error("sync failed");
                }
                co_return PracticeDataSyncResult{};
            }
            void dispose() override {}
        };
        auto service = std::make_unique<Service>();
        service->log = m_log;
        return service;
    }
    std::unique_ptr<PracticeDataSyncCoordinator> createCoordinator(
        PracticeDataSyncCoordinator::IdleWait) override {
        struct Coordinator final : PracticeDataSyncCoordinator {
            std::shared_ptr<SyncLog> log;
            void setUser(const std::optional<LoginUser>& user) override {
                log->coordinatorUser = user;
            }
            // Reports idle at once, so nothing that waits for the sync to settle is held up in a
            // test.
            QCoro::Task<> waitForIdle() override { co_return; }
            QCoro::Task<> uploadReplacedData() override {
                ++log->replacedUploads;
                if (log->failReplacedUpload) {
                    throw std::runtime_error("upload failed");
                }
                co_return;
            }
            void dispose() override {}
        };
        auto coordinator = std::make_unique<Coordinator>();
        coordinator->log = m_log;
        return coordinator;
    }

private:
    std::shared_ptr<SyncLog> m_log;
};

// Returns an owning pointer: the caller puts it in a unique_ptr or hands it on to a device client.
inline BackendApi* newBackendApi(const QString& baseUrl, const QString& caFile) {
    auto* network = new WireNetworkClient(QSslCertificate::fromPath(caFile), nullptr);
    return new BackendApi(new BackendHttpClient(network, BackendCrypto(), baseUrl));
}

// A null pointer means success. The exception is rethrown because that is the way to read its
// text. The failure is not fatal, so the calling test goes on to its next statement.
inline void expectNoError(const std::exception_ptr& error) {
    if (!error) {
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        ADD_FAILURE() << failure.what();
    } catch (...) {
        ADD_FAILURE() << "unknown error";
    }
}

// Signs in with the code the stand-in prints.
inline LoginUser givenSignedIn(testing::DevServer& server, const QString& email) {
    std::unique_ptr<BackendApi> api(newBackendApi(server.baseUrl(), server.caFile()));
    // Counted before the request, so the search for the code starts after the existing output and
    // does not pick up one from an earlier sign-in with the same email.
    const qsizetype seen = server.outputLines().size();
    expectNoError(awaitOutcome(api->requestVerifyCode(email, QStringLiteral("en"))).error);
    const QString code = server.lastLoginCode(email, seen);
    auto login = awaitOutcome(api->emailLogin(email, code));
    expectNoError(login.error);
    api->dispose();
    // After a failed login this is an empty user. The failure is already reported, but a caller
    // that depends on the cookie should assert that it is not empty.
    return login.value.value_or(LoginUser{});
}

// One installation over the stand-in: its stores, a session controller over them with fakes
// for the start-up progress, the sync, the timers, the clock and the secure images.
class SessionHarness {
public:
    // The authorization is shared by the whole process, so it is cleared here and in the
    // destructor to keep tests apart. Creating a second harness therefore clears it for the first
    // as well.
    explicit SessionHarness(testing::DevServer& server) : m_server(server) {
        clearCorvantaAuthorization();
        m_processing =
            std::make_unique<AppProcessingController>(nullptr, qtTimerFactory());
    }
    ~SessionHarness() {
        // Members are destroyed in reverse order, which would remove m_api and m_processing while
        // the controller still holds pointers to them. It has to go first.
        controller.reset();
        clearCorvantaAuthorization();
    }

    // `deviceBaseUrl` lets the device checks go to an address that does not answer.
    AuthSessionController& open(const QString& deviceBaseUrl = {}) {
        // The old controller points to the old API, so it is destroyed before m_api is replaced.
        controller.reset();
        m_api.reset(newBackendApi(m_server.baseUrl(), m_server.caFile()));
        AuthSessionController::Dependencies deps;
        deps.secureStore = &secure;
        deps.preferences = &preferences;
        deps.backendApi = m_api.get();
        // Only the device client gets the other address. Token logins still go through m_api to
        // the server, which lets a test break the device checks alone.
        deps.deviceClient = newDeviceClient(deviceBaseUrl);
        deps.startupProgress = &progress;
        deps.processing = m_processing.get();
        deps.syncFactory = &m_syncFactory;
        // Read on each call, so assigning `now` moves the time for a controller that is already
        // open. This and the following lambdas capture the harness, which must outlive the
        // controller and stay in place.
        deps.clock = [this] { return now; };
        deps.timers = timers.factory();
        deps.prepareSecureImageSession = [this](QString authorization) -> QCoro::Task<> {
            prepared << authorization;
            co_return;
        };
        deps.closeSecureImageSession = [this]() -> QCoro::Task<> {
            ++closedSecureImage;
            co_return;
        };
        deps.bindPracticeAccount = [this](const std::optional<QString>& email) {
            boundAccount = email;
        };
        deps.clearPracticeMemoryCache = [] {};
        deps.endOfFrame = []() -> QCoro::Task<> { co_return; };
        deps.showSuccessMessage = [this](const QString& message) { successes << message; };
        deps.showErrorMessage = [this](const QString& message) { errors << message; };
        // Tests call didChangeAppLifecycleState() themselves; real window state changes must not
        // add further resumes.
        deps.observeApplicationState = false;
        controller = std::make_unique<AuthSessionController>(CloudFileSelector{}, deps);
        return *controller;
    }

    // The caller owns the result. It works on the harness's own stores, so a client made later
    // sees the token an earlier one saved.
    DeviceManagementClient* newDeviceClient(const QString& baseUrl = {}) {
        return new DeviceManagementClient(
            newBackendApi(baseUrl.isEmpty() ? m_server.baseUrl() : baseUrl, m_server.caFile()),
            secure, preferences, [this] { return now; });
    }

    // A finished earlier login of `user` kept in the stores, with its consent, optionally
    // with this device registered for it.
    void givenStoredLogin(const LoginUser& user, bool registerDevice,
                          const QString& cookieType = QStringLiteral("email_login")) {
        LoginStorage storage(secure, preferences);
        expectNoError(awaitOutcome(storage.saveLogin(true, cookieType, user)).error);
        storage.saveAgreementConsent(AgreementConsentRecord::acceptNow(user.email));
        if (registerDevice) {
            givenDeviceRegisteredFor(user);
        }
        // Leaves the authorization empty after the setup, as in a new process, so a value read
        // later comes from the code under test.
        clearCorvantaAuthorization();
    }

    // Saves a device token without a stored login. Called for a different user after
    // givenStoredLogin(user, false), it leaves a login and a token of two accounts. The client is
    // temporary; the token remains in the stores.
    void givenDeviceRegisteredFor(const LoginUser& user) {
        std::unique_ptr<DeviceManagementClient> device(newDeviceClient());
        expectNoError(
            awaitOutcome(device->registerLogin(user, QStringLiteral("email_login"))).error);
    }

    QString storedDeviceToken() const {
        return secure.values().value(DeviceManagementClient::kDeviceTokenKey);
    }
    // The account name lies in the preferences while the token itself lies in the secure store.
    // Both getters return an empty string when nothing is stored.
    QString storedDeviceAccount() const {
        return preferences.getString(DeviceManagementClient::kDeviceTokenAccountKey)
            .value_or(QString());
    }

    // Needs open() first. A refused credential is not an error here: the restore still ends
    // normally and the outcome shows in the controller's flags.
    void initialize() { expectNoError(awaitOutcome(controller->initialize()).error); }

    MemorySecureStore secure;
    MemoryPreferenceStore preferences;
    RecordingStartupProgress progress;
    ManualTimers timers;
    // Must be declared before m_syncFactory, which copies this pointer when it is initialized.
    std::shared_ptr<SyncLog> sync = std::make_shared<SyncLog>();
    // A fixed UTC start, so time passes only when a test changes it.
    QDateTime now = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
    QStringList prepared;
    int closedSecureImage = 0;
    std::optional<QString> boundAccount;
    QStringList errors;
    QStringList successes;
    std::unique_ptr<AuthSessionController> controller;

private:
    testing::DevServer& m_server;
    std::unique_ptr<BackendApi> m_api;
    std::unique_ptr<AppProcessingController> m_processing;
    RecordingSyncFactory m_syncFactory{sync};
};

}  // namespace corvanta::test
