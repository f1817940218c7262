#include "services/backend/backend_response.h"

#include "services/backend/backend_api_exception.h"
#include "services/backend/backend_payload_codec.h"
#include "services/utils/text_semantics.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace corvanta {

Json BackendResponse::decode(const NetworkResponse& response, const BackendCrypto& crypto) {
    const int status = response.statusCode();
    if (status < 200 || status > 299) {
        const QString url = response.request() ? response.request()->url.toString() : QString();
        throw BackendApiException(QStringLiteral("HTTP ") + QString::number(status) +
                                  QLatin1Char(' ') + url + QStringLiteral(": ") +
                                  response.bodyText());
    }
    Json reply = parseJsonStrict(decodeUtf8Strict(response.bodyBytes()));
    if (!reply.is_object()) {
        throw BackendApiException(QStringLiteral("Invalid login response"));
    }
    auto data = reply.find("data");
    if (data != reply.end() && data->is_string() && !data->get<std::string>().empty()) {
        const PracticePayloadCodec codec(crypto);
        *data = codec.decode(QString::fromStdString(data->get<std::string>()));
    }
    return reply;
}

namespace {

// A code no int holds is unreadable: cut to an int, 4294967496 would read as the success code.
template <typename Integer>
int codeInRange(Integer value) {
    return std::in_range<int>(value) ? static_cast<int>(value) : BackendResponse::kUnreadableCode;
}

}  // namespace

int BackendResponse::codeOf(const Json& reply) {
    if (!reply.is_object()) {
        return kUnreadableCode;
    }
    auto it = reply.find("code");
    if (it == reply.end()) {
        return kUnreadableCode;
    }
    if (it->is_number_unsigned()) {
        return codeInRange(it->get<std::uint64_t>());
    }
    if (it->is_number_integer()) {
        return codeInRange(it->get<std::int64_t>());
    }
    if (it->is_number_float()) {
        const double value = std::trunc(it->get<double>());
        // Compared as doubles first, so the conversion below is always defined.
        const bool inRange = std::isfinite(value) && value >= std::numeric_limits<int>::min() &&
                             value <= std::numeric_limits<int>::max();
        return inRange ? static_cast<int>(value) : kUnreadableCode;
    }
    if (it->is_string()) {
        const auto parsed = parseIntegerText(QString::fromStdString(it->get<std::string>()));
        return parsed ? codeInRange(*parsed) : kUnreadableCode;
    }
    return kUnreadableCode;
}

void BackendResponse::ensureSuccess(const Json& reply) {
    const int code = codeOf(reply);
    if (code == kSuccessCode) {
        return;
    }
    QString message = QStringLiteral("Login failed");
    if (reply.is_object()) {
        auto msg = reply.find("msg");
        if (msg != reply.end() && !msg->is_null()) {
            message = textOf(*msg);
        }
    }
    throw BackendApiException(message, code);
}

Json BackendResponse::data(const Json& reply) {
    if (reply.is_object()) {
        auto it = reply.find("data");
        if (it != reply.end() && it->is_object()) {
            return *it;
        }
    }
    return Json::object();
}

QString BackendResponse::readString(const Json& map, const QStringList& keys,
                                    const QString& fallback) {
    if (!map.is_object()) {
        return fallback;
    }
    for (const QString& key : keys) {
        auto it = map.find(key.toStdString());
        if (it == map.end()) {
            continue;
        }
        const QString text = textOf(*it);
        if (!text.isEmpty()) {
            return text;
        }
    }
    return fallback;
}

QString BackendResponse::textOf(const Json& value) {
    if (value.is_null()) {
        return QString();
    }
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    return QString::fromStdString(jsonDump(value));
}

}  // namespace corvanta
