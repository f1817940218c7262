import QtQuick
import Tessera

// One row of AppPopupMenuContent's options form.
PButton {
    id: root
    required property var optionValue
    required property bool optionSelected
    required property real itemHeight
    readonly property bool fill: AppPopupMenuLayoutScope.fillWidth

    severity: root.optionSelected ? PSeverity.Primary : PSeverity.Secondary
    soft: root.optionSelected
    text: !root.optionSelected
    size: PSize.Normal
    contentAlignment: Qt.AlignLeft | Qt.AlignVCenter
    hoverEffect: true
    expand: root.fill
    style: PButtonStyle {
        elevation: 0.0
        shadowColor: "transparent"
        minimumSize: Qt.size(0, root.itemHeight)
        padding: ({horizontal: 8})
    }
    onPressed: AppPopupMenuLayoutScope.choose(root.optionValue)
}
