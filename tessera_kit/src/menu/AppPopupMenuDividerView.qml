import QtQuick
import Tessera

// A 1 px line centred in its row. Zero wide outside a filling scope, so that it adds no width
// while the popup measures its natural width.
Item {
    id: root
    required property AppPopupMenuDivider entry
    readonly property bool fill: AppPopupMenuLayoutScope.fillWidth

    objectName: entry.objectName
    implicitWidth: 0
    implicitHeight: entry.height

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: root.fill ? root.width : 0
        height: 1
        color: root.entry.hasColor
               ? root.entry.color : TesseraThemeProvider.data.surfaceBorder
    }
}
