import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell

// A label and a switch; a disabled row dims its label and its switch does not react.
RowLayout {
    id: root

    property string label
    property bool value
    property bool disabled: false
    signal toggled(bool value)

    Layout.fillWidth: true
    spacing: 12
    PText {
        text: root.label
        elide: Text.ElideRight
        maximumLineCount: 1
        opacity: root.disabled ? 0.5 : 1
        color: ThemeController.design.textPrimary
        Layout.fillWidth: true
    }
    PInputSwitch {
        objectName: root.objectName + "-control"
        value: root.value
        disabled: root.disabled
        onChanged: (v) => root.toggled(v)
    }
}
