#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <QStringList>

#include "app_design_theme.h"
#include "app_fonts.h"
#include "tessera_component_theme.h"
#include "tessera_severity_theme.h"

namespace corvanta {

// The interaction state a component style is resolved for.
struct AppWidgetStates {
    bool disabled = false;
    bool hovered = false;
    bool pressed = false;
    bool focused = false;
    bool selected = false;
};

// One resolved button look: the kit's, so that the kit takes it as it is.
using AppButtonLook = tessera::TesseraButtonLook;

struct AppInputBorder {
    QColor color;
    double width = 1;
    double radius = 12;
};

// The roles of the toolkit's colour scheme that the design sets; the others follow from them.
struct AppColorScheme {
    bool dark = false;
    QColor seed, primary, onPrimary, secondary, onSecondary, surface, onSurface, onSurfaceVariant,
        error, onError, outline, outlineVariant;
};

// The fifteen text roles.
struct AppTextTheme {
    AppTextStyle displayLarge, displayMedium, displaySmall;
    AppTextStyle headlineLarge, headlineMedium, headlineSmall;
    AppTextStyle titleLarge, titleMedium, titleSmall;
    AppTextStyle bodyLarge, bodyMedium, bodySmall;
    AppTextStyle labelLarge, labelMedium, labelSmall;

    QList<const AppTextStyle*> roles() const;
};

struct AppTextSelectionTheme {
    QColor cursor, selection, handle;
};

struct AppTooltipTheme {
    QColor background;
    double radius = 8;
    AppTextStyle text;
};

struct AppScrollbarTheme {
    double thickness = 6, radius = 16;
    QColor thumb, track;
};

struct AppProgressIndicatorTheme {
    QColor color, linearTrack, circularTrack;
    double linearMinHeight = 6, radius = 16;
};

struct AppDataTableTheme {
    QColor background, border;
    double radius = 16;
    QColor rowColor, selectedRowColor, headingRowColor;
    AppTextStyle rowText, headingText;
    double dividerThickness = 1;
};

// The toolkit theme of one design theme.
struct AppToolkitTheme {
    bool dark = false;
    AppColorScheme colorScheme;
    QString fontFamily;
    QStringList fontFallback;
    AppTextTheme textTheme;
    QColor scaffoldBackground, canvas, card, divider, disabled;
    QColor focus, hover, highlight, splash, shadow;
    bool pageTransitions = false;
    // The component themes that kit components draw; the button looks are resolved per state.
    AppTextSelectionTheme textSelection;
    AppTooltipTheme tooltip;
    AppScrollbarTheme scrollbar;
    AppProgressIndicatorTheme progressIndicator;
    AppDataTableTheme dataTable;
    QColor navigationBarBackground, navigationRailBackground, drawerBackground;
    // The extensions that travel with the theme.
    AppDesignTheme design;
    tessera::TesseraSeverityTheme severity;
};

// Turns a design theme into the toolkit's theme: the theme-wide values, the text roles and the
// component looks that our Qt Quick controls read.
class TailwindTheme {
public:
    static AppToolkitTheme build(const AppDesignTheme& design);
    static AppTextTheme textTheme(const AppDesignTheme& design);
    static AppColorScheme colorScheme(const AppDesignTheme& design);
    static tessera::TesseraSeverityTheme tesseraSeverityTheme(const AppDesignTheme& design);
    // The palette handed to Qt Quick Controls, so that untouched standard controls match.
    static QPalette palette(const AppDesignTheme& design);

    // pressed, else hovered, else focused, else transparent.
    static QColor interactionOverlay(const AppDesignTheme& design, const AppWidgetStates& states);
    static AppButtonLook filledButtonStyle(const AppDesignTheme& design,
                                           const AppWidgetStates& states, bool elevated = false);
    static AppButtonLook outlinedButtonStyle(const AppDesignTheme& design,
                                             const AppWidgetStates& states);
    static AppButtonLook textButtonStyle(const AppDesignTheme& design,
                                         const AppWidgetStates& states);
    static AppButtonLook iconButtonStyle(const AppDesignTheme& design,
                                         const AppWidgetStates& states);
    static AppInputBorder inputBorder(const QColor& color, double width = 1);
    // The input border for a state: error beats focus, focus beats disabled.
    static AppInputBorder inputBorderFor(const AppDesignTheme& design,
                                         const AppWidgetStates& states, bool error);
    // Background of the navigation bar, the rail and the drawer.
    static QColor navigationBackground(const AppDesignTheme& design);
};

}  // namespace corvanta
