/*
 * Builds the light and dark palettes and derives new ones from them: a recoloured accent, a copy
 * with some fields replaced, or an interpolation between two. Each operation returns a new value
 * and leaves its inputs alone. The derivations rest on color_math, where withAlpha makes a tint
 * and blend lays it over a background. The overlays, the shadow and the focus ring of the accent
 * are not stored but computed from primary on each call, so they follow a changed accent by
 * themselves.
 */
#include "app_design_theme.h"

#include <algorithm>
#include <cmath>

#include "tessera_severity_theme.h"

namespace corvanta {

namespace {

// Takes 0xAARRGGBB. fromRgba keeps the alpha byte, which the QColor(QRgb) constructor would drop;
// the shadow colours need it, as 0x0F111827 is only about 6% opaque.
QColor argb(quint32 value) {
    return QColor::fromRgba(value);
}

double lerpDouble(double a, double b, double t) {
    return a + (b - a) * t;
}

const QColor kBlack = argb(0xFF000000);
const QColor kWhite = argb(0xFFFFFFFF);

}  // namespace

namespace color_math {

QColor withAlpha(const QColor& color, double alpha) {
    QColor result = color;
    // Rounds to the nearest step, so 0.12 gives 31 (from 30.6), and clamps an opacity slightly
    // outside 0 to 1.
    result.setAlpha(std::clamp(static_cast<int>(std::lround(alpha * 255.0)), 0, 255));
    return result;
}

QColor mix(const QColor& x, const QColor& y, double t) {
    return tessera::lerpColor(x, y, t);
}

QColor blend(const QColor& x, const QColor& y) {
    const int alpha = x.alpha();
    // The early return also keeps outA above zero; two fully transparent colours would otherwise
    // divide by zero below.
    if (alpha == 0) {
        return y;
    }
    const double a = alpha / 255.0;
    // The back colour counts only as far as the front lets it through. Over an opaque y the result
    // is opaque: red 91 at alpha 61 over red 29 gives 91 x 0.239 + 29 x 0.761, about 44.
    const double backA = y.alpha() / 255.0 * (1.0 - a);
    const double outA = a + backA;
    auto channel = [&](int front, int back) {
        return std::clamp(static_cast<int>(std::lround((front * a + back * backA) / outA)), 0, 255);
    };
    return QColor(channel(x.red(), y.red()), channel(x.green(), y.green()),
                  channel(x.blue(), y.blue()),
                  std::clamp(static_cast<int>(std::lround(outA * 255.0)), 0, 255));
}

// Each channel is made linear first, because the weights, which add up to 1, apply to light and
// not to encoded values. Alpha is ignored.
double relativeLuminance(const QColor& color) {
    auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.red()) + 0.7152 * linear(color.green()) +
           0.0722 * linear(color.blue());
}

}  // namespace color_math

AppLinearGradient AppLinearGradient::topLeftToBottomRight(const QColor& start, const QColor& end) {
    return AppLinearGradient{start, end, QPointF(-1, -1), QPointF(1, 1)};
}

AppLinearGradient AppLinearGradient::centreLeftToCentreRight(const QColor& start,
                                                             const QColor& end) {
    return AppLinearGradient{start, end, QPointF(-1, 0), QPointF(1, 0)};
}

AppLinearGradient AppLinearGradient::lerp(const AppLinearGradient& a, const AppLinearGradient& b,
                                          double t) {
    // The direction moves along with the colours. Halfway between the diagonal and the horizontal
    // gradient, begin is (-1, -0.5) and end is (1, 0.5).
    auto point = [t](const QPointF& p, const QPointF& q) {
        return QPointF(lerpDouble(p.x(), q.x(), t), lerpDouble(p.y(), q.y(), t));
    };
    return AppLinearGradient{color_math::mix(a.startColor, b.startColor, t),
                             color_math::mix(a.endColor, b.endColor, t), point(a.begin, b.begin),
                             point(a.end, b.end)};
}

AppDesignTheme AppDesignTheme::light() {
    AppDesignTheme d;
    d.isDark = false;
    d.canvas = argb(0xFFF6F8FD);
    d.surface = argb(0xFFFFFFFF);
    d.surfaceElevated = argb(0xFFFFFFFF);
    d.surfaceMuted = argb(0xFFF8F9FD);
    d.surfaceSelected = argb(0xFFF0F1FF);
    d.navigationBackground = argb(0xFFFBFCFF);
    d.primary = argb(0xFF5B6CFF);
    d.primaryHover = argb(0xFF4F5FEA);
    d.primarySoft = argb(0xFFF0F1FF);
    d.primaryBorder = argb(0xFFD4D8FF);
    d.textPrimary = argb(0xFF1F1F2E);
    d.textSecondary = argb(0xFF505568);
    d.textMuted = argb(0xFF7B7F8F);
    d.border = argb(0xFFF2F3F8);
    d.borderStrong = argb(0xFFE7EBF5);
    d.success = argb(0xFF18B5A4);
    d.warning = argb(0xFFF0A43A);
    d.danger = argb(0xFFE54873);
    d.info = argb(0xFF4A90E2);
    d.shadow = argb(0x0F111827);
    d.primaryGradient = AppLinearGradient::topLeftToBottomRight(argb(0xFF5B6CFF), argb(0xFF8E7BFF));
    return d;
}

AppDesignTheme AppDesignTheme::dark() {
    AppDesignTheme d;
    d.isDark = true;
    d.canvas = argb(0xFF111A2D);
    d.surface = argb(0xFF1D2538);
    d.surfaceElevated = argb(0xFF1D2538);
    d.surfaceMuted = argb(0xFF202B40);
    d.surfaceSelected = argb(0xFF292858);
    d.navigationBackground = argb(0xFF111A2D);
    d.primary = argb(0xFF5B5CF6);
    d.primaryHover = argb(0xFF7048EA);
    d.primarySoft = argb(0xFF292858);
    d.primaryBorder = argb(0xFF55539B);
    d.textPrimary = argb(0xFFF8FAFF);
    d.textSecondary = argb(0xFFD6DCEC);
    d.textMuted = argb(0xFF98A5BF);
    d.border = argb(0xFF2A354B);
    d.borderStrong = argb(0xFF39445F);
    d.success = argb(0xFF43D39E);
    d.warning = argb(0xFFFFB83E);
    d.danger = argb(0xFFFF6B70);
    d.info = argb(0xFF69A0FF);
    d.shadow = argb(0x52000000);
    d.primaryGradient =
        AppLinearGradient::centreLeftToCentreRight(argb(0xFF7378FF), argb(0xFF9B68FF));
    return d;
}

AppDesignTheme AppDesignTheme::of(const AppDesignTheme* installed) {
    return installed ? *installed : light();
}

AppDesignTheme AppDesignTheme::appDesign(const AppDesignTheme* installed, bool schemeDark) {
    if (installed) {
        return *installed;
    }
    return schemeDark ? dark() : light();
}

// Replaces primary and the four fields derived from it; everything else, surfaceSelected and
// isDark included, stays as in theme. The dark argument alone picks the branch, so it has to agree
// with theme.isDark for the result to be consistent. Hover moves towards white in the dark form
// and towards black in the light one.
AppDesignTheme AppDesignTheme::withPrimaryColor(const AppDesignTheme& theme, const QColor& color,
                                                bool dark) {
    using namespace color_math;
    AppDesignTheme d = theme;
    d.primary = color;
    if (dark) {
        d.primaryHover = mix(color, kWhite, 0.14);
        d.primarySoft = blend(withAlpha(color, 0.24), theme.surface);
        d.primaryBorder = blend(withAlpha(color, 0.56), theme.surface);
        d.primaryGradient =
            AppLinearGradient::centreLeftToCentreRight(color, mix(color, kWhite, 0.18));
    } else {
        d.primaryHover = mix(color, kBlack, 0.12);
        // The light form tints the canvas here, whereas the border below and both dark tints are
        // laid over the surface.
        d.primarySoft = blend(withAlpha(color, 0.09), theme.canvas);
        d.primaryBorder = blend(withAlpha(color, 0.30), theme.surface);
        d.primaryGradient =
            AppLinearGradient::topLeftToBottomRight(color, mix(color, kBlack, 0.08));
    }
    return d;
}

// Picks black or white text for a background. The light primary 0xFF5B6CFF has a luminance of
// about 0.20 and gets white; exactly 0.48 also gets white.
QColor AppDesignTheme::foregroundFor(const QColor& color) {
    return color_math::relativeLuminance(color) > 0.48 ? kBlack : kWhite;
}

QColor AppDesignTheme::resolveAlpha(const QColor& color, double darkAlpha,
                                    double lightAlpha) const {
    return color_math::withAlpha(color, isDark ? darkAlpha : lightAlpha);
}

// clang-format off
#define CORVANTA_DESIGN_COLOUR_FIELDS(X) \
    X(canvas) \
    X(surface) \
    X(surfaceElevated) \
    X(surfaceMuted) \
    X(surfaceSelected) \
    X(navigationBackground) \
    X(primary) \
    X(primaryHover) \
    X(primarySoft) \
    X(primaryBorder) \
    X(textPrimary) \
    X(textSecondary) \
    X(textMuted) \
    X(border) \
    X(borderStrong) \
    X(success) \
    X(warning) \
    X(danger) \
    X(info) \
    X(shadow)
// clang-format on

AppDesignTheme AppDesignTheme::copyWith(const Changes& changes) const {
    // Starts from a full copy, so a colour missing from the field list above would silently ignore
    // its change. isDark and primaryGradient are not in that list and are handled by hand.
    AppDesignTheme d = *this;
    d.isDark = changes.isDark.value_or(isDark);
#define CORVANTA_COPY_FIELD(name) d.name = changes.name.value_or(name);
    CORVANTA_DESIGN_COLOUR_FIELDS(CORVANTA_COPY_FIELD)
#undef CORVANTA_COPY_FIELD
    d.primaryGradient = changes.primaryGradient.value_or(primaryGradient);
    return d;
}

AppDesignTheme AppDesignTheme::lerp(const AppDesignTheme* other, double t) const {
    if (!other) {
        return *this;
    }
    // Starts from an empty theme, unlike copyWith, so a colour field missing from the list would
    // come out as an invalid QColor.
    AppDesignTheme d;
    d.isDark = t < 0.5 ? isDark : other->isDark;
#define CORVANTA_LERP_FIELD(name) d.name = color_math::mix(name, other->name, t);
    CORVANTA_DESIGN_COLOUR_FIELDS(CORVANTA_LERP_FIELD)
#undef CORVANTA_LERP_FIELD
    d.primaryGradient = AppLinearGradient::lerp(primaryGradient, other->primaryGradient, t);
    return d;
}

#undef CORVANTA_DESIGN_COLOUR_FIELDS

QColor AppDesignTheme::onPrimary() const {
    return foregroundFor(primary);
}

// The opacity replaces that of primary rather than multiplying it. The overlays rise in strength
// from highlight (0.04) through hovered, focused and splash to pressed (0.12).
QColor AppDesignTheme::primaryPressedOverlay() const {
    return color_math::withAlpha(primary, 0.12);
}

QColor AppDesignTheme::primarySplashOverlay() const {
    return color_math::withAlpha(primary, 0.10);
}

QColor AppDesignTheme::primaryHighlightOverlay() const {
    return color_math::withAlpha(primary, 0.04);
}

QColor AppDesignTheme::primaryHoveredOverlay() const {
    return color_math::withAlpha(primary, 0.05);
}

QColor AppDesignTheme::primaryFocusedOverlay() const {
    return color_math::withAlpha(primary, 0.09);
}

// Depends on isDark as well as primary: alpha 107 in the dark form, 71 in the light one.
QColor AppDesignTheme::primaryShadow() const {
    return resolveAlpha(primary, 0.42, 0.28);
}

QColor AppDesignTheme::primaryFocusRing() const {
    return resolveAlpha(primary, 0.32, 0.24);
}

}  // namespace corvanta
