#pragma once

#include "devserver_fixture.h"
#include "memory_preference_store.h"
#include "memory_secure_store.h"
#include "services/backend/backend_api.h"
#include "services/backend/backend_api_exception.h"
#include "services/device_management/device_management_client.h"
#include "services/device_management/device_management_exception.h"
#include "services/network/wire_network_client.h"

#include <QDateTime>
#include <QSslCertificate>

#include <gtest/gtest.h>

#include "task_outcome.h"

#include <memory>

namespace corvanta::test {

template <typename T>
Outcome<T> run(QCoro::Task<T> task) {
    return awaitOutcome(std::move(task));
}

inline QString describe(const std::exception_ptr& error) {
    if (!error) {
        return QStringLiteral("no error");
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return QString::fromUtf8(exception.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// A BackendApi over the stand-in, trusting its test CA.
inline BackendApi* newBackendApi(const QString& baseUrl, const QString& caFile) {
    auto* network = new WireNetworkClient(QSslCertificate::fromPath(caFile), nullptr);
    return new BackendApi(new BackendHttpClient(network, BackendCrypto(), baseUrl));
}

// Signs in with the code the stand-in prints; each call is a fresh login of the account.
inline LoginUser givenSignedIn(testing::DevServer& server, const QString& email) {
    std::unique_ptr<BackendApi> api(newBackendApi(server.baseUrl(), server.caFile()));
    const qsizetype seen = server.outputLines().size();
    const auto requested = run(api->requestVerifyCode(email, QStringLiteral("en")));
    EXPECT_FALSE(requested.error) << describe(requested.error).toStdString();
    const QString code = server.lastLoginCode(email, seen);
    auto login = run(api->emailLogin(email, code));
    EXPECT_FALSE(login.error) << describe(login.error).toStdString();
    api->dispose();
    return login.value.value_or(LoginUser{});
}

// Every value the preference store holds, as text, to prove a secret never landed there.
inline QStringList preferenceTexts(const PreferenceStore& store) {
    QStringList texts;
    for (const QString& key : store.keys()) {
        texts << key << store.getString(key).value_or(QString());
    }
    return texts;
}

}  // namespace corvanta::test
