import QtQuick
import QtQuick.Controls

// The compact layout of a tab: one scrolling column, at most 1500 wide and centred.
Flickable {
    id: root

    default property alias content: column.data
    readonly property real columnWidth: Math.min(root.width, 1500)

    contentWidth: width
    contentHeight: column.implicitHeight + 24
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    Column {
        id: column
        x: (root.width - root.columnWidth) / 2
        y: 12
        width: root.columnWidth
        spacing: 12
    }
}
