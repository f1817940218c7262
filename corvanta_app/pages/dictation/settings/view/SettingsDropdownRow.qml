import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell

// The label, then the replacement control or the kit's dropdown (40 high, 112..180 wide, wider
// only for a label that would not fit).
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
        id: dropdown
        visible: root.replacement === null
        objectName: root.objectName + "-dropdown"
        value: root.value
        options: root.options
        optionLabel: root.optionLabel
        Layout.preferredHeight: 40
        Layout.minimumWidth: 112
        // 180 at most, unless the chosen label needs more: then up to its own width while the
        // row keeps half its width for the label beside it.
        Layout.maximumWidth: Math.max(180, Math.min(dropdown.implicitWidth, root.width / 2))
        Layout.preferredWidth: Math.max(160, dropdown.implicitWidth)
        onChanged: (v) => root.chosen(v)
    }
}
