import QtQuick

// The progress slider over the word positions: a 3-pixel track inset 6 pixels at each end and a
// thumb of radius 6. Dragging reports `moved`, letting go `released`; nothing plays on a drag.
Item {
    id: root
    objectName: "dictation-listening-progress-slider"

    property real value: 0
    property bool enabled: true
    property color activeColor: "#6366F1"
    property color inactiveColor: "#CBD5E1"
    signal moved(real value)
    signal released(real value)

    readonly property real trackLeft: 6
    readonly property real trackWidth: Math.max(0, width - 12)

    implicitHeight: 24
    opacity: root.enabled ? 1 : 0.5

    function valueAt(x) {
        return root.trackWidth <= 0 ? 0 : Math.max(0, Math.min(1, (x - root.trackLeft) / root.trackWidth))
    }

    Rectangle {
        x: root.trackLeft
        width: root.trackWidth
        height: 3
        radius: 1.5
        anchors.verticalCenter: parent.verticalCenter
        color: root.inactiveColor
        Rectangle {
            width: parent.width * root.value
            height: parent.height
            radius: parent.radius
            color: root.activeColor
        }
    }
    Rectangle {
        id: overlay
        width: 24
        height: 24
        radius: 12
        x: thumb.x + thumb.width / 2 - 12
        anchors.verticalCenter: parent.verticalCenter
        color: root.activeColor
        opacity: area.pressed ? 0.16 : 0
    }
    Rectangle {
        id: thumb
        objectName: "dictation-listening-progress-thumb"
        width: 12
        height: 12
        radius: 6
        x: root.trackLeft + root.trackWidth * root.value - 6
        anchors.verticalCenter: parent.verticalCenter
        color: root.activeColor
    }
    MouseArea {
        id: area
        anchors.fill: parent
        enabled: root.enabled
        preventStealing: true
        onPressed: (mouse) => root.moved(root.valueAt(mouse.x))
        onPositionChanged: (mouse) => { if (pressed) root.moved(root.valueAt(mouse.x)) }
        onReleased: (mouse) => root.released(root.valueAt(mouse.x))
    }
}
