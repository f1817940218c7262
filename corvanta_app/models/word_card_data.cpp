/*
 * Turns a word-card payload into a record and back, resolving the picture reference on the way in.
 * Reading trims each text and passes the picture through normaliseImageSource, which asks one
 * process-wide provider for the host's base URL, so the provider has to be installed before
 * payloads with relative pictures are read. Writing puts out the fields as they stand, so a
 * relative picture that was resolved goes back as its full URL.
 */
#include "models/word_card_data.h"

#include <QUrl>

#include "models/bundled_asset_path.h"
#include "models/json_value_utils.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

constexpr const char* kWordKey = "word.label";
constexpr const char* kTranslationKey = "common.shortcut.toggle.translation";
constexpr const char* kPhoneticKey = "phonetic.label";
constexpr const char* kAudioKey = "audioSrc";
constexpr const char* kImageKey = "imageSrc";
constexpr const char* kIdKey = "id";

// A function-local static is built on first use, so installing a provider works even while other
// globals are still being initialised.
WordCardFileHostProvider& fileHostProvider() {
    static WordCardFileHostProvider provider;
    return provider;
}

// Missing or null gives "", anything else its text form, trimmed.
QString readText(const Json& map, const char* key) {
    const Json* value = jsonFind(map, key);
    if (value == nullptr || value->is_null()) {
        return {};
    }
    return jsTrim(jsonString(*value));
}

bool startsWithHttp(const QString& text) {
    return text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://"));
}

}  // namespace

void setWordCardFileHostProvider(WordCardFileHostProvider provider) {
    fileHostProvider() = std::move(provider);
}

QString wordCardFileHostBaseUrl() {
    // Calling an empty std::function throws, so having no provider is reported as having no host.
    return fileHostProvider() ? fileHostProvider()() : QString();
}

bool WordCardData::isValid() const {
    return !jsIsBlank(word);
}

QString WordCardData::normaliseImageSource(const QString& source) {
    const QString trimmed = jsTrim(source);
    if (trimmed.isEmpty()) {
        return {};
    }
    if (trimmed.startsWith(QLatin1String("assets/"))) {
        return normalizeBundledAssetPath(trimmed);
    }
    if (startsWithHttp(trimmed)) {
        return trimmed;
    }
    const QString path = trimmed.startsWith(QLatin1Char('/')) ? trimmed.mid(1) : trimmed;
    // The path comes from a payload: it may name a file on the host, never step above the
    // host's folder, and "?" or "#" stay part of the file name rather than starting a query.
    const QStringList segments = path.split(QLatin1Char('/'));
    for (const QString& segment : segments) {
        if (segment == QLatin1String(".") || segment == QLatin1String("..")) {
            return {};
        }
    }
    QString base = wordCardFileHostBaseUrl();
    while (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    // A base without a host, such as "files", would only give another relative reference, so it
    // counts as no host at all.
    const QUrl baseUrl(base, QUrl::StrictMode);
    if (base.isEmpty() || !baseUrl.isValid() || baseUrl.host().isEmpty()) {
        return {};
    }
    QUrl url = baseUrl;
    // A query or fragment on the base belongs to the base alone; kept, it would end up behind the
    // file name.
    url.setQuery(QString());
    url.setFragment(QString());
    url.setPath(baseUrl.path() + QLatin1Char('/') + path, QUrl::TolerantMode);
    return url.toString(QUrl::FullyEncoded);
}

WordCardData WordCardData::fromJson(const Json& map) {
    WordCardData card;
    card.word = readText(map, kWordKey);
    card.translation = readText(map, kTranslationKey);
    card.phonetic = readText(map, kPhoneticKey);
    card.audioSrc = readText(map, kAudioKey);
    card.imageSrc = normaliseImageSource(readText(map, kImageKey));
    const QString id = readText(map, kIdKey);
    // An empty id stays unset, so toJson leaves the key out instead of writing "".
    if (!id.isEmpty()) {
        card.id = id;
    }
    return card;
}

Json WordCardData::toJson() const {
    Json out = Json::object();
    out[kWordKey] = word.toStdString();
    out[kTranslationKey] = translation.toStdString();
    out[kPhoneticKey] = phonetic.toStdString();
    out[kAudioKey] = audioSrc.toStdString();
    out[kImageKey] = imageSrc.toStdString();
    if (id) {
        out[kIdKey] = id->toStdString();
    }
    return out;
}

}  // namespace corvanta
