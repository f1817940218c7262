/*
 * Runs a real login controller and a real session controller against a local server, while
 * prompts, profile services, the location lookup and timers are fakes that record what they were
 * asked. Requests from both the session and the device client pass through a relay that a test can
 * switch off. SetUp builds the relay and the session; a test then usually seeds the stores, opens
 * the page, and checks the recorded asks, messages and store contents. The stores belong to the
 * fixture and outlive each controller, so a controller built later finds what an earlier one
 * saved.
 */
#pragma once

#include "../session/session_fixtures.h"

#include "app_info_message.h"
#include "app_locale.h"
#include "auth/auth_session_scope.h"
#include "auth/login_controller.h"
#include "auth/login_profile_services.h"
#include "chinese_texts.h"
#include "fake_timers.h"
#include "locale_controller.h"
#include "uii18n.h"

#include <QFuture>
#include <QPointer>
#include <QPromise>
#include <QQuickItem>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <QCoro/QCoroFuture>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace corvanta::test {

// A loopback TCP relay in front of the stand-in. Offline, it drops every open and every new
// connection, as a lost network would; online again, new connections pass.
class SwitchableRelay : public QObject {
public:
    explicit SwitchableRelay(quint16 upstreamPort) : m_upstream(upstreamPort) {
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { accept(); });
        // Port 0 lets the system choose a free port, so port() and baseUrl() mean something only
        // after this call.
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    quint16 port() const { return m_server.serverPort(); }
    // The scheme is https although the relay knows nothing of TLS: it copies bytes unread, so the
    // handshake takes place between the client and the server behind it.
    QString baseUrl() const { return QStringLiteral("https://127.0.0.1:%1/api").arg(port()); }

    // Going online only flips the flag. Connections cut earlier stay dead, and a client has to
    // connect again.
    void setOffline(bool offline) {
        m_offline = offline;
        if (offline) {
            // The list is emptied before any socket is aborted, so it holds only connections made
            // from here on. Sockets that already deleted themselves read as null.
            for (const QPointer<QTcpSocket>& socket : std::exchange(m_clients, {})) {
                if (socket) {
                    socket->abort();
                    socket->deleteLater();
                }
            }
        }
    }

private:
    void accept() {
        // Drains the queue, because several connections may be waiting by the time the signal is
        // handled.
        while (QTcpSocket* client = m_server.nextPendingConnection()) {
            // The listener keeps listening while offline, so a client sees its connection opened
            // and then cut, not refused.
            if (m_offline) {
                client->abort();
                client->deleteLater();
                continue;
            }
            m_clients.push_back(client);
            // The client socket is the parent, so deleting it also deletes its upstream half.
            auto* upstream = new QTcpSocket(client);
            // Holds what the client sends before the upstream socket is connected, typically its
            // first handshake bytes. Both lambdas share ownership of the buffer.
            auto pending = std::make_shared<QByteArray>();
            QObject::connect(client, &QTcpSocket::readyRead, upstream, [client, upstream, pending] {
                if (upstream->state() == QAbstractSocket::ConnectedState) {
                    upstream->write(client->readAll());
                } else {
                    pending->append(client->readAll());
                }
            });
            QObject::connect(upstream, &QTcpSocket::connected, upstream, [upstream, pending] {
                upstream->write(*pending);
                pending->clear();
            });
            QObject::connect(upstream, &QTcpSocket::readyRead, client,
                             [client, upstream] { client->write(upstream->readAll()); });
            // disconnectFromHost still sends bytes waiting to be written, so the tail of a
            // response is not lost as it would be with abort.
            QObject::connect(upstream, &QTcpSocket::disconnected, client,
                             [client] { client->disconnectFromHost(); });
            QObject::connect(client, &QTcpSocket::disconnected, client,
                             [client] { client->deleteLater(); });
            upstream->connectToHost(QHostAddress::LocalHost, m_upstream);
        }
    }

    QTcpServer m_server;
    quint16 m_upstream;
    bool m_offline = false;
    // Sockets delete themselves on disconnect, hence guarded pointers. Null entries stay in the
    // list until the next switch to offline.
    std::vector<QPointer<QTcpSocket>> m_clients;
};

// What the fake dialogs of the page were asked and answer.
struct FakePrompts {
    bool agree = true;
    // Set: the agreement prompt follows this link instead of answering.
    std::optional<LegalDocumentType> followLink;
    bool enableAutoLogin = false;
    bool confirmClear = true;
    bool compact = false;
    // While set, the prompts stay open until the future finishes.
    std::optional<QFuture<void>> agreementGate;
    std::optional<QFuture<void>> autoLoginGate;

    int agreementAsks = 0;
    int autoLoginAsks = 0;
    int clearAsks = 0;
    std::vector<LoginHelpDialogRequest> helpDialogs;
};

// What the profile subsystem was asked.
struct FakeProfileServices {
    bool suppressed = false;
    int suppressionAsks = 0;
    struct Offer {
        QQuickItem* context;
        LoginUser user;
        // Whether any processing task still showed when the offer opened.
        bool overlayOpen;
    };
    std::vector<Offer> offers;
    struct Document {
        QQuickItem* context;
        LegalDocumentType type;
        QString pageId;
    };
    std::vector<Document> documents;
};

// Equal counts mean that no run is under way, which is also true before the first one (0 and 0).
// With `run` off both still go up, so a test can see that the page asked for a token login.
struct TokenLoginRuns {
    int started = 0;
    int finished = 0;
    // Off: the page's automatic token login is not run, so a test starts it itself.
    bool run = true;
};

// A free function keeps its arguments in the coroutine's own frame, whereas a lambda coroutine
// would read its captures from a closure that may be gone after a suspension. Both arguments must
// outlive the task.
inline QCoro::Task<> countedRestore(LoginController& login, bool* restored) {
    co_await login.restoreLoginInputs();
    *restored = true;
}

inline QCoro::Task<> countedTokenLogin(LoginController& login, TokenLoginRuns* runs) {
    ++runs->started;
    if (runs->run) {
        co_await login.tokenLogin();
    }
    // Not reached if tokenLogin throws; the counts then stay unequal and the wait in openPage runs
    // into its timeout.
    ++runs->finished;
}

inline QString tr(const char* key) {
    return UiI18n::tr(QString::fromLatin1(key));
}

// The login page's controller over a session of its own against the stand-in, reached through
// a relay that can go offline. The dialogs, the profile services, the location lookup and the
// controller's timers are fakes; the QR flows are left out.
class LoginFlowTest : public ::testing::Test {
protected:
    // The order matters: openSession reads the relay's address and the session's processing
    // controller, so both must exist first. A failed assertion here makes the test body be
    // skipped, but TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(m_server.isRunning()) << m_server.startError().toStdString();
        ASSERT_FALSE(awaitOutcome(loadChineseTexts()).error);
        clearCorvantaAuthorization();
        m_relay = std::make_unique<SwitchableRelay>(m_server.port());
        m_sessionProcessing =
            std::make_unique<AppProcessingController>(nullptr, qtTimerFactory());
        openSession();
        installProfileServices();
    }

    void TearDown() override {
        m_login.reset();
        m_session.reset();
        // The installed services hold pointers into this fixture, so they must be replaced before
        // it is destroyed.
        setLoginProfileServices({});
        clearCorvantaAuthorization();
    }

    // Can be called again to act out a restart over the same stores. It also destroys the login
    // controller, so references from makeLogin or openPage end here.
    void openSession() {
        m_login.reset();
        m_session.reset();
        // The old session held a raw pointer to the old API object, so the session has to be gone
        // before this replaces it.
        m_api.reset(newBackendApi(m_relay->baseUrl(), m_server.caFile()));
        AuthSessionController::Dependencies deps;
        deps.secureStore = &m_secure;
        deps.preferences = &m_preferences;
        deps.backendApi = m_api.get();
        deps.deviceClient = newDeviceClient();
        deps.startupProgress = &m_progress;
        deps.processing = m_sessionProcessing.get();
        deps.syncFactory = &m_syncFactory;
        // A fixed instant, the same one that newDeviceClient uses, so that time-dependent results
        // do not vary between runs.
        deps.clock = [] { return QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC); };
        deps.timers = m_sessionTimers.factory();
        deps.prepareSecureImageSession = [](QString) -> QCoro::Task<> { co_return; };
        deps.closeSecureImageSession = []() -> QCoro::Task<> { co_return; };
        deps.bindPracticeAccount = [](const std::optional<QString>&) {};
        deps.clearPracticeMemoryCache = [] {};
        deps.endOfFrame = []() -> QCoro::Task<> { co_return; };
        // The session's own messages are dropped, so m_messages holds only what the login
        // controller showed.
        deps.showSuccessMessage = [](const QString&) {};
        deps.showErrorMessage = [](const QString&) {};
        deps.observeApplicationState = false;
        m_session = std::make_unique<AuthSessionController>(CloudFileSelector{}, deps);
        // The dependencies given to the login controller name no session; the page item carries it
        // instead.
        AuthSessionScope::provide(&m_page, m_session.get());
    }

    DeviceManagementClient* newDeviceClient() {
        return new DeviceManagementClient(
            newBackendApi(m_relay->baseUrl(), m_server.caFile()), m_secure, m_preferences,
            [] { return QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC); });
    }

    // Kept out of SetUp so that a test can fill the stores before the session reads them.
    void initializeSession() { expectNoError(awaitOutcome(m_session->initialize()).error); }

    void installProfileServices() {
        LoginProfileServices services;
        FakeProfileServices* fake = &m_profile;
        services.isWechatBindingSuppressed = [fake](QString) -> QCoro::Task<bool> {
            ++fake->suppressionAsks;
            co_return fake->suppressed;
        };
        services.openWechatBindingDialogIfEnabled =
            [this, fake](QQuickItem* context,
                         LoginUser user) -> QCoro::Task<std::optional<LoginUser>> {
            // Reads the processing controller at the time of the call, so it sees the current one.
            // It is null until makeLogin has run.
            fake->offers.push_back({context, user, m_loginProcessing->isVisible()});
            co_return std::nullopt;
        };
        services.openLegalDocumentPage = [fake](QQuickItem* context, LegalDocumentType type,
                                                QString pageId) -> QCoro::Task<> {
            fake->documents.push_back({context, type, pageId});
            co_return;
        };
        setLoginProfileServices(std::move(services));
    }

    // Builds the controller without attaching it. The reference is valid until the next makeLogin,
    // openPage or openSession.
    LoginController& makeLogin() {
        // The old controller still holds the old processing controller.
        m_login.reset();
        m_loginProcessing =
            std::make_unique<AppProcessingController>(nullptr, qtTimerFactory());
        LoginController::Dependencies deps;
        deps.processing = m_loginProcessing.get();
        deps.startupProgress = &m_progress;
        deps.clock = m_timers.clock();
        deps.timers = m_timers.factory();
        deps.lookupDeviceLocation = [](LoginUser) -> QCoro::Task<DeviceLocation> {
            co_return DeviceLocation{};
        };
        deps.showMessage = [this](const QString& text, AppInfoMessageType type) {
            m_messages.push_back({text, type});
        };
        // The fakes read this struct at each call, so a test may change the answers after the
        // controller is built.
        FakePrompts* prompts = &m_prompts;
        deps.prompts.askAgreement =
            [prompts](bool compact,
                      std::function<void(LegalDocumentType)> openDocument) -> QCoro::Task<bool> {
            Q_UNUSED(compact);
            // Counted before the gate, so a test can tell that the prompt is open while it is
            // still held.
            ++prompts->agreementAsks;
            if (prompts->agreementGate) {
                // Awaits a copy, so a test may reset the optional while the prompt is waiting.
                const QFuture<void> gate = *prompts->agreementGate;
                co_await gate;
            }
            // A link takes precedence over `agree`: the document opens and the prompt answers
            // false, even with `agree` set.
            if (prompts->followLink) {
                openDocument(*prompts->followLink);
                co_return false;
            }
            co_return prompts->agree;
        };
        deps.prompts.confirmAutoLogin = [prompts]() -> QCoro::Task<bool> {
            ++prompts->autoLoginAsks;
            if (prompts->autoLoginGate) {
                const QFuture<void> gate = *prompts->autoLoginGate;
                co_await gate;
            }
            co_return prompts->enableAutoLogin;
        };
        deps.prompts.confirmClearLoginRecord = [prompts]() -> QCoro::Task<bool> {
            ++prompts->clearAsks;
            co_return prompts->confirmClear;
        };
        deps.prompts.showHelpDialog = [prompts](LoginHelpDialogRequest request) -> QCoro::Task<> {
            prompts->helpDialogs.push_back(std::move(request));
            co_return;
        };
        deps.prompts.isCompact = [prompts] { return prompts->compact; };

        LoginController::Flows flows;
        flows.createWechatFlow = [](LoginController&) -> WechatLoginFlowHandle* { return nullptr; };
        flows.createDeviceFlow = [](LoginController&) -> DeviceLoginFlowHandle* { return nullptr; };
        flows.restorePendingWechatQrSession = [](LoginController&) -> QCoro::Task<> { co_return; };
        bool* restored = &m_restored;
        flows.restoreLoginInputs = [restored](LoginController& login) {
            return countedRestore(login, restored);
        };
        TokenLoginRuns* runs = &m_tokenLogins;
        flows.tokenLogin = [runs](LoginController& login) {
            return countedTokenLogin(login, runs);
        };
        m_login = std::make_unique<LoginController>(deps, std::move(flows));
        return *m_login;
    }

    // Attaches a new controller to the page and waits until the form is filled and the page's
    // automatic token login, if it started one, has ended.
    LoginController& openPage() {
        LoginController& login = makeLogin();
        login.attach(&m_page);
        // Expectations are used here because a fatal assertion needs a function returning void.
        // After a timeout the test goes on with an unfinished page.
        EXPECT_TRUE(QTest::qWaitFor([this] { return m_restored; }, 20000));
        // Passes at once when the page started no token login, since 0 equals 0.
        EXPECT_TRUE(QTest::qWaitFor(
            [this] { return m_tokenLogins.started == m_tokenLogins.finished; }, 20000));
        QCoreApplication::processEvents();
        return login;
    }

    // A finished earlier login of `email` kept in the stores with its consent and this device
    // registered; the runtime authorization is cleared as after a restart.
    LoginUser givenStoredLogin(const QString& email,
                               const QString& cookieType = QStringLiteral("email_login")) {
        const LoginUser user = signIn(email);
        LoginStorage storage(m_secure, m_preferences);
        expectNoError(awaitOutcome(storage.saveLogin(true, cookieType, user)).error);
        storage.saveAgreementConsent(AgreementConsentRecord::acceptNow(user.email));
        std::unique_ptr<DeviceManagementClient> device(newDeviceClient());
        // This request goes through the relay, so a test must call setOffline only after the login
        // is stored.
        expectNoError(awaitOutcome(device->registerLogin(user, cookieType)).error);
        clearCorvantaAuthorization();
        return user;
    }

    LoginUser signIn(const QString& email) { return givenSignedIn(m_server, email); }

    // Asks the stand-in for a code the way the page does and types it.
    void typeFreshCode(LoginController& login, const QString& email) {
        // Marks how much the server had printed before the request, so that an earlier code for
        // the same address is not taken for the new one.
        const qsizetype seen = m_server.outputLines().size();
        login.setEmailText(email);
        ASSERT_FALSE(awaitOutcome(login.requestVerifyCode()).error);
        const QString code = m_server.lastLoginCode(email, seen);
        ASSERT_FALSE(code.isEmpty());
        // The spaces are deliberate: the controller receives a padded code, for example 123456
        // with two spaces before and one after.
        login.setCodeText(QStringLiteral("  ") + code + QStringLiteral(" "));
    }

    std::optional<AgreementConsentRecord> storedConsent() {
        return LoginStorage(m_secure, m_preferences).readAgreementConsent();
    }
    std::optional<LoginAutoRecord> storedRecord() {
        LoginStorage storage(m_secure, m_preferences);
        auto read = awaitOutcome(storage.readAutoLoginRecord());
        // The authorization is cleared after the read, so check anything that depends on it before
        // calling this.
        clearCorvantaAuthorization();
        // The outer optional is empty when the read failed, the inner one when there is no record.
        // Both come back as nullopt, so a failed read looks like a missing record.
        return read.value ? *read.value : std::nullopt;
    }
    QString storedDeviceToken() const {
        return m_secure.values().value(DeviceManagementClient::kDeviceTokenKey);
    }
    QString lastEmail() const {
        return m_preferences.getString(LoginStorage::kLastLoginEmailKey).value_or(QString());
    }
    int codesPrintedFor(const QString& email) {
        // The address is lower-cased to match the printed line, and the colon and space after it
        // keep a longer address from matching. Counting covers all output since the server
        // started.
        const QString prefix = QStringLiteral("login code for %1: ").arg(email.toLower());
        int count = 0;
        for (const QString& line : m_server.outputLines()) {
            count += line.startsWith(prefix) ? 1 : 0;
        }
        return count;
    }
    QStringList messages(AppInfoMessageType type) const {
        QStringList texts;
        for (const auto& [text, kind] : m_messages) {
            if (kind == type) {
                texts << text;
            }
        }
        return texts;
    }

    testing::DevServer m_server;
    std::unique_ptr<SwitchableRelay> m_relay;
    MemorySecureStore m_secure;
    MemoryPreferenceStore m_preferences;
    RecordingStartupProgress m_progress;
    ManualTimers m_sessionTimers;
    // Must stay above m_syncFactory, whose initializer uses it.
    std::shared_ptr<SyncLog> m_sync = std::make_shared<SyncLog>();
    RecordingSyncFactory m_syncFactory{m_sync};
    testing::FakeTimers m_timers;
    FakePrompts m_prompts;
    FakeProfileServices m_profile;
    TokenLoginRuns m_tokenLogins;
    // Nothing here sets this back to false. A test that opens a second page must do so first, or
    // openPage stops waiting before the new form is filled.
    bool m_restored = false;
    std::vector<std::pair<QString, AppInfoMessageType>> m_messages;
    QQuickItem m_page;
    std::unique_ptr<AppProcessingController> m_sessionProcessing;
    std::unique_ptr<AppProcessingController> m_loginProcessing;
    std::unique_ptr<BackendApi> m_api;
    std::unique_ptr<AuthSessionController> m_session;
    // Declared last and so destroyed first, while the page, the stores, the processing controllers
    // and the fakes it points to are still alive.
    std::unique_ptr<LoginController> m_login;
};

}  // namespace corvanta::test
