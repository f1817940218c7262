#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "services/utils/json.h"

namespace corvanta {

// The base URL of the file host that relative word-card pictures live on ("" while none is
// known). The shell installs the configured one; the records cannot reach the configuration.
using WordCardFileHostProvider = std::function<QString()>;
void setWordCardFileHostProvider(WordCardFileHostProvider provider);
QString wordCardFileHostBaseUrl();

// One word shown large: the word of the day's card, carried in notification payloads.
struct WordCardData {
    QString word;
    QString translation;
    QString phonetic;
    QString audioSrc;
    QString imageSrc;
    std::optional<QString> id;

    bool isValid() const;

    // The payload keys are the historical ones ("word.label", ...), kept for stored payloads.
    static WordCardData fromJson(const Json& map);
    Json toJson() const;

    // An asset path mapped to the current images, an http(s) URL as it is, anything else a path
    // on the file host. A path that would climb out of the host's folder gives "".
    static QString normaliseImageSource(const QString& source);

    bool operator==(const WordCardData& other) const = default;
};

}  // namespace corvanta
