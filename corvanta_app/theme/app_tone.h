#pragma once

#include <QColor>

#include "app_design_theme.h"

namespace corvanta {

// The semantic text tones, in their fixed order.
enum class AppTone { neutral, primary, success, warning, danger, info };

class AppToneColors {
public:
    static QColor foreground(AppTone tone, const AppDesignTheme& design);
};

// The accent seeds that plan books carry; the learning-plan subsystems give them meaning.
enum class ColorSeed { blue, green, purple, orange, cyan };

}  // namespace corvanta
