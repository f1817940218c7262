/*
 * Holds stateless display rules for C++ and QML: corner radii, toolbar padding and the frames of
 * an audio glyph.
 */
#include "app_design_tokens.h"

#include <cmath>

#include "app_layout_constants.h"
#include "tessera_icons.h"

namespace corvanta {

AppDesignTokens* AppDesignTokens::create(QQmlEngine*, QJSEngine*) {
    return new AppDesignTokens;
}

// A radius of 12 stays 12, 20 becomes 16, and NaN, which fails each comparison, gives 55.
double AppDesignTokens::borderRadiusFor(double radius) {
    // The rows are tested in this order, so a huge radius gives the pill and NaN falls through.
    if (radius <= 0) {
        return 0;
    }
    if (radius >= 1000) {
        return 55;
    }
    if (radius <= 6) {
        return 4;
    }
    if (radius <= 10) {
        return 8;
    }
    if (radius <= 14) {
        return 12;
    }
    if (radius <= 35.5) {
        return 16;
    }
    return 55;
}

double AppDesignTokens::topToolbarHorizontalPadding(double windowWidth) {
    return AppLayoutConstants::pageHorizontalForWidth(windowWidth);
}

// Wraps in both directions: 0.5 gives frame 1, 1.0 gives 0 again, and -0.1 gives floor(-0.3) = -1
// and then 2. NaN and infinity are caught first, as they have no int value.
int AppDesignTokens::audioVolumeFrame(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    const int frame = static_cast<int>(std::floor(value * kAudioVolumeFrameCount));
    return ((frame % kAudioVolumeFrameCount) + kAudioVolumeFrameCount) % kAudioVolumeFrameCount;
}

QString AppDesignTokens::audioVolumeGlyph(int frame) {
    static const int glyphs[kAudioVolumeFrameCount] = {62851, 62852, 62853};
    const int index =
        ((frame % kAudioVolumeFrameCount) + kAudioVolumeFrameCount) % kAudioVolumeFrameCount;
    return tessera::TesseraIcons::lucide(glyphs[index]);
}

}  // namespace corvanta
