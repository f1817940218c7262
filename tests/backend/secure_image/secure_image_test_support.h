/*
 * Connects the secure image tests to a local development server. A sign-in through the e-mail code
 * yields the authorization, and sessions are built on a client for that server with a clock and
 * waits the test controls. Views can instead use a scoped object that makes the shared image
 * service create such sessions until it is destroyed.
 */
#pragma once

#include "devserver_fixture.h"
#include "task_outcome.h"

#include "services/backend/backend_api.h"
#include "services/backend/corvanta_authorization.h"
#include "services/network/wire_network_client.h"
#include "services/secure_image/crypto_session.h"
#include "services/secure_image/secure_image_service.h"

#include <QDateTime>
#include <QSslCertificate>

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <memory>
#include <vector>

namespace corvanta::test {

inline const QString kDemoEmail = QStringLiteral("demo@corvanta.test");

// A clock the test moves and waits that complete at once but are recorded.
struct RecordingTiming {
    // Held through shared pointers, so copies of this struct and the callbacks made from it see
    // the same clock and the same list, even after a session was built.
    std::shared_ptr<qint64> offsetMs = std::make_shared<qint64>(0);
    std::shared_ptr<std::vector<qint64>> waits = std::make_shared<std::vector<qint64>>();

    SecureImageTiming timing() const {
        SecureImageTiming timing;
        timing.nowMs = [offset = offsetMs] {
            // Real time keeps running beneath the offset, so tests need some margin around a
            // limit.
            return QDateTime::currentMSecsSinceEpoch() + *offset;
        };
        // The captured list lives in the lambda object, not in the coroutine. That works because
        // the body uses it before any suspension.
        timing.wait = [waits = waits](std::chrono::milliseconds delay) -> QCoro::Task<> {
            waits->push_back(delay.count());
            co_return;
        };
        return timing;
    }
    void advance(std::chrono::seconds by) const { *offsetMs += by.count() * 1000; }
};

inline BackendHttpClient* clientFor(const testing::DevServer& server) {
    auto* network = new WireNetworkClient(QSslCertificate::fromPath(server.caFile()), nullptr);
    return new BackendHttpClient(network, BackendCrypto(), server.baseUrl());
}

inline CryptoSession* newSession(const testing::DevServer& server, const RecordingTiming& timing) {
    return new CryptoSession(clientFor(server), timing.timing());
}

inline QString errorText(const std::exception_ptr& error) {
    // No error gives an empty text, so callers can print the result without checking first.
    if (!error) {
        return {};
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return QString::fromUtf8(exception.what());
    }
}

// Signs in through the stand-in's e-mail code and returns the "email#token" authorization.
inline QString signIn(testing::DevServer& server, const QString& email = kDemoEmail) {
    BackendApi api(clientFor(server));
    // Counted before the request, so that lastLoginCode can pass over codes printed for earlier
    // sign-ins.
    const qsizetype seen = server.outputLines().size();
    const auto code = awaitOutcome(api.requestVerifyCode(email, QStringLiteral("en")));
    EXPECT_FALSE(code.error) << errorText(code.error).toStdString();
    const QString sent = server.lastLoginCode(email, seen);
    const auto login = awaitOutcome(api.emailLogin(email, sent));
    EXPECT_FALSE(login.error) << errorText(login.error).toStdString();
    api.dispose();
    // A failed login is reported above and gives an empty string, which a caller can test for.
    return login.value ? login.value->cookie : QString();
}

// Points SecureImageService at the stand-in with the demo learner signed in, for views that
// show secure pictures; the session is closed and the default factory restored on the way out.
class StandInSecureImages {
public:
    // The factory keeps a reference to the server, so the server must outlive this object.
    explicit StandInSecureImages(testing::DevServer& server) {
        writeCorvantaAuthorization(signIn(server));
        SecureImageService::instance()->setSessionFactory(
            [&server, timing = timing] { return newSession(server, timing); });
    }
    ~StandInSecureImages() {
        // Closes the session before the factory is swapped, while the server it talks to is still
        // there.
        EXPECT_FALSE(awaitOutcome(SecureImageService::instance()->closeSession()).error);
        SecureImageService::instance()->setSessionFactory([] { return new CryptoSession(); });
    }
    // A copy would close the session and reset the factory a second time.
    StandInSecureImages(const StandInSecureImages&) = delete;
    StandInSecureImages& operator=(const StandInSecureImages&) = delete;

    RecordingTiming timing;
};

}  // namespace corvanta::test
