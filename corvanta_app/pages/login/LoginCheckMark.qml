import QtQuick
import Tessera
import Corvanta.Login

// The round check mark of the agreement row and the auto-login toggle: filled blue with a white
// tick when checked, a light ring otherwise. Passive: the row or button around it takes taps.
Item {
    id: root

    property bool checked: false
    property real boxSize: 24

    implicitWidth: root.boxSize
    implicitHeight: root.boxSize

    Rectangle {
        objectName: "login-check-mark-circle"
        anchors.centerIn: parent
        width: 18
        height: 18
        radius: 9
        color: root.checked ? "#FF2D73F3" : LoginPalette.checkFill
        border.width: root.checked ? 0 : 1.5
        border.color: LoginPalette.checkBorder
        Behavior on color { ColorAnimation { duration: 150 } }

        PIcon {
            anchors.centerIn: parent
            visible: root.checked
            glyph: "check"
            size: 14
            color: "white"
        }
    }
}
