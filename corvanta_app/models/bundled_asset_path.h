#pragma once

#include <QString>

namespace corvanta {

// Maps older packaged-image paths onto "assets/app_images/" (raster images become .webp).
// Pure, so the records can use it without reaching up into the shell's theme layer.
QString normalizeBundledAssetPath(const QString& path);

}  // namespace corvanta
