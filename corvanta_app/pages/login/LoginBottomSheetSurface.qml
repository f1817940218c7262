import QtQuick
import Corvanta.Login

// The surface of the login's bottom sheets: top corners of radius 16 and the sheet's
// padding around its content.
Item {
    id: root

    default property alias content: holder.data

    implicitHeight: holder.childrenRect.height + 14 + 20

    Rectangle {
        anchors.fill: parent
        color: LoginPalette.surface
        radius: 16
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 16
            color: LoginPalette.surface
        }
    }
    Item {
        id: holder
        x: 16
        y: 14
        width: Math.max(0, root.width - 32)
        height: Math.max(0, root.height - 14 - 20)
    }
}
