#include "app_tessera_theme.h"

namespace corvanta {

tessera::TesseraThemeData tesseraThemeForDesign(const tessera::TesseraThemeData& base,
                                                const AppDesignTheme& design) {
    const QColor elevated = design.isDark ? design.surface : design.surfaceElevated;
    tessera::TesseraThemeData::Changes c;
    c.primaryColor = design.primary;
    c.primaryColorText = AppDesignTheme::foregroundFor(design.primary);
    c.focusRingColor = design.primaryBorder;
    c.surfaceA = c.surfaceE = c.surfaceF = c.surface0 = elevated;
    c.surfaceB = c.surfaceC = c.surface50 = c.surface100 = design.surfaceMuted;
    c.surfaceD = c.surface300 = design.borderStrong;
    c.surface200 = design.border;
    c.surface400 = c.surface500 = design.textMuted;
    c.surface600 = c.surface700 = design.textSecondary;
    c.surface800 = c.surface900 = design.textPrimary;
    c.surfaceGround = design.canvas;
    c.surfaceSection = c.surfaceCard = c.surfaceOverlay = elevated;
    c.surfaceBorder = design.isDark ? design.borderStrong : design.border;
    c.surfaceHover = design.surfaceMuted;
    return base.copyWith(c);
}

}  // namespace corvanta
