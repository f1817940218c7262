#pragma once

#include <QString>

#include <optional>

namespace corvanta {

// The image-source reference "secure-image:<id>" with which records mark an image as secure.
struct SecureImageReference {
    QString imageId;

    // The reference of a trimmed source with the prefix and a valid id; nothing otherwise.
    static std::optional<SecureImageReference> tryParse(const QString& source);
    // Non-empty, not "." or "..", and neither "/" nor "\".
    static bool isValidImageId(const QString& imageId);
};

// "secure-image:" + the id, unchecked.
QString secureImageSourceForImageId(const QString& imageId);

}  // namespace corvanta
