import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.DictationSettings

// A labelled number stepper of 1..100: minus, the field, the unit, plus.
RowLayout {
    id: root

    property string label
    property string unit
    property int value: 1
    signal numberChanged(int value)

    Layout.fillWidth: true
    spacing: 8
    PText { text: root.label; color: ThemeController.design.textPrimary; Layout.fillWidth: true }
    PButton {
        objectName: root.objectName + "-minus"
        icon: "remove"
        iconOnly: true
        text: true
        severity: PSeverity.Secondary
        disabled: root.value <= 1
        onPressed: root.numberChanged(DictationSettingsPanelRules.clampCount(root.value - 1))
    }
    SettingsNumberField {
        value: root.value
        onNumberChanged: (v) => root.numberChanged(v)
    }
    PText { text: root.unit; color: ThemeController.design.textMuted }
    PButton {
        objectName: root.objectName + "-plus"
        icon: "add"
        iconOnly: true
        text: true
        severity: PSeverity.Secondary
        disabled: root.value >= 100
        onPressed: root.numberChanged(DictationSettingsPanelRules.clampCount(root.value + 1))
    }
}
