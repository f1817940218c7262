import QtQuick
import Tessera

// A TextInput bound to a PTextController: shows its text, writes the learner's edits back and
// follows its caret and composition requests.
TextInput {
    id: field
    property PTextController controller: null
    signal edited(string text)

    text: field.controller ? field.controller.text : ""
    clip: true
    selectByMouse: true
    verticalAlignment: TextInput.AlignVCenter
    color: TesseraThemeProvider.data.textColor
    selectionColor: TesseraThemeProvider.components.selectionColor
    font.pixelSize: TesseraThemeProvider.textScaler.px(14)

    onTextEdited: {
        if (field.controller)
            field.controller.edit(field.text, field.cursorPosition)
        field.edited(field.text)
    }
    onCursorPositionChanged: if (field.controller && field.controller.text === field.text)
                                 field.controller.cursorPosition = field.cursorPosition
    onInputMethodComposingChanged: if (field.controller)
                                       field.controller.composing = field.inputMethodComposing

    Connections {
        target: field.controller
        function onCursorPositionChanged() {
            if (field.text === field.controller.text
                    && field.cursorPosition !== field.controller.cursorPosition)
                field.cursorPosition = field.controller.cursorPosition
        }
        function onCompositionEndRequested() { Qt.inputMethod.commit() }
    }
}
