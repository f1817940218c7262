/*
 * Builds the light and dark severity themes from literal colours, picks a palette out of a theme
 * by severity, and blends colours, palettes and whole themes. Both presets pass their palettes
 * through makePalette, which also decides whether a palette has a gradient. A theme blend works
 * downwards: the theme hands each pair of palettes to SeverityPalette::lerp, which hands each pair
 * of colours to lerpColor. Results are new values, except that palette returns a reference into
 * the theme it is called on.
 */
#include "tessera_severity_theme.h"

#include <cmath>

#include "tessera_theme_data.h"

namespace tessera {

namespace {

// The arguments are 0xAARRGGBB values told apart only by position, so a swapped pair still
// compiles. Leaving out the last two makes a flat palette, as for secondary and contrast.
SeverityPalette makePalette(quint32 color, quint32 hover, quint32 active, quint32 ring,
                            quint32 contrastColor, quint32 shadow, quint32 top = 0,
                            quint32 bottom = 0) {
    SeverityPalette p;
    p.color = argb(color);
    p.hoverColor = argb(hover);
    p.activeColor = argb(active);
    p.ringColor = argb(ring);
    p.contrastColor = argb(contrastColor);
    p.shadowColor = argb(shadow);
    // One non-zero end is enough to turn the gradient on. With both at 0 the two gradient colours
    // stay invalid, so hasGradient has to be checked before they are used.
    p.hasGradient = top != 0 || bottom != 0;
    if (p.hasGradient) {
        p.gradientTop = argb(top);
        p.gradientBottom = argb(bottom);
    }
    return p;
}

}  // namespace

QColor lerpColor(const QColor& a, const QColor& b, double t) {
    auto channel = [t](int x, int y) {
        // Rounding comes before the clamp, so a t outside 0 to 1 cannot push a channel out of
        // range. From 0 to 255, t = 0.5 gives 127.5 and so 128, while t = 1.5 gives 383, cut to
        // 255.
        return std::clamp(static_cast<int>(std::lround(x + (y - x) * t)), 0, 255);
    };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()),
                  channel(a.blue(), b.blue()), channel(a.alpha(), b.alpha()));
}

SeverityPalette SeverityPalette::lerp(const SeverityPalette& a, const SeverityPalette& b,
                                      double t) {
    SeverityPalette p;
    p.color = lerpColor(a.color, b.color, t);
    p.hoverColor = lerpColor(a.hoverColor, b.hoverColor, t);
    p.activeColor = lerpColor(a.activeColor, b.activeColor, t);
    p.ringColor = lerpColor(a.ringColor, b.ringColor, t);
    p.contrastColor = lerpColor(a.contrastColor, b.contrastColor, t);
    p.shadowColor = lerpColor(a.shadowColor, b.shadowColor, t);
    // The flag and both gradient colours come from the same side, so the flag always describes the
    // colours beside it. Blending them would mix in unset colours whenever one side is flat.
    p.hasGradient = b.hasGradient;
    p.gradientTop = b.gradientTop;
    p.gradientBottom = b.gradientBottom;
    return p;
}

TesseraSeverityTheme TesseraSeverityTheme::light() {
    TesseraSeverityTheme s;
    s.brightness = Brightness::Light;
    // In the palettes with a gradient, the top repeats the base colour. A new base colour
    // therefore has to be entered twice.
    s.primary = makePalette(0xFF7367F0, 0xFF5E50EE, 0xFF4A3BEA, 0xFFC7D2FE, 0xFFFFFFFF, 0x664F46E5,
                            0xFF7367F0, 0xFF4F46E5);
    s.secondary =
        makePalette(0xFFFFFFFF, 0xFFF8FAFC, 0xFFF1F5F9, 0xFFF8FAFC, 0xFF0F172A, 0x1A000000);
    s.success = makePalette(0xFF34D399, 0xFF10B981, 0xFF059669, 0xFFBBF7D0, 0xFFFFFFFF, 0x6610B981,
                            0xFF34D399, 0xFF10B981);
    s.info = makePalette(0xFF4F8CFF, 0xFF3B82F6, 0xFF2563EB, 0xFFBFDBFE, 0xFFFFFFFF, 0x663B82F6,
                         0xFF4F8CFF, 0xFF3B82F6);
    s.warning = makePalette(0xFFFFA657, 0xFFF97316, 0xFFEA580C, 0xFFFDE68A, 0xFFFFFFFF, 0x66F97316,
                            0xFFFFA657, 0xFFF97316);
    s.help = makePalette(0xFFA855F7, 0xFF9333EA, 0xFF7E22CE, 0xFFE9D5FF, 0xFFFFFFFF, 0x669333EA,
                         0xFFA855F7, 0xFF9333EA);
    s.danger = makePalette(0xFFFB7185, 0xFFF43F5E, 0xFFE11D48, 0xFFFECACA, 0xFFFFFFFF, 0x66E11D48,
                           0xFFFB7185, 0xFFE11D48);
    // The ring has alpha 0 and is invisible. Hover and active get lighter here, while the other
    // light palettes get darker.
    s.contrast =
        makePalette(0xFF020617, 0xFF1E293B, 0xFF334155, 0x00000000, 0xFFFFFFFF, 0x29111827);
    s.surfaceColor = argb(0xFFFFFFFF);
    s.focusRingWidth = 3.2;
    // 0.06 * 255 is 15.3, which rounds to an alpha of 15.
    s.shadowColor = QColor(17, 24, 39, qRound(0.06 * 255));
    return s;
}

TesseraSeverityTheme TesseraSeverityTheme::dark() {
    TesseraSeverityTheme s;
    s.brightness = Brightness::Dark;
    // Hover and active get lighter in the dark preset, except for contrast, which starts at white
    // and gets darker. The 0x33 ring alpha is 51 of 255, or 20%.
    s.primary = makePalette(0xFFA78BFA, 0xFFC4B5FD, 0xFFDDD6FE, 0x33A78BFA, 0xFF030712, 0x664F46E5,
                            0xFFA78BFA, 0xFF8B5CF6);
    s.secondary =
        makePalette(0xFF334155, 0xFF475569, 0xFF64748B, 0x3394A3B8, 0xFFFFFFFF, 0x2A000000);
    s.success = makePalette(0xFF4ADE80, 0xFF86EFAC, 0xFFBBF7D0, 0x334ADE80, 0xFF052E16, 0x6610B981,
                            0xFF4ADE80, 0xFF34D399);
    s.info = makePalette(0xFF60A5FA, 0xFF93C5FD, 0xFFBFDBFE, 0x3360A5FA, 0xFF172554, 0x663B82F6,
                         0xFF60A5FA, 0xFF3B82F6);
    s.warning = makePalette(0xFFFB923C, 0xFFFDBA74, 0xFFFED7AA, 0x33FB923C, 0xFF431407, 0x66F97316,
                            0xFFFB923C, 0xFFF97316);
    s.help = makePalette(0xFFC084FC, 0xFFD8B4FE, 0xFFE9D5FF, 0x33C084FC, 0xFF3B0764, 0x66A855F7,
                         0xFFC084FC, 0xFFA855F7);
    s.danger = makePalette(0xFFF87171, 0xFFFCA5A5, 0xFFFECACA, 0x33F87171, 0xFF450A0A, 0x66EF4444,
                           0xFFF87171, 0xFFEF4444);
    s.contrast =
        makePalette(0xFFFFFFFF, 0xFFF3F4F6, 0xFFE5E7EB, 0x00000000, 0xFF111827, 0x29FFFFFF);
    s.surfaceColor = argb(0xFF1E1E1E);
    s.focusRingWidth = 1.0;
    // 0.15 * 255 is 38.25, which rounds to an alpha of 38.
    s.shadowColor = QColor(0, 0, 0, qRound(0.15 * 255));
    return s;
}

// The reference points into this theme, so the theme must outlive it; do not keep one taken from a
// temporary.
const SeverityPalette& TesseraSeverityTheme::palette(PSeverity::Value severity) const {
    switch (severity) {
        case PSeverity::Primary:
            return primary;
        case PSeverity::Secondary:
            return secondary;
        case PSeverity::Success:
            return success;
        case PSeverity::Info:
            return info;
        case PSeverity::Warning:
            return warning;
        case PSeverity::Help:
            return help;
        case PSeverity::Danger:
            return danger;
        case PSeverity::Contrast:
            return contrast;
    }
    return primary;
}

// Takes the enum as a plain number and returns a copy, so the result does not depend on the
// theme's lifetime. For example, 6 selects danger.
SeverityPalette TesseraSeverityTheme::paletteOf(int severity) const {
    return palette(static_cast<PSeverity::Value>(severity));
}

TesseraSeverityTheme TesseraSeverityTheme::copyWith(Brightness newBrightness,
                                                    const SeverityPalette& newPrimary) const {
    TesseraSeverityTheme s = *this;
    s.brightness = newBrightness;
    // Only the primary palette is replaced. The other palettes, the surface, the shadow and the
    // ring width stay as they were, even when the brightness changes.
    s.primary = newPrimary;
    return s;
}

TesseraSeverityTheme TesseraSeverityTheme::lerp(const TesseraSeverityTheme* other, double t) const {
    // With nothing to blend towards, the theme is returned unchanged whatever t is.
    if (other == nullptr) {
        return *this;
    }
    TesseraSeverityTheme s;
    // Every comparison with NaN is false, so it needs its own test to land on the other theme's
    // brightness.
    s.brightness = (std::isnan(t) || t >= 0.5) ? other->brightness : brightness;
    s.primary = SeverityPalette::lerp(primary, other->primary, t);
    s.secondary = SeverityPalette::lerp(secondary, other->secondary, t);
    s.success = SeverityPalette::lerp(success, other->success, t);
    s.info = SeverityPalette::lerp(info, other->info, t);
    s.warning = SeverityPalette::lerp(warning, other->warning, t);
    s.help = SeverityPalette::lerp(help, other->help, t);
    s.danger = SeverityPalette::lerp(danger, other->danger, t);
    s.contrast = SeverityPalette::lerp(contrast, other->contrast, t);
    s.surfaceColor = lerpColor(surfaceColor, other->surfaceColor, t);
    s.shadowColor = lerpColor(shadowColor, other->shadowColor, t);
    // Halfway from light to dark this is 3.2 + (1.0 - 3.2) * 0.5 = 2.1. Unlike the colour
    // channels, the width is not clamped.
    s.focusRingWidth = focusRingWidth + (other->focusRingWidth - focusRingWidth) * t;
    return s;
}

}  // namespace tessera
