#include "theme_controller.h"

#include <QGuiApplication>
#include <QPalette>
#include <QQmlEngine>

#include <algorithm>
#include <cmath>

namespace corvanta {

AppThemeFamily AppThemeFamily::purple() {
    return AppThemeFamily{QStringLiteral("purple"), AppDesignTheme::light(),
                          AppDesignTheme::dark()};
}

ThemeController::ThemeController(QObject* parent) : QObject(parent) {
    // Qt 6.4 reports no colour scheme; a dark window colour is the platform's dark mode.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        m_platformDark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    }
    m_design = configuredThemeFamily(m_primaryColor).light;
    updateDesign();
}

ThemeController* ThemeController::instance() {
    static ThemeController* controller = new ThemeController(nullptr);
    return controller;
}

ThemeController* ThemeController::create(QQmlEngine*, QJSEngine*) {
    ThemeController* controller = instance();
    QQmlEngine::setObjectOwnership(controller, QQmlEngine::CppOwnership);
    return controller;
}

void ThemeController::setThemeMode(ThemeMode mode) {
    if (m_themeMode == mode) {
        return;
    }
    m_themeMode = mode;
    Q_EMIT themeModeChanged();
    updateDesign();
}

void ThemeController::setPrimaryColor(const QColor& color) {
    if (color.rgba() == m_primaryColor.rgba()) {
        return;
    }
    m_primaryColor = QColor::fromRgba(color.rgba());
    Q_EMIT primaryColorChanged();
    updateDesign();
}

void ThemeController::setScale(double value) {
    if (std::isnan(value)) {
        return;
    }
    const double clamped = std::clamp(value, kMinScale, kMaxScale);
    if (std::abs(clamped - m_scale) < 0.0001) {
        return;
    }
    m_scale = clamped;
    Q_EMIT scaleChanged();
}

void ThemeController::setPlatformDark(bool dark) {
    if (m_platformDark == dark) {
        return;
    }
    m_platformDark = dark;
    Q_EMIT platformDarkChanged();
    updateDesign();
}

AppThemeFamily ThemeController::configuredThemeFamily(const QColor& primaryColor) const {
    AppThemeFamily family = AppThemeFamily::purple();
    family.light = AppDesignTheme::withPrimaryColor(family.light, primaryColor, false);
    family.dark = AppDesignTheme::withPrimaryColor(family.dark, primaryColor, true);
    return family;
}

bool ThemeController::choosesDark(ThemeMode mode, bool platformDark) {
    return mode == ThemeMode::Dark || (mode == ThemeMode::System && platformDark);
}

void ThemeController::updateDesign() {
    const AppThemeFamily family = configuredThemeFamily(m_primaryColor);
    const AppDesignTheme next =
        choosesDark(m_themeMode, m_platformDark) ? family.dark : family.light;
    if (next == m_design) {
        return;
    }
    m_design = next;
    Q_EMIT designChanged();
}

}  // namespace corvanta
