import QtQuick
import Qt5Compat.GraphicalEffects
import Corvanta.Shell

// The translucent card of the compact layout.
Item {
    id: root

    default property alias content: inner.data
    property real paddingLeft: 15
    property real paddingRight: 15
    property real paddingTop: 10
    property real paddingBottom: 10
    property bool shadow: false
    property color backgroundColour: AppDesignTheme.isDark ? Qt.rgba(0x1E / 255, 0x29 / 255, 0x3B / 255, 0.6)
                                                           : Qt.rgba(1, 1, 1, 0.6)
    property color borderColour: AppDesignTheme.isDark ? Qt.rgba(1, 1, 1, 0.18) : Qt.rgba(1, 1, 1, 0.55)
    property real borderWidth: 1
    property real radius: 12

    implicitHeight: inner.childrenRect.height + paddingTop + paddingBottom
    implicitWidth: inner.childrenRect.width + paddingLeft + paddingRight

    RectangularGlow {
        visible: root.shadow
        anchors.fill: surface
        anchors.topMargin: 4
        anchors.bottomMargin: -4
        glowRadius: 8
        cornerRadius: root.radius + glowRadius
        color: AppDesignTheme.isDark ? Qt.rgba(0, 0, 0, 0.18) : Qt.rgba(0, 0, 0, 0.03)
    }
    Rectangle {
        id: surface
        anchors.fill: parent
        radius: root.radius
        color: root.backgroundColour
        border.width: root.borderWidth
        border.color: root.borderColour
        clip: true
    }
    Item {
        id: inner
        anchors.fill: parent
        anchors.leftMargin: root.paddingLeft
        anchors.rightMargin: root.paddingRight
        anchors.topMargin: root.paddingTop
        anchors.bottomMargin: root.paddingBottom
    }
}
