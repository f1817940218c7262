import QtQuick
import Tessera

// Every kit text: plain text (data and server texts never render as markup) in the kit's colours.
// Set `text` for a text drawn as it is, or `sourceText` with `translate` to pass it through the
// interface texts.
Text {
    id: root
    property string sourceText: ""
    property bool translate: false

    // Reading the revision makes the binding run again when the resolver changes.
    text: TesseraLocalization.revision >= 0
          ? TesseraLocalization.resolve(root.sourceText, root.translate) : ""
    textFormat: Text.PlainText
    color: TesseraThemeProvider.data.textColor
    font.pixelSize: TesseraThemeProvider.textScaler.px(14)
}
