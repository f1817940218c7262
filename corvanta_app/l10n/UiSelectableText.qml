import QtQuick
import Corvanta.Shell

// A read-only, selectable text. It never translates: callers pass resolved texts.
TextEdit {
    id: root

    property string sourceText: ""

    text: root.sourceText
    textFormat: TextEdit.PlainText
    readOnly: true
    selectByMouse: true
    selectByKeyboard: true
    wrapMode: TextEdit.Wrap
    persistentSelection: false
}
