#pragma once

#include "services/utils/json.h"

#include <QString>

#include <initializer_list>
#include <optional>
#include <string_view>

namespace corvanta::backend_reply {

// A number truncated toward zero, or a text parsed as an integer; nothing otherwise.
std::optional<qint64> tolerantInt(const Json& value);
inline qint64 tolerantInt(const Json& value, qint64 fallback) {
    return tolerantInt(value).value_or(fallback);
}

// The text form of a reply value: null is empty, a number its digits.
QString text(const Json& value);
// `text` of the value under key; empty when the object lacks it.
QString textAt(const Json& object, std::string_view key);

// Whether an image reference taken from a reply may be shown: an absolute URL only over http or
// https; "secure-image:", "asset://", bundled "assets/…" and relative paths stay usable.
bool isAllowedImageReference(const QString& reference);
// Whether a link scheme is never handed to the URL launcher: file, data, javascript and
// vbscript, which open local files or run script. mailto: and the app's own links pass.
bool isRefusedLinkScheme(const QString& scheme);
// Whether a link may be handed to the URL launcher: a URL with a scheme, not a refused one.
bool isAllowedLink(const QString& link);

}  // namespace corvanta::backend_reply
