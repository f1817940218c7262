/*
 * Translates the app's themes into the kit's own types in two independent steps.
 * tesseraThemeForDesign lays a design's colours over a kit base theme, while
 * tesseraComponentThemeFor copies component looks out of a finished toolkit theme. Button looks
 * depend on the interaction state, so buttonTheme works them out in advance as a table, calling a
 * TailwindTheme style function once per combination.
 */
#include "app_tessera_theme.h"

namespace corvanta {

tessera::TesseraThemeData tesseraThemeForDesign(const tessera::TesseraThemeData& base,
                                                const AppDesignTheme& design) {
    // Dark designs use the plain surface for raised areas, the same choice TailwindTheme::build
    // makes for its card colour.
    const QColor elevated = design.isDark ? design.surface : design.surfaceElevated;
    tessera::TesseraThemeData::Changes c;
    c.primaryColor = design.primary;
    c.primaryColorText = AppDesignTheme::foregroundFor(design.primary);
    c.focusRingColor = design.primaryBorder;
    // Several steps of the kit's surface scale share one design colour, so editing one of these
    // assignments moves a whole group of steps.
    c.surfaceA = c.surfaceE = c.surfaceF = c.surface0 = elevated;
    c.surfaceB = c.surfaceC = c.surface50 = c.surface100 = design.surfaceMuted;
    c.surfaceD = c.surface300 = design.borderStrong;
    c.surface200 = design.border;
    c.surface400 = c.surface500 = design.textMuted;
    c.surface600 = c.surface700 = design.textSecondary;
    c.surface800 = c.surface900 = design.textPrimary;
    c.surfaceGround = design.canvas;
    c.surfaceSection = c.surfaceCard = c.surfaceOverlay = elevated;
    c.surfaceBorder = design.isDark ? design.borderStrong : design.border;
    c.surfaceHover = design.surfaceMuted;
    return base.copyWith(c);
}

namespace {

// Every combination of the four states, in the kit's state order.
template <typename Style>
tessera::TesseraButtonTheme buttonTheme(const AppDesignTheme& design, Style style) {
    tessera::TesseraButtonTheme theme;
    // The table needs its full size first, because the loop writes by index.
    theme.looks.resize(tessera::TesseraButtonTheme::kStateCount);
    for (int i = 0; i < tessera::TesseraButtonTheme::kStateCount; ++i) {
        // The bits of i spell out one combination: i = 6 is 4 + 2, so hovered and pressed. The
        // selected flag stays false.
        AppWidgetStates states;
        states.disabled = i & 8;
        states.hovered = i & 4;
        states.pressed = i & 2;
        states.focused = i & 1;
        // stateIndex picks the slot, so the bit layout of the loop need not match the kit's
        // numbering.
        theme.looks[tessera::TesseraButtonTheme::stateIndex(states.disabled, states.hovered,
                                                            states.pressed, states.focused)] =
            style(design, states);
    }
    return theme;
}

}  // namespace

// The buttons are styled from t.design and the rest from fields derived earlier, so t.design must
// be the design that t was built from; otherwise one theme would mix two designs.
tessera::TesseraComponentTheme tesseraComponentThemeFor(const AppToolkitTheme& t) {
    const AppDesignTheme& d = t.design;
    tessera::TesseraComponentTheme k;
    k.cursorColor = t.textSelection.cursor;
    k.selectionColor = t.textSelection.selection;
    k.selectionHandleColor = t.textSelection.handle;
    k.tooltipBackground = t.tooltip.background;
    k.tooltipRadius = t.tooltip.radius;
    k.tooltipTextColor = t.tooltip.text.color;
    k.tooltipTextSize = t.tooltip.text.fontSize;
    k.scrollbarThickness = t.scrollbar.thickness;
    k.scrollbarRadius = t.scrollbar.radius;
    k.scrollbarThumb = t.scrollbar.thumb;
    k.scrollbarTrack = t.scrollbar.track;
    k.progressColor = t.progressIndicator.color;
    k.progressTrack = t.progressIndicator.circularTrack;
    k.navigationBarBackground = t.navigationBarBackground;
    k.navigationRailBackground = t.navigationRailBackground;
    k.dataTableBackground = t.dataTable.background;
    k.dataTableBorder = t.dataTable.border;
    k.dataTableRadius = t.dataTable.radius;
    k.dataTableHeadingBackground = t.dataTable.headingRowColor;
    k.dataTableHeadingTextColor = t.dataTable.headingText.color;
    k.dataTableHeadingWeight = t.dataTable.headingText.font.weight();
    k.dataTableRowColor = t.dataTable.rowColor;
    k.dataTableSelectedRowColor = t.dataTable.selectedRowColor;
    k.dataTableRowTextSize = t.dataTable.rowText.fontSize;
    k.dataTableHeadingTextSize = t.dataTable.headingText.fontSize;
    // Filled and raised buttons share one style function and differ in its elevated flag, which
    // lifts the resting elevation from 3 to 4. The lambdas supply that third argument, since a
    // function pointer does not carry default arguments.
    k.filledButton = buttonTheme(d, [](const AppDesignTheme& x, const AppWidgetStates& s) {
        return TailwindTheme::filledButtonStyle(x, s, false);
    });
    k.raisedButton = buttonTheme(d, [](const AppDesignTheme& x, const AppWidgetStates& s) {
        return TailwindTheme::filledButtonStyle(x, s, true);
    });
    k.outlinedButton = buttonTheme(d, &TailwindTheme::outlinedButtonStyle);
    k.textButton = buttonTheme(d, &TailwindTheme::textButtonStyle);
    k.iconButton = buttonTheme(d, &TailwindTheme::iconButtonStyle);
    return k;
}

}  // namespace corvanta
