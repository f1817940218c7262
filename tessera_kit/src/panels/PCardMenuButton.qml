import QtQuick
import Tessera

// The cards' "more" button: a 35 x 35 icon-only text-look button without padding, in the
// secondary text colour on no fill.
PButton {
    size: PSize.Small
    rounded: true
    iconOnly: true
    text: true
    padding: 0
    foregroundColor: TesseraThemeProvider.data.textSecondaryColor
    width: 35
    height: 35
}
