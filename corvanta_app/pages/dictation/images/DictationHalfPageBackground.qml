import QtQuick

// Fills its parent and shows the content at full width and half the height, at the top or the
// bottom.
Item {
    id: root

    property bool alignBottom: false
    default property alias content: holder.data

    anchors.fill: parent
    Item {
        id: holder
        width: root.width
        height: root.height / 2
        y: root.alignBottom ? root.height - height : 0
    }
}
