import QtQuick
import Tessera
import Corvanta.Shell

// The app's text view: its text passes through the interface texts unless `translate` is off,
// and it shows again on every catalogue or language change.
Text {
    id: root

    property string sourceText: ""
    property bool translate: true

    text: UiTexts.display(root.sourceText, root.translate)
    textFormat: Text.PlainText
    font.pixelSize: TesseraThemeProvider.textScaler.px(14)
}
