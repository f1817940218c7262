import QtQuick
import Tessera

// A small icon anchor for a menu. It has no tap handling of its own: the menu's anchor opens it.
Item {
    id: root
    property string icon: ""
    property int iconCodePoint: 0
    property color iconColor: "#5B5CF6"
    property color hoverColor: "#5B5CF6"
    property real iconSize: 16
    readonly property bool hovered: hover.hovered

    implicitWidth: 36
    implicitHeight: 36

    Rectangle {
        anchors.centerIn: parent
        width: root.width
        height: root.height
        radius: 12
        color: root.hovered ? Qt.rgba(root.hoverColor.r, root.hoverColor.g, root.hoverColor.b, 0.1)
                            : "transparent"
        Behavior on color { ColorAnimation { duration: 120 } }
    }
    PIcon {
        anchors.centerIn: parent
        glyph: root.icon
        codePoint: root.iconCodePoint
        size: root.iconSize
        color: root.iconColor
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
}
