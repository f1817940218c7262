import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell

// One line: the label, "- " and the detail, a number field, the unit and a switch. Tapping
// the row outside the field toggles the switch.
Item {
    id: root

    property string label
    property string detail
    property string unit
    property bool enabledValue
    property int number: 1
    signal toggled(bool value)
    signal numberEdited(int value)

    Layout.fillWidth: true
    implicitHeight: row.implicitHeight
    TapHandler { onTapped: root.toggled(!root.enabledValue) }
    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 8
        PText {
            text: root.label + " - " + root.detail
            elide: Text.ElideRight
            color: ThemeController.design.textPrimary
            Layout.fillWidth: true
        }
        SettingsNumberField {
            objectName: root.objectName + "-number"
            value: root.number
            onNumberChanged: (v) => root.numberEdited(v)
        }
        PText { text: root.unit; color: ThemeController.design.textMuted }
        PInputSwitch {
            value: root.enabledValue
            onChanged: (v) => root.toggled(v)
        }
    }
}
