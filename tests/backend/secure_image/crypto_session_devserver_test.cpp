#include "secure_image_test_support.h"

#include "services/secure_image/secure_image_errors.h"

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;
using test::errorText;

// A crypto session against the stand-in, signed in as the demo learner, on a clock it moves.
class CryptoSessionDevServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
        clearCorvantaAuthorization();
        authorization = test::signIn(server);
        ASSERT_FALSE(authorization.isEmpty());
        writeCorvantaAuthorization(authorization);
        session.reset(test::newSession(server, timing));
    }
    void TearDown() override {
        session->dispose();
        clearCorvantaAuthorization();
    }

    nlohmann::json counters() {
        const QByteArray text = server.secureImageCounters();
        return nlohmann::json::parse(text.toStdString());
    }
    int sessionsCreated() { return counters().value("sessions_created", -1); }

    testing::DevServer server;
    test::RecordingTiming timing;
    QString authorization;
    std::unique_ptr<CryptoSession> session;
};

TEST_F(CryptoSessionDevServerTest, connectUnwrapsAnImageKeyAndReusesItWhileValid) {
    // WHEN the session is made sure of
    const auto first = awaitOutcome(session->ensureConnected());

    // THEN the key was unwrapped (its AAD and GCM tag checked) and is handed out as copies
    ASSERT_FALSE(first.error) << errorText(first.error).toStdString();
    EXPECT_EQ(session->imageKey().size(), 32);
    EXPECT_EQ(session->imageKeyVersion(), 1);
    EXPECT_FALSE(session->sessionId().isEmpty());
    EXPECT_NE(session->imageKey().constData(), session->imageKey().constData());

    // WHEN the session has 60 s left THEN it is reused
    timing.advance(std::chrono::seconds(3600 - 60));
    ASSERT_FALSE(awaitOutcome(session->ensureConnected()).error);
    EXPECT_EQ(sessionsCreated(), 1);

    // WHEN it has only 10 s left THEN a new one is made with a fresh key pair
    timing.advance(std::chrono::seconds(50));
    const QString oldId = session->sessionId();
    ASSERT_FALSE(awaitOutcome(session->ensureConnected()).error);
    EXPECT_EQ(sessionsCreated(), 2);
    EXPECT_NE(session->sessionId(), oldId);
}

TEST_F(CryptoSessionDevServerTest, concurrentCallersShareOneConnect) {
    auto a = session->ensureConnected();
    auto b = session->ensureConnected();
    auto c = session->connect(std::nullopt);
    EXPECT_FALSE(awaitOutcome(std::move(a)).error);
    EXPECT_FALSE(awaitOutcome(std::move(b)).error);
    EXPECT_FALSE(awaitOutcome(std::move(c)).error);
    EXPECT_EQ(sessionsCreated(), 1);
}

TEST_F(CryptoSessionDevServerTest, transientStatusesAreRetriedAfter200And400Ms) {
    // GIVEN two 503 answers before the real one
    ASSERT_TRUE(server.failNextRequests("/api/crypto/session", 2, 503));
    EXPECT_FALSE(awaitOutcome(session->ensureConnected()).error);
    EXPECT_EQ(*timing.waits, (std::vector<qint64>{200, 400}));
    EXPECT_EQ(counters()["requests"].value("/api/crypto/session", 0), 3);
}

TEST_F(CryptoSessionDevServerTest, finalStatusesFailWithTheContractText) {
    struct Case {
        int status;
        int failures;
        int expectedTries;
    };
    for (const Case c : {Case{502, 3, 3}, Case{401, 1, 1}}) {
        session.reset(test::newSession(server, timing));
        const int before = counters()["requests"].value("/api/crypto/session", 0);
        ASSERT_TRUE(server.failNextRequests("/api/crypto/session", c.failures, c.status));
        const auto outcome = awaitOutcome(session->ensureConnected());
        ASSERT_TRUE(test::errorAs<SecureImageStateException>(outcome)) << c.status;
        EXPECT_TRUE(errorText(outcome.error).startsWith(
            QStringLiteral("secure image crypto session failed: %1 ").arg(c.status)))
            << errorText(outcome.error).toStdString();
        EXPECT_EQ(counters()["requests"].value("/api/crypto/session", 0) - before,
                  c.expectedTries);
        EXPECT_FALSE(session->isEstablished());
    }
}

TEST_F(CryptoSessionDevServerTest, anUnknownLoginGetsTheUnauthorisedText) {
    // The session controller recognises exactly this text.
    const auto outcome =
        awaitOutcome(session->ensureConnected(QStringLiteral("demo@corvanta.test#not-a-token")));
    EXPECT_TRUE(errorText(outcome.error).contains("secure image crypto session failed: 401"))
        << errorText(outcome.error).toStdString();
}

TEST_F(CryptoSessionDevServerTest, aWrongKeyAadIsRejectedAndNothingIsStored) {
    ASSERT_TRUE(server.setSecureImageOptions(R"({"wrong_image_key_aad": true})"));
    const auto outcome = awaitOutcome(session->ensureConnected());
    EXPECT_EQ(errorText(outcome.error), "secure image delivery key AAD is invalid");
    EXPECT_FALSE(session->isEstablished());
    EXPECT_THROW(session->imageKey(), SecureImageStateException);
}

TEST_F(CryptoSessionDevServerTest, anotherAccountDiscardsTheSessionAndAClearStopsAConnect) {
    ASSERT_FALSE(awaitOutcome(session->ensureConnected()).error);
    const QString firstId = session->sessionId();

    // WHEN another learner's authorization arrives THEN the session is made anew for them
    const QString other = test::signIn(server, QStringLiteral("second@corvanta.test"));
    ASSERT_FALSE(awaitOutcome(session->ensureConnected(other)).error);
    EXPECT_NE(session->sessionId(), firstId);
    EXPECT_EQ(sessionsCreated(), 2);

    // WHEN the session is cleared while a connect is in flight THEN that connect stores nothing
    session->clearLocal();
    auto connecting = session->ensureConnected();
    session->clearLocal();
    const auto outcome = awaitOutcome(std::move(connecting));
    EXPECT_EQ(errorText(outcome.error), "secure image crypto session was cleared");
    EXPECT_FALSE(session->isEstablished());
}

TEST_F(CryptoSessionDevServerTest, closeRemoteDeletesWithTheRememberedCredentials) {
    // GIVEN no session id THEN nothing is sent, and the object is still cleared
    const auto generation = session->generation();
    ASSERT_FALSE(awaitOutcome(session->closeRemote()).error);
    EXPECT_GT(session->generation(), generation);
    EXPECT_EQ(counters()["requests"].value("/api/crypto/session", 0), 0);

    // GIVEN a session, and logout has already cleared the runtime authorization
    ASSERT_FALSE(awaitOutcome(session->ensureConnected()).error);
    clearCorvantaAuthorization();
    ASSERT_FALSE(awaitOutcome(session->closeRemote()).error);

    // THEN the DELETE still carried the learner's credentials
    const auto after = counters();
    EXPECT_EQ(after.value("sessions_deleted", 0), 1);
    EXPECT_EQ(after.value("deletes_with_credentials", 0), 1);
    EXPECT_EQ(after.value("live_sessions", -1), 0);
    EXPECT_FALSE(session->isEstablished());

    // GIVEN a failing DELETE THEN close still clears and reports nothing
    ASSERT_FALSE(awaitOutcome(session->ensureConnected()).error);
    ASSERT_TRUE(server.failNextRequests("/api/crypto/session", 1, 500));
    EXPECT_FALSE(awaitOutcome(session->closeRemote()).error);
    EXPECT_FALSE(session->isEstablished());
}

TEST_F(CryptoSessionDevServerTest, disposeEndsTheSessionForGood) {
    ASSERT_FALSE(awaitOutcome(session->ensureConnected()).error);
    session->dispose();
    EXPECT_FALSE(session->isEstablished());
    const auto outcome = awaitOutcome(session->ensureConnected());
    EXPECT_EQ(errorText(outcome.error), "secure image crypto session is disposed");
}

}  // namespace
}  // namespace corvanta
