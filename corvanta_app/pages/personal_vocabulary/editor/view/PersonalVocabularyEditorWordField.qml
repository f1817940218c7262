import QtQuick
import Tessera
import Corvanta.Shell

// A borderless one-line row field over the row's own text controller: a keystroke writes the
// row's field in place (the controller marks the change), nothing is redrawn. Enter, or a tap
// elsewhere, ends the editing; a tap anywhere in the cell starts it.
Item {
    id: root

    property PTextController controller: null
    property string hint: ""
    property bool enabled: true
    property int fontSize: AppFontSizes.s16
    property color textColor: AppDesignTheme.textPrimary
    property real hintOpacity: 0.72
    property alias fieldName: field.objectName
    readonly property alias field: field

    implicitHeight: 36

    function focusField() { field.forceActiveFocus() }

    MouseArea {
        anchors.fill: parent
        enabled: root.enabled
        cursorShape: Qt.IBeamCursor
        onPressed: mouse => {
            field.forceActiveFocus()
            mouse.accepted = false
        }
    }
    PTextInputField {
        id: field
        anchors.fill: parent
        leftPadding: 2
        rightPadding: 2
        controller: root.controller
        enabled: root.enabled
        color: root.textColor
        font.pixelSize: root.fontSize
        inputMethodHints: Qt.ImhNoPredictiveText
        onAccepted: field.focus = false
    }
    Text {
        anchors.fill: parent
        leftPadding: 2
        verticalAlignment: Text.AlignVCenter
        visible: field.text.length === 0 && !field.inputMethodComposing
        text: root.hint
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: AppFontSizes.s15
        color: AppDesignTheme.textSecondary
        opacity: root.hintOpacity
    }
}
