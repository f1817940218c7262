/*
 * Picks icons and colours for toasts and inline messages from a severity and the light or dark
 * mode. Toast colours are fixed tints or come from the severity's accent, while message colours
 * come from the theme's palette.
 */
#include "p_feedback_style.h"

#include "kit_qml_helpers.h"
#include "tessera_colors.h"
#include "tessera_enums.h"

namespace tessera {

QString PFeedbackStyle::toastIcon(int severity) {
    switch (severity) {
        case PSeverity::Success:
            return QStringLiteral("check_circle_outline");
        case PSeverity::Warning:
            return QStringLiteral("warning");
        case PSeverity::Danger:
            return QStringLiteral("error_outline");
        // Info lands here, and so does any number that isn't one of the severities above.
        default:
            return QStringLiteral("info_outline");
    }
}

QColor PFeedbackStyle::toastAccent(int severity) {
    return TesseraColors::severityColor(severityName(static_cast<PSeverity::Value>(severity)));
}

QColor PFeedbackStyle::toastBackground(bool dark) {
    return withAlpha(dark ? QColor(0x1E, 0x29, 0x3B) : QColor(Qt::white), 0.6);
}

QColor PFeedbackStyle::toastBorder() {
    return withAlpha(QColor(Qt::white), 0.55);
}

QColor PFeedbackStyle::toastShadow() {
    return withAlpha(QColor(Qt::black), 0.03);
}

// Built on toastAccent(), so the badge follows any change of the accent.
QColor PFeedbackStyle::toastBadgeBackground(int severity) {
    return withAlpha(toastAccent(severity), 0.12);
}

PMessageColors PFeedbackStyle::messageColors(const TesseraSeverityTheme& theme, int severity) {
    const SeverityPalette& palette = theme.palette(static_cast<PSeverity::Value>(severity));
    const bool dark = theme.isDark();
    PMessageColors colors;
    colors.background = withAlpha(palette.color, dark ? 0.15 : 0.1);
    // Content must be set before the border, which is the same colour at 0.3 alpha. The background
    // uses the base colour in both modes, only stronger in the dark one: 0.15 against 0.1.
    colors.content = dark ? palette.color : palette.activeColor;
    colors.border = withAlpha(colors.content, 0.3);
    return colors;
}

}  // namespace tessera
