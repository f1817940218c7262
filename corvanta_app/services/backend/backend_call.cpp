/*
 * Adapts a BackendCall to the options of the request layer, posts it and hands back the decoded
 * reply, checked or not as the call asks.
 */
#include "services/backend/backend_call.h"

#include "services/backend/backend_api_exception.h"
#include "services/backend/backend_response.h"

namespace corvanta {

// The client is held by reference and must outlive the task. The call is taken by value, so its
// parts can be moved on without touching the caller's data.
QCoro::Task<Json> backendPost(BackendHttpClient& client, BackendCall call) {
    BackendPostOptions options;
    options.authorization = std::move(call.authorization);
    options.extraHeaders = std::move(call.extraHeaders);
    options.onProgress = std::move(call.onProgress);
    options.timeout = call.timeout;
    const bool checkSuccess = call.checkSuccess;
    Json reply =
        co_await client.post(std::move(call.path), std::move(call.fields), std::move(options));
    if (checkSuccess) {
        BackendResponse::ensureSuccess(reply);
    }
    co_return reply;
}

Json backendData(const Json& reply) {
    return BackendResponse::data(reply);
}

void throwBackendFailure(const QString& message) {
    throw BackendApiException(message);
}

}  // namespace corvanta
