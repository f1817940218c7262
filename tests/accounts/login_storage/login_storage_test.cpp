#include "login_storage_fixtures.h"
#include "memory_preference_store.h"
#include "services/auth/guest_email_domain.h"
#include "services/backend/corvanta_authorization.h"
#include "services/utils/json.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::finish;
using test::userWith;

const QString kAuthorization = QStringLiteral("ann@mail.com#token-ann");

// Cases run one per process (ctest), so the process-wide queue, generation and runtime
// authorization start fresh in each.
class LoginStorageTest : public ::testing::Test {
protected:
    void SetUp() override { clearCorvantaAuthorization(); }

    LoginStorage storage() { return LoginStorage(m_secure, m_preferences); }

    std::optional<Json> secureJson(const QString& key) const {
        const auto values = m_secure.values();
        if (!values.contains(key)) {
            return std::nullopt;
        }
        return Json::parse(values.value(key).toStdString());
    }

    void givenStored(const QString& key, const Json& json) {
        finish(m_secure.write(key, QString::fromStdString(jsonDump(json))));
    }

    QStringList keysTouched(MemorySecureStore::Call::Kind kind) const {
        QStringList keys;
        for (const auto& call : m_secure.calls()) {
            if (call.kind == kind) {
                keys << call.key;
            }
        }
        return keys;
    }

    MemorySecureStore m_secure;
    MemoryPreferenceStore m_preferences;
};

TEST_F(LoginStorageTest, SavedLoginComesBackInANewInstance) {
    // GIVEN a WeChat login saved with auto-login and a pending QR login on record
    LoginStorage writer = storage();
    finish(writer.savePendingWechatQrSession(
        PendingWechatQrSession{"https://q", "ticket", 1700000060, false}));
    LoginUser user = userWith(QStringLiteral("ann@mail.com"), kAuthorization);
    user.openid = QStringLiteral("wx-open");
    user.isAdmin = true;
    finish(writer.saveLogin(true, QStringLiteral("wechat_login"), user));

    // THEN the credentials sit in the secure store, the e-mail in the preferences
    EXPECT_EQ(secureJson(LoginStorage::kCurrentUserKey), user.toJson());
    EXPECT_EQ(jsonDump(*secureJson(LoginStorage::kAutoLoginKey)),
              R"({"authorization":"ann@mail.com#token-ann","auto_login":true,)"
              R"("cookie_type":"wechat_login","is_guest":false})");
    EXPECT_EQ(m_preferences.getString(LoginStorage::kLastLoginEmailKey), "ann@mail.com");
    EXPECT_EQ(m_preferences.keys(), QStringList{LoginStorage::kLastLoginEmailKey});
    EXPECT_EQ(readCorvantaAuthorization(), kAuthorization);
    // AND the login ended the pending QR login
    EXPECT_EQ(finish(writer.readPendingWechatQrSession()), std::nullopt);

    // WHEN a later session reads them
    clearCorvantaAuthorization();
    LoginStorage reader = storage();
    const std::optional<LoginUser> read = finish(reader.readCurrentUser());
    const std::optional<LoginAutoRecord> record = finish(reader.readAutoLoginRecord());

    // THEN the user returns without a cached administrator flag, and its authorization is live
    LoginUser expected = user;
    expected.isAdmin = false;
    EXPECT_EQ(read, expected);
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->isEmailLogin());
    EXPECT_EQ(record->token(), "token-ann");
    EXPECT_EQ(readCorvantaAuthorization(), kAuthorization);
}

TEST_F(LoginStorageTest, UserWithoutAuthorizationWritesNothing) {
    // GIVEN a live runtime authorization and a pending QR login
    writeCorvantaAuthorization(QStringLiteral("other@mail.com#live"));
    LoginStorage s = storage();
    finish(s.savePendingWechatQrSession(PendingWechatQrSession{"u", "t", 5, false}));
    m_secure.clearCalls();

    // WHEN a login or an update without authorization is stored
    finish(s.saveLogin(true, QStringLiteral("email_login"), userWith("ann@mail.com", "")));
    finish(s.updateCurrentUser(userWith("ann@mail.com", "")));

    // THEN no store is touched and the runtime authorization stays
    EXPECT_TRUE(m_secure.calls().isEmpty());
    EXPECT_TRUE(m_preferences.writeLog().isEmpty());
    EXPECT_EQ(readCorvantaAuthorization(), "other@mail.com#live");
    EXPECT_NE(finish(s.readPendingWechatQrSession()), std::nullopt);
}

TEST_F(LoginStorageTest, LoginWithoutAutoLoginKeepsTheStoredRecord) {
    const LoginAutoRecord old{"old@mail.com#t0", true, "wechat_login", false};
    givenStored(LoginStorage::kAutoLoginKey, old.toJson());

    finish(storage().saveLogin(false, QStringLiteral("email_login"),
                               userWith("ann@mail.com", kAuthorization)));

    EXPECT_EQ(LoginAutoRecord::fromJson(*secureJson(LoginStorage::kAutoLoginKey)), old);
    EXPECT_EQ(secureJson(LoginStorage::kCurrentUserKey)->value("cookie", ""),
              kAuthorization.toStdString());
}

TEST_F(LoginStorageTest, NonGuestLoginReplacesAStoredGuestRecord) {
    // GIVEN a guest's auto-login record and the legacy guest entry
    const QString guest = QStringLiteral("v1@") + guestEmailDomain() + QStringLiteral("#g");
    givenStored(LoginStorage::kAutoLoginKey,
                LoginAutoRecord{guest, true, "wechat_login", true}.toJson());
    finish(m_secure.write(LoginStorage::kLegacyGuestAutoLoginKey, QStringLiteral("old guest")));

    // WHEN a real account is stored
    finish(storage().updateCurrentUser(userWith("ann@mail.com", kAuthorization)));

    // THEN the record takes the account's authorization as an e-mail login, auto-login kept
    EXPECT_EQ(LoginAutoRecord::fromJson(*secureJson(LoginStorage::kAutoLoginKey)),
              (LoginAutoRecord{kAuthorization, true, "email_login", false}));
    // AND the legacy entry is gone, without ever being read or written by the storage
    EXPECT_FALSE(m_secure.values().contains(LoginStorage::kLegacyGuestAutoLoginKey));
    EXPECT_FALSE(keysTouched(MemorySecureStore::Call::Kind::Read)
                     .contains(LoginStorage::kLegacyGuestAutoLoginKey));
    EXPECT_EQ(keysTouched(MemorySecureStore::Call::Kind::Write)
                  .count(LoginStorage::kLegacyGuestAutoLoginKey),
              1);  // the fixture's own
}

TEST_F(LoginStorageTest, CurrentUserFallsBackToTheAutoLoginRecord) {
    const QString guestEmail = QStringLiteral("v1@") + guestEmailDomain();
    const struct {
        const char* name;
        Json currentUser;  // null: none stored
        LoginAutoRecord record;
        LoginUser expected;
    } cases[] = {
        {"emptyCookie", Json{{"email", "stale@mail.com"}, {"cookie", ""}},
         LoginAutoRecord{"ann@mail.com#tok#x", true, "email_login", false},
         [] {
             LoginUser u;
             u.email = "ann@mail.com";
             u.cookie = "ann@mail.com#tok#x";
             return u;
         }()},
        {"guest", Json(), LoginAutoRecord{guestEmail + "#tok", false, "email_login", true},
         [&] {
             LoginUser u;
             u.email = guestEmail;
             u.cookie = guestEmail + "#tok";
             u.isGuest = true;
             u.guestEmail = guestEmail;
             return u;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        finish(m_secure.remove(LoginStorage::kCurrentUserKey));
        if (!c.currentUser.is_null()) {
            givenStored(LoginStorage::kCurrentUserKey, c.currentUser);
        }
        givenStored(LoginStorage::kAutoLoginKey, c.record.toJson());
        clearCorvantaAuthorization();

        EXPECT_EQ(finish(storage().readCurrentUser()), c.expected);
        EXPECT_EQ(readCorvantaAuthorization(), c.record.authorization);
    }
}

TEST_F(LoginStorageTest, UnreadableRecordsGiveNothing) {
    for (const QString text : {"", "null", "{", "[1,2]", "\"text\"", "42"}) {
        SCOPED_TRACE(text.toStdString());
        finish(m_secure.write(LoginStorage::kCurrentUserKey, text));
        finish(m_secure.write(LoginStorage::kAutoLoginKey, text));
        m_preferences.setString(LoginStorage::kAgreementConsentKey, text);
        LoginStorage s = storage();

        EXPECT_EQ(finish(s.readCurrentUser()), std::nullopt);
        EXPECT_EQ(finish(s.readAutoLoginRecord()), std::nullopt);
        EXPECT_EQ(s.readAgreementConsent(), std::nullopt);
        EXPECT_EQ(readCorvantaAuthorization(), "");
    }
}

TEST_F(LoginStorageTest, ClearsRemoveWhatTheyOwn) {
    const AgreementConsentRecord consent = AgreementConsentRecord::acceptNow("ann@mail.com");
    const auto givenFullLogin = [&] {
        LoginStorage s = storage();
        s.saveAgreementConsent(consent);
        finish(s.saveLogin(true, QStringLiteral("email_login"),
                           userWith("ann@mail.com", kAuthorization)));
        finish(s.savePendingWechatQrSession(PendingWechatQrSession{"u", "t", 5, false}));
        finish(m_secure.write(LoginStorage::kLegacyGuestAutoLoginKey, "legacy"));
    };

    // WHEN the session is cleared, THEN only the current user and the QR login go
    givenFullLogin();
    LoginStorage session = storage();
    finish(session.clearCurrentSession());
    QStringList left = m_secure.values().keys();
    left.sort();
    EXPECT_EQ(left,
              (QStringList{LoginStorage::kAutoLoginKey, LoginStorage::kLegacyGuestAutoLoginKey}));
    EXPECT_EQ(session.readLastEmail(), "ann@mail.com");
    EXPECT_EQ(session.readAgreementConsent(), consent);
    EXPECT_EQ(readCorvantaAuthorization(), "");
    // AND the auto-login record still stands in for the user
    EXPECT_EQ(finish(session.readCurrentUser())->cookie, kAuthorization);

    // WHEN the auto-login record is cleared, THEN only the consent is left
    givenFullLogin();
    finish(storage().clearAutoLoginRecord());
    EXPECT_TRUE(m_secure.values().isEmpty());
    EXPECT_EQ(m_preferences.keys(), QStringList{LoginStorage::kAgreementConsentKey});
    EXPECT_EQ(readCorvantaAuthorization(), "");
}

TEST_F(LoginStorageTest, ClearsReportARemovalTheStoreRefused) {
    // GIVEN a stored login and a store that stops removing
    LoginStorage s = storage();
    finish(s.saveLogin(true, "email_login", userWith("ann@mail.com", kAuthorization)));
    m_secure.setFailing(true);

    // WHEN the login is cleared, THEN the caller hears of it
    EXPECT_TRUE(test::errorOf(s.clearAutoLoginRecord()));

    // AND this run no longer sees the credentials, and the queue carries on
    m_secure.setFailing(false);
    s.beginLoginSession();
    EXPECT_EQ(finish(s.readCurrentUser()), std::nullopt);
    EXPECT_EQ(finish(s.readAutoLoginRecord()), std::nullopt);
    EXPECT_EQ(readCorvantaAuthorization(), "");
}

TEST_F(LoginStorageTest, ConsentAndLastEmail) {
    LoginStorage s = storage();
    EXPECT_EQ(s.readAgreementConsent(), std::nullopt);
    EXPECT_EQ(s.readLastEmail(), "");

    // The e-mail is trimmed, and a blank one is not written.
    s.saveLastEmail(QStringLiteral(" \u3000ann@mail.com\t"));
    s.saveLastEmail(QStringLiteral("  "));
    EXPECT_EQ(s.readLastEmail(), "ann@mail.com");

    const AgreementConsentRecord consent = AgreementConsentRecord::acceptNow("Ann@Mail.com");
    s.saveAgreementConsent(consent);
    EXPECT_EQ(s.readAgreementConsent(), consent);
    s.clearAgreementConsent();
    EXPECT_EQ(s.readAgreementConsent(), std::nullopt);

    // A refused consent write reaches the caller.
    m_preferences.setFailWrites(true);
    EXPECT_THROW(s.saveAgreementConsent(consent), LoginStorageException);
}

// The generation guard.

TEST_F(LoginStorageTest, ReadInFlightWhenTheLoginIsClearedGivesNothing) {
    // GIVEN a stored login and a store that answers on a later turn
    test::YieldingSecureStore slow;
    LoginStorage s(slow, m_preferences);
    finish(s.saveLogin(true, "email_login", userWith("ann@mail.com", kAuthorization)));

    // WHEN a read is under way and the login is cleared before it ends
    QCoro::Task<std::optional<LoginUser>> read = s.readCurrentUser();
    ASSERT_FALSE(read.isReady());
    QCoro::Task<> clear = s.clearAutoLoginRecord();

    // THEN the read gives nothing and leaves the runtime authorization cleared
    EXPECT_EQ(finish(std::move(read)), std::nullopt);
    finish(std::move(clear));
    EXPECT_EQ(readCorvantaAuthorization(), "");
}

TEST_F(LoginStorageTest, InvalidatedInstanceStaysInertUntilANewSession) {
    LoginStorage s = storage();
    finish(s.clearAutoLoginRecord());
    m_secure.clearCalls();

    // WHEN the invalidated instance updates the user, THEN nothing happens
    finish(s.updateCurrentUser(userWith("ann@mail.com", kAuthorization)));
    EXPECT_EQ(finish(s.readCurrentUser()), std::nullopt);
    EXPECT_TRUE(m_secure.calls().isEmpty());
    EXPECT_EQ(readCorvantaAuthorization(), "");

    // WHEN it begins a login session, THEN it works again
    s.beginLoginSession();
    finish(s.updateCurrentUser(userWith("ann@mail.com", kAuthorization)));
    EXPECT_EQ(finish(s.readCurrentUser())->cookie, kAuthorization);
}

TEST_F(LoginStorageTest, AnotherInstanceOfAnOlderGenerationIsStale) {
    // GIVEN a stored login and an instance made before the next login began elsewhere
    finish(storage().saveLogin(true, "email_login", userWith("ann@mail.com", kAuthorization)));
    LoginStorage older = storage();
    LoginStorage current = storage();
    current.beginLoginSession();

    // THEN the older one can neither read nor write the guarded records
    EXPECT_EQ(finish(older.readCurrentUser()), std::nullopt);
    EXPECT_EQ(finish(older.readAutoLoginRecord()), std::nullopt);
    finish(older.saveLogin(true, "email_login", userWith("eve@mail.com", "eve@mail.com#e")));
    EXPECT_EQ(finish(current.readCurrentUser())->email, "ann@mail.com");

    // AND clearCurrentSession brings it back to life, keeping the auto-login record
    finish(older.clearCurrentSession());
    EXPECT_EQ(finish(older.readCurrentUser())->cookie, kAuthorization);
    EXPECT_EQ(finish(current.readCurrentUser()), std::nullopt);
}

TEST_F(LoginStorageTest, QueuedOperationOfAnOlderSessionIsANoOp) {
    // GIVEN a slow store kept busy by a session clear, and a save queued behind it
    test::YieldingSecureStore slow;
    LoginStorage clearing(slow, m_preferences);
    QCoro::Task<> busy = clearing.clearCurrentSession();
    LoginStorage saving(slow, m_preferences);
    QCoro::Task<> stale =
        saving.saveLogin(true, "email_login", userWith("eve@mail.com", "eve@mail.com#e"));

    // WHEN another instance begins a login session before the save ran
    LoginStorage next(slow, m_preferences);
    next.beginLoginSession();
    finish(std::move(busy));
    finish(std::move(stale));

    // THEN the save wrote nothing, not even the runtime authorization
    EXPECT_FALSE(slow.log().join(' ').contains("write:"));
    EXPECT_TRUE(slow.inner().values().isEmpty());
    EXPECT_EQ(readCorvantaAuthorization(), "");

    // AND the new session's own save goes through
    finish(next.saveLogin(true, "email_login", userWith("ann@mail.com", kAuthorization)));
    EXPECT_TRUE(slow.inner().values().contains(LoginStorage::kAutoLoginKey));
}

TEST_F(LoginStorageTest, QueueRunsOperationsOfAllInstancesInCallOrder) {
    // GIVEN two instances on a store that answers on later turns
    test::YieldingSecureStore slow;
    LoginStorage a(slow, m_preferences);
    LoginStorage b(slow, m_preferences);
    LoginUser renamed = userWith("ann@mail.com", kAuthorization);
    renamed.memberId = QStringLiteral("m-2");

    // WHEN saves and reads of both are called back to back, without waiting
    QCoro::Task<> save = a.saveLogin(true, "email_login", userWith("ann@mail.com", kAuthorization));
    QCoro::Task<std::optional<LoginUser>> read = b.readCurrentUser();
    QCoro::Task<> update = a.updateCurrentUser(renamed);
    QCoro::Task<std::optional<LoginAutoRecord>> readRecord = b.readAutoLoginRecord();
    ASSERT_FALSE(save.isReady());

    // THEN each ran only once the one before had finished, and saw its result
    EXPECT_EQ(finish(std::move(readRecord))->authorization, kAuthorization);
    EXPECT_TRUE(save.isReady() && update.isReady());
    EXPECT_EQ(finish(std::move(read))->memberId, "m-1");
    const QStringList expected = {// saveLogin
                                  "write:corvanta_current_user_v1", "read:corvanta_auto_login_v1",
                                  "remove:corvanta_guest_auto_login_v1",
                                  "remove:corvanta_pending_wechat_qr_v1",
                                  "write:corvanta_auto_login_v1",
                                  // readCurrentUser
                                  "read:corvanta_current_user_v1",
                                  // updateCurrentUser
                                  "write:corvanta_current_user_v1", "read:corvanta_auto_login_v1",
                                  "remove:corvanta_guest_auto_login_v1",
                                  // readAutoLoginRecord
                                  "read:corvanta_auto_login_v1"};
    EXPECT_EQ(slow.log(), expected);
    EXPECT_TRUE(slow.inner().values().value(LoginStorage::kCurrentUserKey).contains("m-2"));
}

TEST_F(LoginStorageTest, FailingOperationDoesNotStallTheQueue) {
    // GIVEN a clear that fails on a refusing store, with a read queued behind it
    test::YieldingSecureStore slow;
    LoginStorage s(slow, m_preferences);
    slow.inner().setFailing(true);
    QCoro::Task<> clear = s.clearCurrentSession();
    QCoro::Task<std::optional<LoginAutoRecord>> read = s.readAutoLoginRecord();

    // THEN the clear reports its error, and the read still runs after it
    EXPECT_TRUE(test::errorOf(std::move(clear)));
    EXPECT_EQ(finish(std::move(read)), std::nullopt);
    EXPECT_EQ(slow.log().last(), "read:corvanta_auto_login_v1");
    EXPECT_EQ(slow.log().size(), 3);
}

}  // namespace
}  // namespace corvanta
