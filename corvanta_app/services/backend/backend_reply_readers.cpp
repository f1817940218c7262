/*
 * Reads loosely typed reply values as integers or text, and decides which image references and
 * links are acceptable. Images go by a list of allowed schemes and may be relative; links go by a
 * list of refused schemes and must name one. Both checks trim the text first and compare schemes
 * in lower case.
 */
#include "services/backend/backend_reply_readers.h"

#include "models/json_value_utils.h"
#include "services/utils/text_semantics.h"
#include "services/utils/web_address.h"

#include <QUrl>

#include <cmath>
#include <limits>

namespace corvanta::backend_reply {

std::optional<qint64> tolerantInt(const Json& value) {
    if (value.is_number_integer()) {
        // Unsigned values above the qint64 maximum are clamped to it; a plain conversion could
        // turn them negative.
        return value.is_number_unsigned()
                   ? static_cast<qint64>(std::min<std::uint64_t>(
                         value.get<std::uint64_t>(),
                         static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())))
                   : value.get<qint64>();
    }
    if (value.is_number_float()) {
        // The limit of 9.2e18 lies just under 2^63, about 9.223e18, so whatever passes fits. Then
        // -2.7 becomes -2.
        const double number = value.get<double>();
        // Out-of-range reals would be undefined behaviour on conversion.
        if (!std::isfinite(number) || std::fabs(number) >= 9.2e18) {
            return std::nullopt;
        }
        return static_cast<qint64>(std::trunc(number));
    }
    if (value.is_string()) {
        return parseIntegerText(QString::fromStdString(value.get_ref<const std::string&>()));
    }
    return std::nullopt;
}

QString text(const Json& value) {
    return jsonString(value);
}

QString textAt(const Json& object, std::string_view key) {
    return jsonString(jsonValueAt(object, key));
}

namespace {

// The scheme of an absolute reference, lower-cased; empty for a relative one.
QString schemeOf(const QString& reference) {
    const QUrl url(reference, QUrl::StrictMode);
    if (!url.isValid()) {
        // A text that does not parse strictly but still names a scheme is still absolute.
        const qsizetype colon = reference.indexOf(QLatin1Char(':'));
        const qsizetype slash = reference.indexOf(QLatin1Char('/'));
        if (colon > 0 && (slash < 0 || colon < slash)) {
            return reference.left(colon).toLower();
        }
        return {};
    }
    return url.scheme().toLower();
}

bool isWebScheme(const QString& scheme) {
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

}  // namespace

bool isAllowedImageReference(const QString& reference) {
    const QString trimmed = jsTrim(reference);
    if (trimmed.isEmpty()) {
        return false;
    }
    const QString scheme = schemeOf(trimmed);
    if (scheme.isEmpty()) {
        return true;
    }
    if (isWebScheme(scheme)) {
        return !QUrl(trimmed).host().isEmpty();
    }
    return scheme == QLatin1String("secure-image") || scheme == QLatin1String("asset");
}

bool isRefusedLinkScheme(const QString& scheme) {
    const QString lower = scheme.toLower();
    return lower == QLatin1String("file") || lower == QLatin1String("data") ||
           lower == QLatin1String("javascript") || lower == QLatin1String("vbscript");
}

bool isAllowedLink(const QString& link) {
    const QUrl url(jsTrim(link), QUrl::StrictMode);
    // Unlike an image reference, a relative link such as "page/1" is refused, as it has no scheme.
    return url.isValid() && !url.scheme().isEmpty() && !isRefusedLinkScheme(url.scheme());
}

}  // namespace corvanta::backend_reply
