import QtQuick
import Tessera
import Corvanta.Shell

// A read-only, selectable text. It never translates: callers pass resolved texts.
TextEdit {
    id: root

    property string sourceText: ""

    text: root.sourceText
    textFormat: TextEdit.PlainText
    font.pixelSize: TesseraThemeProvider.textScaler.px(14)
    readOnly: true
    selectByMouse: true
    selectionColor: TesseraThemeProvider.components.selectionColor
    selectByKeyboard: true
    wrapMode: TextEdit.Wrap
    persistentSelection: false
}
