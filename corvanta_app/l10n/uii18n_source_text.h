#pragma once

#include <QString>

#include <optional>

namespace corvanta {

// A known source text (a server's "电脑") in the current language; anything else, a key
// included, as it is. For outside texts, which must never resolve as interface keys.
QString trSourceText(const QString& text);

// The key whose text in the current language is exactly `text`, if one is: a message shown in
// one language finds its key to show in the next.
std::optional<QString> keyOfShownText(const QString& text);

}  // namespace corvanta
