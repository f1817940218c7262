/*
 * Turns the stored image text of a word into loadable sources and works out the sizes at which
 * they are shown. parseImageSources reduces a list, a JSON array or a separated text to pieces,
 * and resolveSources passes the pieces through resolveSource, which accepts, rewrites or drops
 * each one. The overloads without a host argument read the file host from the current AppConfig
 * and forward to the others. The grid functions are plain arithmetic that share the column rule
 * and the limit on sources.
 */
#include "dictation_image_sources.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#include "models/bundled_asset_path.h"
#include "services/backend/app_config.h"
#include "services/secure_image/secure_image_reference.h"
#include "services/utils/json_parse.h"
#include "services/utils/text_semantics.h"
#include "services/utils/web_address.h"

namespace corvanta {

namespace {

// Splits on both kinds of slash and compares whole segments: "a/../b" and "a\..\b" match, while
// "a..b/c" does not.
bool hasDotDotSegment(const QString& path) {
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    const QStringList segments = path.split(separators);
    return std::any_of(segments.begin(), segments.end(),
                       [](const QString& s) { return s == QLatin1String(".."); });
}

// A packaged asset path stays under "assets/": no "..", no backslash, no second root.
bool isConfinedAssetPath(const QString& path) {
    // Relies on the caller having checked the "assets/" prefix, since that many characters are cut
    // off unseen. "assets/" alone leaves nothing and "assets//x" leaves "/x"; both are refused.
    const QString rest = path.mid(QStringLiteral("assets/").size());
    return !rest.isEmpty() && !rest.startsWith(QLatin1Char('/')) &&
           !path.contains(QLatin1Char('\\')) && !path.contains(QLatin1Char(':')) &&
           !hasDotDotSegment(path);
}

// Strings come out without their JSON quotes. Null becomes an empty text, which resolveSource
// later drops, and other values keep their JSON spelling, so the number 12 becomes "12".
QString elementText(const Json& element) {
    if (element.is_string()) {
        return QString::fromStdString(element.get<std::string>());
    }
    if (element.is_null()) {
        return {};
    }
    return QString::fromStdString(element.dump());
}

}  // namespace

std::optional<QString> DictationImagePopup::resolveSource(const QString& text) {
    return resolveSource(text, AppConfig::current().fileHostBaseUrl);
}

std::optional<QString> DictationImagePopup::resolveSource(const QString& text,
                                                          const QString& fileHostBaseUrl) {
    // The tests run from the most specific form to the least: whatever none of them claims is
    // taken as a path on the file host, so a new kind of source has to be recognised before the
    // join at the end.
    const QString trimmed = jsTrim(text);
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    if (trimmed.startsWith(QLatin1String("assets/"))) {
        // The prefix is tested again after normalizing because the checks must hold for the path
        // that is returned, not for the one that was given.
        const QString normalized = normalizeBundledAssetPath(trimmed);
        if (!normalized.startsWith(QLatin1String("assets/")) || !isConfinedAssetPath(normalized)) {
            return std::nullopt;
        }
        return normalized;
    }
    if (SecureImageReference::tryParse(trimmed)) {
        return trimmed;
    }
    if (trimmed.startsWith(QLatin1String("http://")) ||
        trimmed.startsWith(QLatin1String("https://"))) {
        return trimmed;
    }
    // Another machine's file is never joined to the file host nor opened.
    if (isRemoteFileReference(trimmed)) {
        return std::nullopt;
    }
    // One leading slash is dropped because the join adds its own: "/a/b.png" and "a/b.png" both
    // end as the host followed by "/a/b.png".
    const QString path = trimmed.startsWith(QLatin1Char('/')) ? trimmed.mid(1) : trimmed;
    // The join stays textual; only a step out of the host's folder is refused.
    if (hasDotDotSegment(path.section(QLatin1Char('?'), 0, 0))) {
        return std::nullopt;
    }
    return fileHostBaseUrl + QLatin1Char('/') + path;
}

QStringList DictationImagePopup::resolveSources(const QStringList& list,
                                                const QString& fileHostBaseUrl) {
    QStringList out;
    for (const QString& item : list) {
        // The limit counts resolved sources, not items read: blank or refused items take no place,
        // and later ones can still fill the nine. Order and duplicates are kept.
        if (out.size() >= kMaxSources) {
            break;
        }
        if (auto resolved = resolveSource(item, fileHostBaseUrl)) {
            out << *resolved;
        }
    }
    return out;
}

std::optional<QString> resolveDictationImageSourceText(const QString& text) {
    return DictationImagePopup::resolveSource(text);
}

QStringList parseDictationImageSourceText(const QString& text) {
    return DictationImagePopup::parseImageSources(text);
}

QStringList DictationImagePopup::parseImageSources(const QVariant& value) {
    return parseImageSources(value, AppConfig::current().fileHostBaseUrl);
}

QStringList DictationImagePopup::parseImageSources(const QVariant& value,
                                                   const QString& fileHostBaseUrl) {
    if (!value.isValid() || value.isNull()) {
        return {};
    }
    if (value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QVariantList) {
        QStringList items;
        for (const QVariant& element : value.toList()) {
            // Null elements become empty texts, which resolveSources then drops.
            items << (element.isNull() ? QString() : element.toString());
        }
        return resolveSources(items, fileHostBaseUrl);
    }
    const QString text = jsTrim(value.toString());
    if (text.isEmpty()) {
        return {};
    }
    // Brackets only suggest JSON. When the parse gives no array, or none of its elements resolves,
    // the same text goes on to the separator rules below.
    if (text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'))) {
        const Json parsed = jsonParse(text.toStdString());
        if (parsed.is_array()) {
            QStringList items;
            for (const Json& element : parsed) {
                items << elementText(element);
            }
            const QStringList resolved = resolveSources(items, fileHostBaseUrl);
            if (!resolved.isEmpty()) {
                return resolved;
            }
        }
    }
    // The strongest separator present is the only one used: "a;b,c" gives "a" and "b,c", and a
    // text with a line break is not split at semicolons or commas.
    const bool hasLineBreak = text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    const bool hasSemicolon = text.contains(QLatin1Char(';'));
    if (!hasLineBreak && !hasSemicolon && !text.contains(QLatin1Char(','))) {
        const auto one = resolveSource(text, fileHostBaseUrl);
        return one ? QStringList{*one} : QStringList{};
    }
    // "\r\n" stands first in the pattern so that the pair counts as one break instead of leaving
    // an empty piece between two.
    static const QRegularExpression lineBreaks(QStringLiteral("\r\n|\r|\n"));
    const QStringList parts = hasLineBreak   ? text.split(lineBreaks)
                              : hasSemicolon ? text.split(QLatin1Char(';'))
                                             : text.split(QLatin1Char(','));
    return resolveSources(parts, fileHostBaseUrl);
}

QSizeF DictationImagePopup::calculateImageSize(const QSizeF& size, double maxWidth,
                                               double maxHeight) {
    const double w = size.width();
    const double h = size.height();
    // A size that is unknown or unusable takes the whole box; this also keeps zero out of the
    // divisions below.
    if (!std::isfinite(w) || !std::isfinite(h) || w <= 0 || h <= 0) {
        return {maxWidth, maxHeight};
    }
    // The 1.0 is what prevents enlarging. 800 by 600 in a 400 by 400 box scales by min(1, 0.5,
    // 0.67) to 400 by 300, while 100 by 50 stays as it is.
    const double scale = std::min({1.0, maxWidth / w, maxHeight / h});
    return {w * scale, h * scale};
}

// The fixed boxes have room for the grid's square cells. At width 260 two columns give cells of
// (260 - 8) / 2 = 126, and two rows need 260 of the 270 height. At width 280 three columns give
// 88, so two rows need 184 of 200 and three rows 280 of 285.
QSizeF DictationImagePopup::contentBox(int sourceCount, double singleWidth, double singleHeight) {
    if (sourceCount <= 1) {
        return {singleWidth, singleHeight};
    }
    if (sourceCount == 2) {
        return {260, 150};
    }
    if (sourceCount <= 4) {
        return {260, 270};
    }
    if (sourceCount <= 6) {
        return {280, 200};
    }
    return {280, 285};
}

QList<int> DictationImageGridLayout::rows(int count) {
    count = std::min(count, DictationImagePopup::kMaxSources);
    if (count < 2) {
        return {};
    }
    const int perRow = columns(count);
    QList<int> out;
    // Full rows come first and the last takes what is left: 3 gives 2, 1; 5 gives 3, 2; 12 is
    // capped to 9 and gives 3, 3, 3.
    for (int left = count; left > 0; left -= perRow) {
        out << std::min(perRow, left);
    }
    return out;
}

double DictationImageGridLayout::cellSize(int count, double availableWidth, double maxHeight) {
    const int cols = columns(count);
    // The gaps lie between the cells only, one fewer than the columns; columns is never below 2,
    // so the division is sound.
    const double c = (availableWidth - (cols - 1) * kSpacing) / cols;
    const auto rowCount = static_cast<double>(rows(count).size());
    if (std::isfinite(maxHeight) && maxHeight > 0 && rowCount > 0) {
        // The height counts only when it asks for a smaller cell. Five pictures at width 280 and
        // height 100 get 88 from the width and (100 - 8) / 2 = 46 from the height, so 46 is
        // returned. When the gaps alone use up the height, the width's value stands.
        const double d = (maxHeight - (rowCount - 1) * kSpacing) / rowCount;
        if (d > 0 && d < c) {
            return d;
        }
    }
    return c;
}

}  // namespace corvanta
