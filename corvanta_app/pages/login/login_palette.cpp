/*
 * Turns an app design into the login screen's colour set and keeps a copy of it current for QML.
 * The light path yields constants and reads nothing of the design but its dark flag, while the
 * dark path maps the design's own colours. LoginPalette computes the set on construction and again
 * on each designChanged, and its getters only read that stored copy.
 */
#include "login_palette.h"

#include <QQmlEngine>

#include "theme_controller.h"

namespace corvanta {

namespace {

// Replaces the colour's alpha rather than scaling it; the parameter is a copy, so a design colour
// passed in stays unchanged.
QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

// fromRgba() keeps the top byte as alpha, which the plain QColor(QRgb) constructor ignores:
// 0xFFFFF7ED gives alpha 255, red 255, green 247, blue 237.
QColor argb(QRgb value) {
    return QColor::fromRgba(value);
}

}  // namespace

LoginColors LoginColors::forDesign(const AppDesignTheme& design) {
    LoginColors colors;
    if (!design.isDark) {
        colors.backgroundStart = argb(0xFFFFF7ED);
        colors.backgroundEnd = argb(0xFFE0F2FE);
        colors.glassFillStart = withAlpha(Qt::white, 0.52);
        colors.glassFillEnd = withAlpha(Qt::white, 0.1);
        colors.glassBorder = withAlpha(Qt::white, 0.45);
        colors.glassShadowNear = withAlpha(Qt::black, 0.04);
        colors.glassShadowFar = withAlpha(argb(0xFF0F172A), 0.08);
        colors.title = argb(0xFF172033);
        colors.muted = argb(0xFF64748B);
        colors.inputFill = withAlpha(Qt::white, 0.6);
        colors.divider = withAlpha(argb(0xFF93C5FD), 0.55);
        colors.surface = Qt::white;
        colors.surfaceTitle = argb(0xFF334155);
        colors.surfaceText = argb(0xFF475569);
        colors.closeFill = argb(0xFFF8FAFC);
        colors.closeBorder = argb(0xFFCBD5E1);
        colors.closeIcon = argb(0xFF475569);
        colors.frameBorder = argb(0xFFE2E8F0);
        colors.checkFill = Qt::white;
        colors.checkBorder = argb(0xFFCBD5E1);
        return colors;
    }
    colors.dark = true;
    // The background picture is a light illustration: a dark design draws its own canvas.
    colors.showBackgroundPicture = false;
    colors.backgroundStart = design.surface;
    colors.backgroundEnd = design.canvas;
    colors.glassFillStart = withAlpha(design.surfaceElevated, 0.78);
    colors.glassFillEnd = withAlpha(design.surfaceElevated, 0.46);
    colors.glassBorder = design.borderStrong;
    colors.glassShadowNear = withAlpha(Qt::black, 0.16);
    colors.glassShadowFar = withAlpha(Qt::black, 0.32);
    colors.title = design.textPrimary;
    colors.muted = design.textMuted;
    colors.inputFill = withAlpha(design.surfaceMuted, 0.8);
    colors.divider = design.borderStrong;
    colors.surface = design.surfaceElevated;
    colors.surfaceTitle = design.textPrimary;
    colors.surfaceText = design.textSecondary;
    colors.closeFill = design.surfaceMuted;
    colors.closeBorder = design.borderStrong;
    colors.closeIcon = design.textSecondary;
    colors.frameBorder = design.border;
    colors.checkFill = design.surfaceMuted;
    colors.checkBorder = design.borderStrong;
    return colors;
}

LoginPalette::LoginPalette(ThemeController* controller, QObject* parent)
    : QObject(parent), m_colors(LoginColors::forDesign(controller->design())) {
    // With this as the context object the connection ends when the palette is destroyed, so the
    // lambda cannot run on a dead palette.
    connect(controller, &ThemeController::designChanged, this, [this, controller] {
        // The new set must be stored before changed() goes out, because bindings read the getters
        // again during the emit.
        m_colors = LoginColors::forDesign(controller->design());
        Q_EMIT changed();
    });
}

LoginPalette* LoginPalette::create(QQmlEngine*, QJSEngine*) {
    // One palette serves the whole process: a second engine gets the same object.
    static LoginPalette* palette = new LoginPalette(ThemeController::instance());
    // Without this the engine would own the singleton and delete it at shutdown, leaving the
    // static pointer dangling for the next engine.
    QQmlEngine::setObjectOwnership(palette, QQmlEngine::CppOwnership);
    return palette;
}

}  // namespace corvanta
