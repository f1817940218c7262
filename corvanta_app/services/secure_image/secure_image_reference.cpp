/*
 * Turns a source text into an id and back: parsing trims, needs the prefix in this exact case and
 * checks the id, while building just joins prefix and id.
 */
#include "services/secure_image/secure_image_reference.h"

#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

const QString kPrefix = QStringLiteral("secure-image:");

}  // namespace

bool SecureImageReference::isValidImageId(const QString& imageId) {
    return !imageId.isEmpty() && imageId != QLatin1String(".") && imageId != QLatin1String("..") &&
           !imageId.contains(QLatin1Char('/')) && !imageId.contains(QLatin1Char('\\'));
}

std::optional<SecureImageReference> SecureImageReference::tryParse(const QString& source) {
    const QString trimmed = jsTrim(source);
    if (!trimmed.startsWith(kPrefix)) {
        return std::nullopt;
    }
    // Only the outer ends were trimmed, so "secure-image: x" gives the id " x", which is valid.
    QString imageId = trimmed.mid(kPrefix.size());
    if (!isValidImageId(imageId)) {
        return std::nullopt;
    }
    return SecureImageReference{std::move(imageId)};
}

QString secureImageSourceForImageId(const QString& imageId) {
    return kPrefix + imageId;
}

}  // namespace corvanta
