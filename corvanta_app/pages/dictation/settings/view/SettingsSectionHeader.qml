import QtQuick
import Tessera
import Corvanta.Shell

// The small grey title above a card.
PText {
    property string title
    text: title
    color: ThemeController.design.textMuted
    font.pixelSize: TesseraThemeProvider.textScaler.px(11)
}
