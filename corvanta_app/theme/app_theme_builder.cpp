/*
 * Derives a complete set of themes from the controller's choices and pushes it to the kit's
 * provider and the Qt palette. attach does this once and again on designChanged, building afresh
 * from the controller each time instead of patching the last result. The text scale takes a
 * separate path straight to the provider.
 */
#include "app_theme_builder.h"

#include <QGuiApplication>

#include "app_fonts.h"
#include "app_tessera_theme.h"

namespace corvanta {

AppThemeBuild AppThemeBuilder::build(ThemeController::ThemeMode themeMode,
                                     const QColor& primaryColor, const ThemeController& controller,
                                     bool platformDark) {
    AppThemeBuild b;
    b.family = controller.configuredThemeFamily(primaryColor);
    b.dark = ThemeController::choosesDark(themeMode, platformDark);
    b.design = b.dark ? b.family.dark : b.family.light;
    // Both forms are built whichever is shown; the severity and component looks below come from
    // the one that matches b.dark.
    b.theme = TailwindTheme::build(b.family.light);
    b.darkTheme = TailwindTheme::build(b.family.dark);
    const tessera::TesseraThemeData base =
        b.dark ? tessera::TesseraThemeData::dark() : tessera::TesseraThemeData::light();
    b.kitTheme = tesseraThemeForDesign(base, b.design);
    b.kitMode = b.dark ? tessera::TesseraThemeProvider::ThemeMode::Dark
                       : tessera::TesseraThemeProvider::ThemeMode::Light;
    b.severity = b.dark ? b.darkTheme.severity : b.theme.severity;
    b.components = tesseraComponentThemeFor(b.dark ? b.darkTheme : b.theme);
    return b;
}

AppThemeBuild AppThemeBuilder::build(const ThemeController& controller) {
    return build(controller.themeMode(), controller.primaryColor(), controller,
                 controller.platformDark());
}

void AppThemeBuilder::install(const AppThemeBuild& b) {
    tessera::TesseraThemeProvider* provider = tessera::TesseraThemeProvider::instance();
    provider->installSeverityTheme(b.severity);
    provider->installComponentTheme(b.components);
    provider->install(b.kitTheme, b.kitMode);
    // Without a QGuiApplication the cast gives null and the palette is left alone.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QGuiApplication::setPalette(TailwindTheme::palette(b.design));
    }
}

// Call this once per controller: each call adds two more connections, so after a second call one
// design change would build and install twice.
void AppThemeBuilder::attach(ThemeController* controller) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        AppFonts::installApplicationFont();
    }
    install(build(*controller));
    QObject::connect(controller, &ThemeController::designChanged, controller,
                     [controller] { install(build(*controller)); });
    // The signal reports later changes only, so the current scale is handed over here first.
    tessera::TesseraThemeProvider::instance()->setTextScaleFactor(controller->scale());
    QObject::connect(controller, &ThemeController::scaleChanged, controller, [controller] {
        tessera::TesseraThemeProvider::instance()->setTextScaleFactor(controller->scale());
    });
}

}  // namespace corvanta
