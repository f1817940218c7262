#pragma once

#include "services/utils/json.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace corvanta {

class CarouselLanguageCodes {
public:
    // The 15 banner languages, in their fixed order.
    static const QStringList& supportedLanguages();
    static bool isSupported(const QString& name);

    static QString canonicalize(const QString& code);
    static QString fromLocale(const QLocale& locale);
};

// One language variant of a banner.
class CarouselBanner {
public:
    QString language;
    QString wideImageUrl;
    QString narrowImageUrl;
    QString link;
    QString title;
    QString subtitle;

    static std::optional<CarouselBanner> tryParse(const Json& row, qint64 recordId);

    bool operator==(const CarouselBanner&) const = default;
};

class CarouselBannerRecord {
public:
    qint64 id = 0;

    const std::vector<CarouselBanner>& banners() const { return m_banners; }
    std::optional<CarouselBanner> forLanguage(const QString& language) const;

    static std::optional<CarouselBannerRecord> tryParse(const Json& row);
    // The rows of a banner reply's `data`: a list, or a map holding one under `items`.
    static std::vector<CarouselBannerRecord> listFromReplyData(const Json& data);

private:
    std::vector<CarouselBanner> m_banners;
};

}  // namespace corvanta
