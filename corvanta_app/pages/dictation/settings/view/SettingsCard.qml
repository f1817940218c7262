import QtQuick
import QtQuick.Layouts
import Corvanta.Shell

// A rounded card holding its rows in a column: white with a thin border in the light theme,
// the theme's card colour in the dark one.
Rectangle {
    id: root

    property real padding: 16
    default property alias rows: column.data

    readonly property var design: ThemeController.design
    implicitHeight: column.implicitHeight + 2 * root.padding
    radius: 16
    color: root.design.surface
    border.color: root.design.border
    border.width: 1

    ColumnLayout {
        id: column
        x: root.padding
        y: root.padding
        width: root.width - 2 * root.padding
        spacing: 12
    }
}
