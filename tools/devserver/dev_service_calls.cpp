/*
 * Decides whether a service call may go on, and keeps a log of the calls for the tests. Each call
 * to admit is logged first, then its signature is checked, and for token calls the login behind
 * its authorization. The log is the one piece of shared state: admit appends to it and the test
 * hook reads it. The hook's handler holds a pointer to this object, so the object must outlive the
 * server's use of that route.
 */
#include "dev_service_calls.h"

#include <QHttpServer>
#include <QHttpServerRequest>

#include "dev_codec.h"
#include "dev_util.h"

namespace corvanta::devserver {

namespace {

// Bounded: a long test run must not grow the log without end.
constexpr std::size_t kMaxLoggedCalls = 2000;

// The 401 stands in the JSON body only; the HTTP status is left to whoever sends the envelope.
DevJson refusal(const char* message) {
    return DevJson{{"code", 401}, {"msg", message}, {"data", nullptr}};
}

}  // namespace

DevServiceCalls::DevServiceCalls(Authenticate authenticate)
    : m_authenticate(std::move(authenticate)) {}

std::optional<DevJson> DevServiceCalls::admit(const QHttpServerRequest& request,
                                              const QString& route, const DevJson& fields,
                                              Proof proof) {
    const QString authorization =
        QString::fromUtf8(headerValue(request, "authorization")).trimmed();
    // Drops the oldest entry before the append, so the log holds 2000 calls at the most and stays
    // oldest first.
    if (m_calls.size() >= kMaxLoggedCalls) {
        m_calls.erase(m_calls.begin());
    }
    // Logged before the checks, so refused calls are listed too. Only the presence of an
    // authorization is kept, not its text.
    m_calls.push_back(DevJson{{"path", utf8(route)},
                              {"user_email", utf8(text(fields, "user_email"))},
                              {"authorization", !authorization.isEmpty()}});

    const QString timeStamp = QString::fromLatin1(headerValue(request, "timestamp")).trimmed();
    const QString sign = QString::fromLatin1(headerValue(request, "sign")).trimmed();
    const QString expected = proof == Proof::token ? DevCodec::createSignature(timeStamp)
                                                   : DevCodec::createPlainSignature(timeStamp);
    // A missing timestamp is refused even when the sign would match the signature of an empty
    // text.
    if (timeStamp.isEmpty() || sign != expected) {
        printLine(QStringLiteral("POST %1 -> bad sign").arg(route));
        return refusal("invalid sign");
    }
    // Plain calls never reach the authenticator; for token calls an empty e-mail means that no
    // account is signed in.
    if (proof == Proof::token && m_authenticate(authorization).isEmpty()) {
        printLine(QStringLiteral("POST %1 -> not signed in").arg(route));
        return refusal("not signed in");
    }
    return std::nullopt;
}

void DevServiceCalls::registerTestHooks(QHttpServer& server) {
    server.route(QStringLiteral("/__devserver/services/calls"), QHttpServerRequest::Method::Post,
                 [this](const QHttpServerRequest& request) {
                     if (!request.remoteAddress().isLoopback()) {
                         return QHttpServerResponse(QHttpServerResponse::StatusCode::Forbidden);
                     }
                     // Reading does not clear the log, so a second request lists the same calls
                     // again.
                     return jsonResponse(m_calls);
                 });
}

}  // namespace corvanta::devserver
