#include "services/backend/carousel_banner.h"

#include "models/json_value_utils.h"
#include "services/backend/backend_reply_readers.h"
#include "services/utils/text_semantics.h"

#include <QRegularExpression>

#include <initializer_list>
#include <string_view>

namespace corvanta {

namespace {

QString firstText(const Json& row, std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys) {
        const QString value = jsTrim(backend_reply::textAt(row, key));
        if (!value.isEmpty()) {
            return value;
        }
    }
    return {};
}

// The first non-empty image whose reference may be shown; other schemes count as absent.
QString firstImage(const Json& row, std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys) {
        const QString value = jsTrim(backend_reply::textAt(row, key));
        if (!value.isEmpty() && backend_reply::isAllowedImageReference(value)) {
            return value;
        }
    }
    return {};
}

qint64 firstInt(const Json& row, std::initializer_list<std::string_view> keys, qint64 fallback) {
    for (std::string_view key : keys) {
        if (const auto value = backend_reply::tolerantInt(jsonValueAt(row, key))) {
            return *value;
        }
    }
    return fallback;
}

QString unwrapMarkdownLink(const QString& link) {
    static const QRegularExpression markdown(
        QStringLiteral("^\\s*\\[[^\\]]*\\]\\(\\s*(https?://[^\\s)]+)\\s*\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = markdown.match(link);
    return match.hasMatch() ? match.captured(1) : link;
}

const Json& itemsOrSelf(const Json& data) {
    if (data.is_object()) {
        return jsonValueAt(data, "items");
    }
    return data;
}

}  // namespace

const QStringList& CarouselLanguageCodes::supportedLanguages() {
    static const QStringList names = {
        QStringLiteral("english"), QStringLiteral("japanese"),   QStringLiteral("korean"),
        QStringLiteral("spanish"), QStringLiteral("german"),     QStringLiteral("french"),
        QStringLiteral("italian"), QStringLiteral("portuguese"), QStringLiteral("russian"),
        QStringLiteral("finnish"), QStringLiteral("swedish"),    QStringLiteral("norwegian"),
        QStringLiteral("dutch"),   QStringLiteral("danish"),     QStringLiteral("chinese"),
    };
    return names;
}

bool CarouselLanguageCodes::isSupported(const QString& name) {
    return supportedLanguages().contains(name);
}

QString CarouselLanguageCodes::canonicalize(const QString& code) {
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> map;
        const auto add = [&map](const char* name, std::initializer_list<const char*> inputs) {
            for (const char* input : inputs) {
                map.insert(QString::fromLatin1(input), QString::fromLatin1(name));
            }
        };
        add("english", {"en", "en-us", "en-gb", "english", "vi", "vi-vn", "vietnamese"});
        add("japanese", {"ja", "ja-jp", "japanese"});
        add("korean", {"ko", "ko-kr", "korean"});
        add("spanish", {"es", "es-es", "spanish"});
        add("german", {"de", "de-de", "german"});
        add("french", {"fr", "fr-fr", "french"});
        add("italian", {"it", "it-it", "italian"});
        add("portuguese", {"pt", "pt-pt", "pt-br", "portuguese"});
        add("russian", {"ru", "ru-ru", "russian"});
        add("finnish", {"fi", "fi-fi", "finnish"});
        add("swedish", {"sv", "sv-se", "swedish"});
        add("norwegian", {"nb", "nb-no", "nn", "nn-no", "no", "no-no", "norwegian"});
        add("dutch", {"nl", "nl-nl", "dutch"});
        add("danish", {"da", "da-dk", "danish"});
        add("chinese",
            {"zh", "zh-cn", "zh-hans", "zh-tw", "zh-hant", "zh-hk", "cmn", "cmn-cn", "chinese"});
        return map;
    }();
    QString normalised = jsToLowerCase(jsTrim(code));
    normalised.replace(QLatin1Char('_'), QLatin1Char('-'));
    return table.value(normalised, normalised);
}

QString CarouselLanguageCodes::fromLocale(const QLocale& locale) {
    // QLocale already reports the current code for deprecated ones ("iw" -> "he").
    const QString languageCode = QLocale::languageToCode(locale.language());
    const QString name = canonicalize(languageCode);
    return isSupported(name) ? name : QStringLiteral("english");
}

std::optional<CarouselBanner> CarouselBanner::tryParse(const Json& row, qint64 recordId) {
    if (!row.is_object()) {
        return std::nullopt;
    }
    QString wide = firstImage(row, {"wide_image", "wide_image_url", "image", "image_url",
                                    "image_src", "thumbnail_url", "src"});
    const QString narrow = firstImage(row, {"narrow_image", "narrow_image_url", "image_narrow",
                                            "mobile_image", "image_mobile", "image_url_narrow"});
    if (wide.isEmpty()) {
        wide = narrow;
    }
    if (wide.isEmpty()) {
        return std::nullopt;
    }
    if (firstInt(row, {"id", "banner_id"}, recordId) <= 0) {
        return std::nullopt;
    }
    CarouselBanner banner;
    banner.language =
        CarouselLanguageCodes::canonicalize(firstText(row, {"language", "language_code"}));
    const QString link =
        unwrapMarkdownLink(firstText(row, {"link", "target_url", "link_url", "href"}));
    // The carousel opens the link with the system's URL launcher: no link that opens a local
    // file or runs script may reach it.
    banner.link = backend_reply::isAllowedLink(link) ? link : QString();
    banner.title = firstText(row, {"title", "alt"});
    banner.subtitle = firstText(row, {"subtitle", "description"});
    banner.wideImageUrl = wide;
    banner.narrowImageUrl = narrow.isEmpty() ? wide : narrow;
    return banner;
}

std::optional<CarouselBanner> CarouselBannerRecord::forLanguage(const QString& language) const {
    if (m_banners.empty()) {
        return std::nullopt;
    }
    const QString wanted = CarouselLanguageCodes::canonicalize(language);
    for (const CarouselBanner& banner : m_banners) {
        if (banner.language == wanted) {
            return banner;
        }
    }
    if (wanted == QLatin1String("english")) {
        return std::nullopt;
    }
    for (const CarouselBanner& banner : m_banners) {
        if (banner.language == QLatin1String("english")) {
            return banner;
        }
    }
    return std::nullopt;
}

std::optional<CarouselBannerRecord> CarouselBannerRecord::tryParse(const Json& row) {
    if (!row.is_object()) {
        return std::nullopt;
    }
    const qint64 id = firstInt(row, {"id", "banner_id"}, 0);
    if (id <= 0) {
        return std::nullopt;
    }
    CarouselBannerRecord record;
    record.id = id;
    const Json& variants = itemsOrSelf(jsonValueAt(row, "data"));
    if (variants.is_array()) {
        for (const Json& element : variants) {
            auto banner = CarouselBanner::tryParse(element, id);
            if (!banner || !CarouselLanguageCodes::isSupported(banner->language)) {
                continue;
            }
            const bool taken = std::any_of(
                record.m_banners.begin(), record.m_banners.end(),
                [&](const CarouselBanner& kept) { return kept.language == banner->language; });
            if (!taken) {
                record.m_banners.push_back(std::move(*banner));
            }
        }
    }
    if (record.m_banners.empty()) {
        if (auto single = CarouselBanner::tryParse(row, id)) {
            record.m_banners.push_back(std::move(*single));
        }
    }
    if (record.m_banners.empty()) {
        return std::nullopt;
    }
    return record;
}

std::vector<CarouselBannerRecord> CarouselBannerRecord::listFromReplyData(const Json& data) {
    std::vector<CarouselBannerRecord> records;
    const Json& rows = itemsOrSelf(data);
    if (!rows.is_array()) {
        return records;
    }
    for (const Json& row : rows) {
        if (auto record = tryParse(row)) {
            records.push_back(std::move(*record));
        }
    }
    return records;
}

}  // namespace corvanta
