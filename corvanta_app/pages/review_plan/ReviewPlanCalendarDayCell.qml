import QtQuick
import Tessera
import Corvanta.Shell

// One day of the month grid: a circle coloured by the day's review status, 140 ms colour changes.
Item {
    id: root

    property int day: 0
    // 0 none, 1 completed, 2 missed, 3 pending.
    property int status: 0
    property bool selected: false
    signal tapped()

    readonly property real diameter: 0.8 * Math.min(width, height)
    readonly property color statusColor: root.status === 1 ? "#18B5A4"
                                         : root.status === 3 ? "#F0A43A"
                                         : root.status === 2 ? AppDesignTheme.danger : AppDesignTheme.textMuted

    Rectangle {
        id: circle
        anchors.centerIn: parent
        width: root.diameter
        height: root.diameter
        radius: root.diameter / 2
        color: root.selected ? AppDesignTheme.primary
               : root.status !== 0 ? Qt.rgba(root.statusColor.r, root.statusColor.g, root.statusColor.b, 0.16)
               : "transparent"
        Behavior on color { ColorAnimation { duration: 140 } }

        Text {
            anchors.centerIn: parent
            textFormat: Text.PlainText
            text: root.day
            font.bold: true
            font.pixelSize: root.diameter >= 26 ? AppFontSizes.s13 : 11
            color: root.selected ? "white" : root.status !== 0 ? root.statusColor : AppDesignTheme.textPrimary
            Behavior on color { ColorAnimation { duration: 140 } }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: root.tapped()
        }
    }
}
