#include "missing_dependency.h"
#include "keychain_secure_store.h"
#include "login_storage_fixtures.h"
#include "memory_preference_store.h"
#include "preference_store.h"
#include "services/auth/app_secure_store.h"
#include "services/backend/corvanta_authorization.h"
#include "services/storage/app_preferences.h"
#include "services/utils/json.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::filesHolding;
using test::finish;
using test::userWith;

// Secrets that show wherever they land.
const QString kToken = QStringLiteral("tok-7f3a9c-密钥");
const QString kAuthorization = QStringLiteral("ann@mail.com#") + kToken;
const QString kTicket = QStringLiteral("wx-ticket-5b21e0");

PendingWechatQrSession pendingQr() {
    return PendingWechatQrSession{QStringLiteral("https://open.weixin.example/qr/") + kTicket,
                                  kTicket, 4102444800, true};
}

// Every preference the store holds, as text, so a secret cannot hide in it.
QString preferenceDump(const PreferenceStore& preferences) {
    QString dump;
    for (const QString& key : preferences.keys()) {
        dump += key + QLatin1Char('=') + preferences.getString(key).value_or(QString()) + '\n';
    }
    return dump;
}

// Saves a login and a pending QR login through `storage` and checks what this run can see.
void saveAndReadBack(LoginStorage& storage) {
    finish(storage.savePendingWechatQrSession(pendingQr()));
    EXPECT_EQ(finish(storage.readPendingWechatQrSession()), pendingQr());
    finish(storage.saveLogin(true, QStringLiteral("wechat_login"),
                             userWith(QStringLiteral("ann@mail.com"), kAuthorization)));
    finish(storage.savePendingWechatQrSession(pendingQr()));

    clearCorvantaAuthorization();
    EXPECT_EQ(finish(storage.readCurrentUser())->cookie, kAuthorization);
    EXPECT_EQ(finish(storage.readAutoLoginRecord())->token(), kToken);
    EXPECT_EQ(finish(storage.readPendingWechatQrSession()), pendingQr());
    EXPECT_EQ(readCorvantaAuthorization(), kAuthorization);
}

void expectNoSecretInPlainStorage() {
    const QString preferences = preferenceDump(appPreferenceStore());
    EXPECT_FALSE(preferences.contains(kToken)) << preferences.toStdString();
    EXPECT_FALSE(preferences.contains(kTicket)) << preferences.toStdString();
    EXPECT_EQ(filesHolding(kToken), QStringList());
    EXPECT_EQ(filesHolding(kTicket), QStringList());
}

// The file-backed preference store in the private HOME, so that a plaintext slip reaches a file.
class CredentialSafetyTest : public ::testing::Test {
protected:
    void SetUp() override { clearCorvantaAuthorization(); }
};

TEST_F(CredentialSafetyTest, WithoutKeyringLoginsWorkForTheRunAndSaySo) {
    const struct {
        const char* name;
        SecureStore::Status status;
        bool failing;
    } cases[] = {
        // The keyring store's own memory mode.
        {"memoryOnly", SecureStore::Status::MemoryOnly, false},
        // A store that answers but refuses every change.
        {"refusing", SecureStore::Status::Persistent, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySecureStore store;
        store.setStatus(c.status);
        LoginStorage storage(store, appPreferenceStore());
        store.setFailing(c.failing);

        // WHEN a login and a QR login are saved, THEN nothing fails and this run sees them
        saveAndReadBack(storage);

        // AND the session learns that auto-login will not outlive the run
        EXPECT_EQ(storage.credentialPersistence(), CredentialPersistence::SessionOnly);
        EXPECT_FALSE(storage.autoLoginAvailable());
        // AND no secret reached the preferences or any file
        expectNoSecretInPlainStorage();
        EXPECT_EQ(appPreferenceStore().getString(LoginStorage::kLastLoginEmailKey), "ann@mail.com");

        // A store that refuses the removal is reported; this run forgets the login either way.
        EXPECT_EQ(static_cast<bool>(test::errorOf(storage.clearAutoLoginRecord())), c.failing);
        storage.beginLoginSession();
        EXPECT_EQ(finish(storage.readCurrentUser()), std::nullopt);
        EXPECT_EQ(finish(storage.readPendingWechatQrSession()), std::nullopt);
    }
}

TEST_F(CredentialSafetyTest, WorkingStoreReportsPersistence) {
    MemorySecureStore store;
    LoginStorage storage(store, appPreferenceStore());
    store.setStatus(SecureStore::Status::Unchecked);
    EXPECT_EQ(storage.credentialPersistence(), CredentialPersistence::Unknown);
    store.setStatus(SecureStore::Status::Persistent);
    EXPECT_EQ(finish(storage.checkCredentialPersistence()), CredentialPersistence::Persistent);
    EXPECT_TRUE(storage.autoLoginAvailable());
}

// Entries that versions before the secure store kept as plain preferences.
TEST_F(CredentialSafetyTest, PlainEntriesMoveIntoTheSecureStoreAndLeaveThePreferences) {
    const QString qrText = QString::fromStdString(jsonDump(pendingQr().toJson()));
    const QString userText =
        QString::fromStdString(jsonDump(userWith("ann@mail.com", kAuthorization).toJson()));
    const QString recordText = QString::fromStdString(
        jsonDump(LoginAutoRecord{kAuthorization, true, "email_login", false}.toJson()));
    const QString expiredQr = QString::fromStdString(
        jsonDump(PendingWechatQrSession{"https://q", kTicket, 1, false}.toJson()));

    const struct {
        const char* name;
        QString key;
        QString plain;
        std::optional<QString> secure;  // already in the secure store
        std::optional<QString> expectedSecure;
    } cases[] = {
        {"wechatTicket", LoginStorage::kPendingWechatQrKey, qrText, std::nullopt, qrText},
        // Still deleted when the session is no longer worth resuming.
        {"expiredTicket", LoginStorage::kPendingWechatQrKey, expiredQr, std::nullopt, expiredQr},
        {"brokenTicket", LoginStorage::kPendingWechatQrKey, "{broken", std::nullopt, "{broken"},
        // The secure copy is newer than a plain one left behind.
        {"secureWins", LoginStorage::kPendingWechatQrKey, expiredQr, qrText, qrText},
        {"currentUser", LoginStorage::kCurrentUserKey, userText, std::nullopt, userText},
        {"autoLogin", LoginStorage::kAutoLoginKey, recordText, std::nullopt, recordText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // GIVEN the plain entry (and maybe a secure one)
        MemorySecureStore store;
        MemoryPreferenceStore preferences;
        ASSERT_TRUE(preferences.setString(c.key, c.plain));
        if (c.secure) {
            finish(store.write(c.key, *c.secure));
        }
        preferences.clearWriteLog();
        LoginStorage storage(store, preferences);

        // WHEN the record is read
        if (c.key == LoginStorage::kPendingWechatQrKey) {
            finish(storage.readPendingWechatQrSession());
        } else if (c.key == LoginStorage::kCurrentUserKey) {
            EXPECT_EQ(finish(storage.readCurrentUser())->cookie, kAuthorization);
        } else {
            EXPECT_EQ(finish(storage.readAutoLoginRecord())->authorization, kAuthorization);
        }

        // THEN the secure store holds it, written before the plain copy went
        EXPECT_EQ(store.values().value(c.key), c.expectedSecure);
        EXPECT_FALSE(preferences.contains(c.key));
        EXPECT_EQ(preferences.writeLog(), QStringList{"remove:" + c.key});
    }
}

TEST_F(CredentialSafetyTest, MigratedTicketStillResumes) {
    MemorySecureStore store;
    MemoryPreferenceStore preferences;
    preferences.setString(LoginStorage::kPendingWechatQrKey,
                          QString::fromStdString(jsonDump(pendingQr().toJson())));
    LoginStorage storage(store, preferences);

    EXPECT_EQ(finish(storage.readPendingWechatQrSession()), pendingQr());
    // Read again, now from the secure store alone.
    EXPECT_EQ(finish(storage.readPendingWechatQrSession()), pendingQr());
    EXPECT_TRUE(preferences.keys().isEmpty());
}

TEST_F(CredentialSafetyTest, ClearsAlsoDeletePlainLeftovers) {
    MemorySecureStore store;
    MemoryPreferenceStore preferences;
    for (const QString& key :
         {LoginStorage::kCurrentUserKey, LoginStorage::kAutoLoginKey,
          LoginStorage::kPendingWechatQrKey, LoginStorage::kLegacyGuestAutoLoginKey}) {
        preferences.setString(key, kAuthorization);
    }
    LoginStorage storage(store, preferences);
    finish(storage.clearAutoLoginRecord());
    EXPECT_TRUE(preferences.keys().isEmpty()) << preferences.keys().join(',').toStdString();
}

// The real keyring. Each phase runs in its own process, so that the second one reads what the
// first left behind exactly as the next start of the application would.

bool keyringAnswers(KeychainSecureStore& store) {
    return finish(store.checkKeyring()) == SecureStore::Status::Persistent;
}

TEST(KeyringChild, DISABLED_SaveLogin) {
    KeychainSecureStore store;
    ASSERT_TRUE(keyringAnswers(store));
    LoginStorage storage(store, appPreferenceStore());
    saveAndReadBack(storage);
    EXPECT_EQ(storage.credentialPersistence(), CredentialPersistence::Persistent);
    expectNoSecretInPlainStorage();
}

TEST(KeyringChild, DISABLED_ReadAfterRestartThenLogOut) {
    KeychainSecureStore store;
    LoginStorage storage(store, appPreferenceStore());
    EXPECT_EQ(finish(storage.readCurrentUser())->cookie, kAuthorization);
    EXPECT_EQ(finish(storage.readPendingWechatQrSession()), pendingQr());
    EXPECT_EQ(storage.credentialPersistence(), CredentialPersistence::Persistent);

    finish(storage.clearAutoLoginRecord());
    KeychainSecureStore fresh;
    for (const QString& key : {LoginStorage::kCurrentUserKey, LoginStorage::kAutoLoginKey,
                               LoginStorage::kPendingWechatQrKey}) {
        EXPECT_EQ(finish(fresh.read(key)), std::nullopt) << key.toStdString();
    }
}

TEST(KeyringChild, DISABLED_SaveWithoutKeyring) {
    KeychainSecureStore store;
    LoginStorage storage(store, appPreferenceStore());
    saveAndReadBack(storage);
    EXPECT_EQ(storage.credentialPersistence(), CredentialPersistence::SessionOnly);
    expectNoSecretInPlainStorage();
}

QString runChild(const QString& filter, const QProcessEnvironment& environment) {
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=") + filter});
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        ADD_FAILURE() << "child " << filter.toStdString() << " did not finish";
    }
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    // Nothing secret in what the storage and the keyring code log.
    EXPECT_FALSE(output.contains(kToken)) << output.toStdString();
    EXPECT_FALSE(output.contains(kTicket)) << output.toStdString();
    return output;
}

TEST(KeyringLogin, SurvivesARestartAndLogoutRemovesIt) {
    // Needs the Secret Service on the session bus: scripts/test starts a throw-away one.
    KeychainSecureStore probe;
    if (!keyringAnswers(probe)) {
        CORVANTA_MISSING_DEPENDENCY("no keyring answers on the session bus; run the tests through "
                        "scripts/test, which starts gnome-keyring-daemon in dbus-run-session");
    }
    // The entries are the application's own: never overwrite a real login.
    for (const QString& key : {LoginStorage::kCurrentUserKey, LoginStorage::kAutoLoginKey,
                               LoginStorage::kPendingWechatQrKey}) {
        if (finish(probe.read(key))) {
            GTEST_SKIP() << "this keyring holds a Corvanta login; not touching it";
        }
    }
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    runChild(QStringLiteral("KeyringChild.DISABLED_SaveLogin"), environment);
    runChild(QStringLiteral("KeyringChild.DISABLED_ReadAfterRestartThenLogOut"), environment);
}

TEST(KeyringLogin, WithoutSessionBusSavesForTheRunOnly) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(
        QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
        QStringLiteral("unix:path=") + QDir::tempPath() + QStringLiteral("/no-such-bus/socket"));
    const QString output =
        runChild(QStringLiteral("KeyringChild.DISABLED_SaveWithoutKeyring"), environment);
    EXPECT_TRUE(output.contains(QStringLiteral("keeping secrets in memory")))
        << output.toStdString();
}

}  // namespace
}  // namespace corvanta
