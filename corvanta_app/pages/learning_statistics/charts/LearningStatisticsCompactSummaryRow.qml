import QtQuick
import Corvanta.Shell
import Corvanta.LearningStatistics

// The summary cells under a chart, sharing the width equally: an accent dot, the value and its
// label. A cell whose item has a day to select shows the click cursor.
// A plain row, not a RowLayout: the charts sit in ColumnLayouts, and Qt 6.4's nested layout can
// keep a removed cell and read it after its deletion while the outer one is laid out again.
Item {
    id: root

    property var items: []
    signal dayRequested(int index)

    readonly property bool dark: ThemeController.design.isDark
    readonly property color mutedColor: dark ? "#B5C0D5" : "#66738F"
    readonly property int textSize: width < 600 ? AppFontSizes.s11 : AppFontSizes.s13

    implicitHeight: cells.implicitHeight

    Row {
        id: cells
        width: root.width

        Repeater {
            model: root.items

            Item {
                id: cell
                required property var modelData
                objectName: modelData.key.length > 0 ? modelData.key : "learning-statistics-summary-item"
                width: root.width / Math.max(1, root.items.length)
                implicitHeight: content.implicitHeight

                Row {
                    id: content
                    anchors.centerIn: parent
                    spacing: 0
                    width: Math.min(implicitWidth, cell.width)
                    clip: true

                    Rectangle {
                        width: 10
                        height: 10
                        radius: 5
                        color: cell.modelData.color
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Item { width: 8; height: 1 }
                    UiText {
                        objectName: "learning-statistics-summary-value"
                        translate: false
                        sourceText: cell.modelData.value
                        color: root.dark ? "white" : "#101A42"
                        font.pixelSize: root.textSize
                        font.weight: Font.Bold
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Item { width: 4; height: 1 }
                    UiText {
                        sourceText: cell.modelData.label
                        color: root.mutedColor
                        font.pixelSize: root.textSize
                        font.weight: Font.Medium
                        elide: Text.ElideRight
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }

                MouseArea {
                    anchors.fill: parent
                    enabled: cell.modelData.targetIndex >= 0
                    cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: root.dayRequested(cell.modelData.targetIndex)
                }
            }
        }
    }
}
