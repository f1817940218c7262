/*
 * Computes the toolkit's look from a design theme. build fills one AppToolkitTheme with the colour
 * scheme, text roles, component colours and severity theme, and keeps a copy of the design in it.
 * Button looks are not part of that result: the style functions resolve them on request from a
 * design and a set of states, sharing interactionOverlay for the state tint. palette carries the
 * same design to standard controls.
 */
#include "tailwind_theme.h"

namespace corvanta {

namespace {

// fromRgba reads the value as 0xAARRGGBB, so the leading FF makes both colours opaque.
const QColor kWhite = QColor::fromRgba(0xFFFFFFFF);
const QColor kBlack = QColor::fromRgba(0xFF000000);

AppTextStyle role(const AppDesignTheme&, const QColor& color, double size, int weight,
                  double height = 0) {
    AppTextStyleOptions options;
    options.color = color;
    options.fontSize = size;
    options.fontWeight = weight;
    // A height of 0 is not passed on, so the option stays empty and the style keeps the font's own
    // line height.
    if (height > 0) {
        options.height = height;
    }
    return AppFonts::inter(options);
}

}  // namespace

// The pointers refer to members of this object, so they are valid only while it lives. Calling
// this on a temporary would leave them dangling.
QList<const AppTextStyle*> AppTextTheme::roles() const {
    return {&displayLarge,  &displayMedium, &displaySmall, &headlineLarge, &headlineMedium,
            &headlineSmall, &titleLarge,    &titleMedium,  &titleSmall,    &bodyLarge,
            &bodyMedium,    &bodySmall,     &labelLarge,   &labelMedium,   &labelSmall};
}

AppTextTheme TailwindTheme::textTheme(const AppDesignTheme& d) {
    AppTextTheme t;
    t.displayLarge = role(d, d.textPrimary, 48, 700);
    t.displayMedium = role(d, d.textPrimary, 40, 700);
    t.displaySmall = role(d, d.textPrimary, 34, 700);
    t.headlineLarge = role(d, d.textPrimary, 30, 700);
    t.headlineMedium = role(d, d.textPrimary, 26, 700);
    t.headlineSmall = role(d, d.textPrimary, 22, 700);
    t.titleLarge = role(d, d.textPrimary, 20, 700);
    t.titleMedium = role(d, d.textPrimary, 16, 700);
    t.titleSmall = role(d, d.textPrimary, 14, 700);
    // The body roles alone set a line height; the headings above and the labels below use the
    // default of 0.
    t.bodyLarge = role(d, d.textSecondary, 16, 400, 1.5);
    t.bodyMedium = role(d, d.textSecondary, 14, 400, 1.45);
    t.bodySmall = role(d, d.textMuted, 12, 400, 1.4);
    t.labelLarge = role(d, d.textSecondary, 14, 700);
    t.labelMedium = role(d, d.textSecondary, 12, 600);
    t.labelSmall = role(d, d.textMuted, 11, 600);
    return t;
}

AppColorScheme TailwindTheme::colorScheme(const AppDesignTheme& d) {
    // The roles the design sets; Qt has no seeded tonal palette, so the "on" roles of the
    // accent and the error follow the contrast rule of the design theme.
    AppColorScheme s;
    s.dark = d.isDark;
    s.seed = d.primary;
    s.primary = d.primary;
    s.onPrimary = AppDesignTheme::foregroundFor(d.primary);
    // The accent's hover colour doubles as the secondary role, so its "on" colour is worked out
    // separately from that of the accent.
    s.secondary = d.primaryHover;
    s.onSecondary = AppDesignTheme::foregroundFor(d.primaryHover);
    s.surface = d.surface;
    s.onSurface = d.textPrimary;
    s.onSurfaceVariant = d.textSecondary;
    s.error = d.danger;
    s.onError = AppDesignTheme::foregroundFor(d.danger);
    s.outline = d.border;
    s.outlineVariant = d.borderStrong;
    return s;
}

// Starts from the kit's preset for the design's brightness and replaces only the primary palette.
// The brightness handed to copyWith has to match the preset, which is why both are chosen by the
// same flag.
tessera::TesseraSeverityTheme TailwindTheme::tesseraSeverityTheme(const AppDesignTheme& d) {
    const tessera::TesseraSeverityTheme preset =
        d.isDark ? tessera::TesseraSeverityTheme::dark() : tessera::TesseraSeverityTheme::light();
    tessera::SeverityPalette primary;
    primary.color = d.primary;
    primary.hoverColor = d.primaryHover;
    // The active colour continues from the hover colour, toward white on a dark design and toward
    // black on a light one, so a press stands out from a hover in both.
    primary.activeColor = d.isDark ? color_math::mix(d.primaryHover, kWhite, 0.14)
                                   : color_math::mix(d.primaryHover, kBlack, 0.10);
    primary.ringColor = d.primaryFocusRing();
    primary.contrastColor = d.onPrimary();
    primary.shadowColor = d.primaryShadow();
    primary.hasGradient = true;
    primary.gradientTop = d.primaryGradient.startColor;
    primary.gradientBottom = d.primaryGradient.endColor;
    return preset.copyWith(d.isDark ? tessera::TesseraSeverityTheme::Brightness::Dark
                                    : tessera::TesseraSeverityTheme::Brightness::Light,
                           primary);
}

// The order matters in one respect: the text theme has to be filled before the tooltip and data
// table, which read sizes and styles back from it.
AppToolkitTheme TailwindTheme::build(const AppDesignTheme& d) {
    AppToolkitTheme t;
    t.dark = d.isDark;
    t.colorScheme = colorScheme(d);
    t.fontFamily = QStringLiteral("sans-serif");
    t.fontFallback = AppFonts::fallbackFamilies();
    t.textTheme = textTheme(d);
    t.scaffoldBackground = d.canvas;
    t.canvas = d.canvas;
    t.card = d.isDark ? d.surface : d.surfaceElevated;
    t.divider = d.border;
    t.disabled = color_math::withAlpha(d.textMuted, 0.48);
    t.focus = d.primaryFocusedOverlay();
    t.hover = d.primaryHoveredOverlay();
    t.highlight = d.primaryHighlightOverlay();
    t.splash = d.primarySplashOverlay();
    t.shadow = d.shadow;
    t.pageTransitions = false;
    // These braces fill the members by position, here cursor, selection and handle. Reordering the
    // struct's colours would still compile but would swap their meaning.
    t.textSelection = {d.primary, color_math::withAlpha(d.primary, 0.2), d.primary};
    t.tooltip.background = d.textPrimary;
    t.tooltip.radius = 8;
    {
        AppTextStyleOptions small;
        // The tooltip inverts the page, with the surface colour written on the primary text
        // colour. It therefore borrows only the size of bodySmall, whose muted colour is meant for
        // normal backgrounds.
        small.color = d.surface;
        small.fontSize = t.textTheme.bodySmall.fontSize;
        small.fontWeight = 400;
        small.height = 1.4;
        t.tooltip.text = AppFonts::inter(small);
    }
    // By position: thickness 6, radius 16, then thumb and track. The transparent track leaves just
    // the thumb visible.
    t.scrollbar = {6, 16, d.primary, Qt::transparent};
    // By position: the indicator colour, the linear and circular tracks, the minimum height 6 and
    // the radius 16.
    t.progressIndicator = {d.primary, d.primarySoft, d.primarySoft, 6, 16};
    t.dataTable.background = d.surfaceElevated;
    t.dataTable.border = d.border;
    t.dataTable.radius = 16;
    t.dataTable.rowColor = d.surfaceElevated;
    t.dataTable.selectedRowColor = d.surfaceSelected;
    t.dataTable.headingRowColor = d.surfaceMuted;
    t.dataTable.rowText = t.textTheme.bodyMedium;
    {
        AppTextStyleOptions heading;
        heading.color = d.textSecondary;
        heading.fontSize = t.textTheme.labelLarge.fontSize;
        heading.fontWeight = 700;
        t.dataTable.headingText = AppFonts::inter(heading);
    }
    t.dataTable.dividerThickness = 1;
    t.navigationBarBackground = t.navigationRailBackground = t.drawerBackground =
        navigationBackground(d);
    // The design travels with the theme so that state-dependent looks can be resolved later from
    // the same colours.
    t.design = d;
    t.severity = tesseraSeverityTheme(d);
    return t;
}

QPalette TailwindTheme::palette(const AppDesignTheme& d) {
    QPalette p;
    p.setColor(QPalette::Window, d.canvas);
    p.setColor(QPalette::WindowText, d.textPrimary);
    p.setColor(QPalette::Base, d.surfaceElevated);
    p.setColor(QPalette::AlternateBase, d.surfaceMuted);
    p.setColor(QPalette::Text, d.textPrimary);
    p.setColor(QPalette::PlaceholderText, d.textMuted);
    p.setColor(QPalette::Button, d.surfaceElevated);
    p.setColor(QPalette::ButtonText, d.primary);
    p.setColor(QPalette::BrightText, d.onPrimary());
    // The highlight is a faint tint of the accent, so selected text can keep the primary text
    // colour.
    p.setColor(QPalette::Highlight, color_math::withAlpha(d.primary, 0.2));
    p.setColor(QPalette::HighlightedText, d.textPrimary);
    p.setColor(QPalette::ToolTipBase, d.textPrimary);
    p.setColor(QPalette::ToolTipText, d.surface);
    p.setColor(QPalette::Light, d.surfaceMuted);
    p.setColor(QPalette::Midlight, d.border);
    p.setColor(QPalette::Mid, d.borderStrong);
    p.setColor(QPalette::Dark, d.textMuted);
    p.setColor(QPalette::Shadow, d.shadow);
    p.setColor(QPalette::Link, d.primary);
    // The calls above name no colour group and so set all of them, the disabled one included.
    // These overrides have to come last, or they would be overwritten.
    const QColor disabledText = color_math::withAlpha(d.textMuted, 0.48);
    p.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
    return p;
}

QColor TailwindTheme::interactionOverlay(const AppDesignTheme& d, const AppWidgetStates& s) {
    // A pressed control is usually hovered too, so pressed is tested first: with both set the
    // opacity is 0.12, not 0.05.
    if (s.pressed) {
        return color_math::withAlpha(d.primary, 0.12);
    }
    if (s.hovered) {
        return color_math::withAlpha(d.primary, 0.05);
    }
    if (s.focused) {
        return color_math::withAlpha(d.primary, 0.09);
    }
    return Qt::transparent;
}

AppButtonLook TailwindTheme::filledButtonStyle(const AppDesignTheme& d, const AppWidgetStates& s,
                                               bool elevated) {
    AppButtonLook look;
    look.fontWeight = 700;
    // A press has no background of its own: without hover it keeps the primary colour, and the
    // overlay shows the press.
    look.background = s.disabled ? d.border : (s.hovered ? d.primaryHover : d.primary);
    look.foreground = kWhite;
    look.overlay = interactionOverlay(d, s);
    look.shadow = color_math::withAlpha(d.primary, 0.22);
    // Disabled beats pressed, and pressed beats hovered. A button hovered at 6 sinks to 1 while it
    // is held down, and a disabled one stays at 0 even under the pointer. The elevated flag
    // matters only at rest.
    if (s.disabled) {
        look.elevation = 0;
    } else if (s.pressed) {
        look.elevation = 1;
    } else if (s.hovered) {
        look.elevation = 6;
    } else {
        look.elevation = elevated ? 4 : 3;
    }
    look.paddingHorizontal = 22;
    look.paddingVertical = 12;
    look.minimumHeight = 48;
    look.radius = 12;
    return look;
}

AppButtonLook TailwindTheme::outlinedButtonStyle(const AppDesignTheme& d,
                                                 const AppWidgetStates& s) {
    AppButtonLook look;
    look.fontWeight = 700;
    look.background = d.surfaceElevated;
    look.foreground = d.primary;
    look.overlay = interactionOverlay(d, s);
    look.shadow = d.shadow;
    // Hover is tested before press here, unlike in filledButtonStyle: a button that is both stays
    // at 3, and 0 is for a press without hover, such as one from the keyboard.
    if (s.disabled) {
        look.elevation = 0;
    } else if (s.hovered) {
        look.elevation = 3;
    } else if (s.pressed) {
        look.elevation = 0;
    } else {
        look.elevation = 1;
    }
    look.paddingHorizontal = 22;
    look.paddingVertical = 12;
    look.minimumHeight = 48;
    look.side = s.hovered ? d.primary : d.primaryBorder;
    look.sideWidth = 1.3;
    look.radius = 12;
    return look;
}

// The overlay is the only part that varies with the state. Shadow, elevation and side are left at
// the look's defaults.
AppButtonLook TailwindTheme::textButtonStyle(const AppDesignTheme& d, const AppWidgetStates& s) {
    AppButtonLook look;
    look.fontWeight = 700;
    look.background = Qt::transparent;
    look.foreground = d.primary;
    look.overlay = interactionOverlay(d, s);
    look.paddingHorizontal = 14;
    look.paddingVertical = 10;
    look.minimumHeight = 40;
    look.radius = 12;
    return look;
}

AppButtonLook TailwindTheme::iconButtonStyle(const AppDesignTheme& d, const AppWidgetStates& s) {
    AppButtonLook look;
    // Hover changes both the background and the elevation, while disabled affects the foreground
    // alone. Font weight, padding and minimum height keep the look's defaults.
    look.background = s.hovered ? d.surfaceMuted : d.surfaceElevated;
    look.foreground = s.disabled ? color_math::withAlpha(d.textMuted, 0.45) : d.textSecondary;
    look.overlay = interactionOverlay(d, s);
    look.shadow = d.shadow;
    look.elevation = s.hovered ? 3 : 1;
    look.radius = 12;
    return look;
}

AppInputBorder TailwindTheme::inputBorder(const QColor& color, double width) {
    return AppInputBorder{color, width, 12};
}

AppInputBorder TailwindTheme::inputBorderFor(const AppDesignTheme& d, const AppWidgetStates& s,
                                             bool error) {
    // Error is handled completely before the other states, so a field with an error that is also
    // disabled gets the full danger colour at width 1, without the fading used below.
    if (error) {
        return s.focused ? inputBorder(d.danger, 1.6) : inputBorder(d.danger);
    }
    if (s.focused) {
        return inputBorder(d.primary, 1.6);
    }
    if (s.disabled) {
        return inputBorder(color_math::withAlpha(d.border, 0.55));
    }
    return inputBorder(d.border);
}

QColor TailwindTheme::navigationBackground(const AppDesignTheme& d) {
    return d.isDark ? d.surface : d.navigationBackground;
}

}  // namespace corvanta
