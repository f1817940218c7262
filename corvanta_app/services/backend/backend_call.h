#pragma once

#include "services/backend/backend_http_client.h"
#include "services/utils/json.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

namespace corvanta {

// The one place the per-area APIs meet the request layer, so each call reads as its table row.
struct BackendCall {
    QString path;
    Json fields = Json::object();
    // Unset: the path's time-out (BackendHttpClient::timeoutForPath).
    std::optional<std::chrono::milliseconds> timeout;
    // A user's cookie; blank falls back to the runtime authorization in the request layer.
    std::optional<QString> authorization;
    HeaderMap extraHeaders;
    BackendProgressCallback onProgress;
    bool checkSuccess = true;
};

// Posts and, unless told otherwise, runs the success check; gives the decoded reply.
QCoro::Task<Json> backendPost(BackendHttpClient& client, BackendCall call);
// The reply's `data` as a map; empty for anything else.
Json backendData(const Json& reply);
// A failure raised before any request is made, carrying an interface text and no code.
[[noreturn]] void throwBackendFailure(const QString& message);

}  // namespace corvanta
