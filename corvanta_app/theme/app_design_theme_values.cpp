/*
 * Keeps a copy of the controller's design, refreshes it on designChanged and answers QML's colour
 * queries from that copy.
 */
#include "app_design_theme_values.h"

#include <QQmlEngine>

#include "app_tone.h"
#include "theme_controller.h"

namespace corvanta {

AppDesignThemeValues::AppDesignThemeValues(ThemeController* controller, QObject* parent)
    : QObject(parent), m_theme(controller->design()) {
    connect(controller, &ThemeController::designChanged, this, [this, controller] {
        // The copy must be replaced before changed() goes out, because bindings read the getters
        // again in response.
        m_theme = controller->design();
        Q_EMIT changed();
    });
}

AppDesignThemeValues* AppDesignThemeValues::create(QQmlEngine*, QJSEngine*) {
    static AppDesignThemeValues* values = new AppDesignThemeValues(ThemeController::instance());
    // The static pointer keeps using this object, so the QML engine must not delete it.
    QQmlEngine::setObjectOwnership(values, QQmlEngine::CppOwnership);
    return values;
}

QColor AppDesignThemeValues::resolveAlpha(const QColor& color, double darkAlpha,
                                          double lightAlpha) const {
    return m_theme.resolveAlpha(color, darkAlpha, lightAlpha);
}

QColor AppDesignThemeValues::foregroundFor(const QColor& color) const {
    return AppDesignTheme::foregroundFor(color);
}

QColor AppDesignThemeValues::withAlpha(const QColor& color, double alpha) const {
    return color_math::withAlpha(color, alpha);
}

QColor AppDesignThemeValues::toneColor(int tone) const {
    // Checked before the cast: -1 or 6 falls back to tone 0.
    if (tone < 0 || tone > static_cast<int>(AppTone::info)) {
        tone = 0;
    }
    return AppToneColors::foreground(static_cast<AppTone>(tone), m_theme);
}

}  // namespace corvanta
