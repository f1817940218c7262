import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell

// The label, then the replacement control or the kit's dropdown (40 high, 112..180 wide).
RowLayout {
    id: root

    property string label
    property var value
    property var options: []
    property var optionLabel: function(option) { return String(option) }
    property Component replacement: null
    signal chosen(var value)

    Layout.fillWidth: true
    spacing: 12
    PText {
        text: root.label
        elide: Text.ElideRight
        color: ThemeController.design.textPrimary
        Layout.fillWidth: true
    }
    Loader {
        active: root.replacement !== null
        visible: active
        sourceComponent: root.replacement
    }
    PDropdown {
        visible: root.replacement === null
        objectName: root.objectName + "-dropdown"
        value: root.value
        options: root.options
        optionLabel: root.optionLabel
        Layout.preferredHeight: 40
        Layout.minimumWidth: 112
        Layout.maximumWidth: 180
        Layout.preferredWidth: 160
        onChanged: (v) => root.chosen(v)
    }
}
