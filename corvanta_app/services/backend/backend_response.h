#pragma once

#include "services/backend/backend_crypto.h"
#include "services/network/network_response.h"
#include "services/utils/json.h"

#include <QString>
#include <QStringList>

namespace corvanta {

// Reading the backend's {code, msg, data} replies.
class BackendResponse {
public:
    static constexpr int kSuccessCode = 200;
    static constexpr int kUnreadableCode = -999;

    // A 2xx body parsed into its map, a non-empty text `data` decoded as a payload text.
    // Throws BackendApiException for other statuses and non-object replies, FormatException
    // for a body that is not UTF-8 or JSON.
    static Json decode(const NetworkResponse& response, const BackendCrypto& crypto);
    // Throws BackendApiException with the reply's code unless it is 200.
    static void ensureSuccess(const Json& reply);
    // `code` as an integer: a number truncated, a numeric text parsed, else -999 (also for a
    // code no int holds).
    static int codeOf(const Json& reply);
    // `data` as an object; anything else gives an empty object.
    static Json data(const Json& reply);
    // The text form of the first value under `keys` whose text form is not empty.
    static QString readString(const Json& map, const QStringList& keys,
                              const QString& fallback = QString());
    // A value's text form: a string as it is, null as the empty text, others as JSON text.
    static QString textOf(const Json& value);
};

}  // namespace corvanta
