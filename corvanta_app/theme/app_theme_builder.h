#pragma once

#include <QColor>

#include "app_design_theme.h"
#include "tailwind_theme.h"
#include "tessera_severity_theme.h"
#include "tessera_theme_data.h"
#include "tessera_theme_provider.h"
#include "theme_controller.h"

namespace corvanta {

// Everything one build derives from the theme choices.
struct AppThemeBuild {
    AppThemeFamily family;
    // The design shown, and whether the dark form was chosen.
    AppDesignTheme design;
    bool dark = false;
    // The toolkit themes of the family's light and dark forms.
    AppToolkitTheme theme;
    AppToolkitTheme darkTheme;
    // The kit theme and severity theme of the design shown.
    tessera::TesseraThemeData kitTheme;
    tessera::TesseraThemeProvider::ThemeMode kitMode =
        tessera::TesseraThemeProvider::ThemeMode::Light;
    tessera::TesseraSeverityTheme severity;
    // The toolkit theme's component looks of the design shown, for the kit's components.
    tessera::TesseraComponentTheme components;
};

// Turns the theme choices into the design, toolkit and kit themes, and installs them.
class AppThemeBuilder {
public:
    // Theme changes animate over this time.
    static constexpr int kThemeAnimationMs = 200;

    static AppThemeBuild build(ThemeController::ThemeMode themeMode, const QColor& primaryColor,
                               const ThemeController& controller, bool platformDark);
    static AppThemeBuild build(const ThemeController& controller);

    // Hands the build to the kit's theme provider and to Qt Quick Controls' palette.
    static void install(const AppThemeBuild& build);
    // Sets the application font, installs the current build and again on every change of the
    // design, and makes the controller's scale the kit's text scaler: the one binding point of
    // every text size, so a change of scale re-evaluates sizes in place and rebuilds nothing.
    // The connections live as long as the controller.
    static void attach(ThemeController* controller);
};

}  // namespace corvanta
