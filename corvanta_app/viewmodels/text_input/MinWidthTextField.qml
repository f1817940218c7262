import QtQuick

// The editor of an answer field: a bare text field at least `minWidth` wide, with the caret
// always shown, no predictions or auto-capitals, no context menu and no select-all on focus.
TextEdit {
    id: root

    property real minWidth: 0
    property color caretColour: "#3B82F6"
    // Every tap, the taps of a double or triple tap included.
    signal tapped()

    width: Math.max(minWidth, implicitWidth)
    verticalAlignment: TextEdit.AlignVCenter
    wrapMode: TextEdit.Wrap
    selectByMouse: true
    persistentSelection: false
    inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase | Qt.ImhNoTextHandles
                      | Qt.ImhSensitiveData
    cursorDelegate: Rectangle {
        width: 2
        color: root.caretColour
        visible: root.activeFocus
    }

    TapHandler {
        // Watches without taking the press from the text field.
        grabPermissions: PointerHandler.ApprovesTakeOverByAnything
        gesturePolicy: TapHandler.DragThreshold
        onTapped: root.tapped()
    }
}
