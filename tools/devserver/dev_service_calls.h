#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "dev_state_store.h"

class QHttpServer;
class QHttpServerRequest;

namespace corvanta::devserver {

// The door of the speech, dictionary and translation services: every call needs "TimeStamp" and
// a matching "Sign" (the one-number proof on "/translate", the two-number one elsewhere), and the
// token calls an "Authorization" of a signed-in account. With test hooks, each call's path,
// `user_email` and whether an Authorization came are listed by "/__devserver/services/calls".
class DevServiceCalls {
public:
    enum class Proof { token, plain };
    // The e-mail an authorization is a login of, else empty.
    using Authenticate = std::function<QString(const QString& authorization)>;

    explicit DevServiceCalls(Authenticate authenticate);

    // Nothing when the call may go on; else the envelope to answer.
    std::optional<DevJson> admit(const QHttpServerRequest& request, const QString& route,
                                 const DevJson& fields, Proof proof);

    void registerTestHooks(QHttpServer& server);

private:
    Authenticate m_authenticate;
    DevJson m_calls = DevJson::array();
};

}  // namespace corvanta::devserver
