import QtQuick
import Tessera

// The row of an AppPopupMenuItem: a medium text-look button; choosing it closes the popup.
PButton {
    id: root
    required property AppPopupMenuItem entry
    readonly property bool fill: AppPopupMenuLayoutScope.fillWidth

    objectName: entry.objectName
    label: entry.label
    icon: entry.icon !== "" ? entry.icon : undefined
    iconCodePoint: entry.iconCodePoint
    iconPos: PIconPos.Left
    severity: entry.effectiveSeverity
    text: !entry.selected
    soft: entry.selected
    raised: false
    rounded: false
    outlined: false
    size: PSize.Medium
    contentAlignment: Qt.AlignLeft | Qt.AlignVCenter
    hoverEffect: true
    disabled: !entry.enabled
    expand: root.fill
    style: PButtonStyle {
        elevation: 0.0
        shadowColor: "transparent"
        minimumSize: Qt.size(0, root.entry.minimumHeight)
        padding: root.entry.padding >= 0 ? root.entry.padding : undefined
    }
    onPressed: AppPopupMenuLayoutScope.choose(root.entry.value)
}
