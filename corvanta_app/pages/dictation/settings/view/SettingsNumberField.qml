import QtQuick
import Corvanta.Shell
import Corvanta.DictationSettings

// A 60 × 32 whole-number field (digits only) that reports every value that parses, clamped to
// 1..100 when `clamped`.
Rectangle {
    id: root

    property int value: 1
    property bool clamped: true
    signal numberChanged(int value)

    implicitWidth: 60
    implicitHeight: 32
    radius: 6
    border.color: ThemeController.design.border
    color: "transparent"

    TextInput {
        id: input
        anchors.fill: parent
        anchors.margins: 4
        horizontalAlignment: TextInput.AlignHCenter
        verticalAlignment: TextInput.AlignVCenter
        text: String(root.value)
        color: ThemeController.design.textPrimary
        validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
        onTextEdited: {
            const n = parseInt(text, 10)
            if (isNaN(n)) return
            root.numberChanged(root.clamped ? DictationSettingsPanelRules.clampCount(n) : n)
        }
        onEditingFinished: text = String(root.value)
    }
}
