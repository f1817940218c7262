/*
 * Supplies component styling: a fallback theme derived from the general theme data, and lookup of
 * a button's look by kind and state. A caller picks the button theme with button, then asks its
 * look for the current state flags.
 */
#include "tessera_component_theme.h"

#include "kit_qml_helpers.h"

namespace tessera {

// Each flag owns one bit, giving 0 to 15: disabled and focused together give 8 + 1 = 9. The
// entries of looks must be stored in this order.
int TesseraButtonTheme::stateIndex(bool disabled, bool hovered, bool pressed, bool focused) {
    return (disabled ? 8 : 0) | (hovered ? 4 : 0) | (pressed ? 2 : 0) | (focused ? 1 : 0);
}

TesseraButtonLook TesseraButtonTheme::look(bool disabled, bool hovered, bool pressed,
                                           bool focused) const {
    // An empty theme returns a default look before the table is indexed.
    if (isEmpty()) {
        return {};
    }
    return looks.at(stateIndex(disabled, hovered, pressed, focused));
}

// Leaves the button themes as default-constructed; only the other components get values here.
TesseraComponentTheme TesseraComponentTheme::fallback(const TesseraThemeData& data) {
    TesseraComponentTheme t;
    t.cursorColor = data.primaryColor;
    t.selectionColor = data.primaryColor;
    t.selectionHandleColor = data.primaryColor;
    t.tooltipBackground = data.surface800;
    t.tooltipRadius = 8;
    t.tooltipTextColor = data.surface0;
    t.tooltipTextSize = 12;
    t.scrollbarThickness = 4;
    t.scrollbarRadius = 2;
    t.scrollbarThumb = data.primaryColor;
    t.scrollbarTrack = Qt::transparent;
    t.progressColor = data.primaryColor;
    t.progressTrack = data.surface200;
    t.navigationBarBackground = data.surfaceCard;
    t.navigationRailBackground = Qt::transparent;
    t.dataTableBackground = Qt::transparent;
    t.dataTableBorder = data.surfaceBorder;
    t.dataTableRadius = 8;
    t.dataTableHeadingBackground = data.surface50;
    t.dataTableHeadingTextColor = data.textColor;
    t.dataTableHeadingWeight = 700;
    t.dataTableRowColor = Qt::transparent;
    t.dataTableSelectedRowColor = withAlpha(data.primaryColor, 0.1);
    t.dataTableRowTextSize = 14;
    t.dataTableHeadingTextSize = 14;
    return t;
}

const TesseraButtonTheme& TesseraComponentTheme::button(ButtonKind kind) const {
    // Static because a reference is returned, so the empty theme must outlive the call.
    static const TesseraButtonTheme none;
    switch (kind) {
    case ButtonKind::Filled:
        return filledButton;
    case ButtonKind::Raised:
        return raisedButton;
    case ButtonKind::Outlined:
        return outlinedButton;
    case ButtonKind::Text:
        return textButton;
    case ButtonKind::Icon:
        return iconButton;
    case ButtonKind::None:
        break;
    }
    return none;
}

}  // namespace tessera
