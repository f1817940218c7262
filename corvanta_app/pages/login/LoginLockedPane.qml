import QtQuick

// A pane that another login may lock: while locked it is dimmed to 0.52, ignores input and
// reports a press with its message, shown with the not-allowed cursor.
Item {
    id: root

    default property alias content: holder.data
    property bool locked: false
    // The localised message of a press on the locked pane.
    property string message: ""

    signal lockedPressed(string message)

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        anchors.fill: parent
        opacity: root.locked ? 0.52 : 1.0
        Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
    }

    MouseArea {
        objectName: "login-locked-pane-cover"
        anchors.fill: parent
        visible: root.locked
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        cursorShape: Qt.ForbiddenCursor
        onPressed: mouse => {
            mouse.accepted = true
            root.lockedPressed(root.message)
        }
        onWheel: wheel => wheel.accepted = false
    }
}
