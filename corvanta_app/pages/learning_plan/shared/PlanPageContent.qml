import QtQuick

// The plan screens' content column: the given list at the top centre, as wide as the space but
// at most 640 px.
Item {
    id: root
    default property alias content: column.data

    Item {
        id: column
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(root.width, 640)
    }
}
