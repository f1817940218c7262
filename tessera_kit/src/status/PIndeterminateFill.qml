import QtQuick
import Tessera

// The endless sweep of a progress bar without a value: a box of 35 % of the track that slides
// from the left end to the right end in 1300 ms and starts again at the left.
Item {
    id: root
    property color color: TesseraThemeProvider.data.primaryColor
    property real sweep: 0

    NumberAnimation on sweep {
        from: 0
        to: 1
        duration: 1300
        loops: Animation.Infinite
        // A running animation keeps the window drawing, shown or not.
        running: root.visible
    }

    Rectangle {
        objectName: "p-indeterminate-box"
        x: PProgressLogic.sweepX(root.sweep, root.width)
        width: PProgressLogic.sweepWidth(root.width)
        height: root.height
        radius: Math.min(width, height) / 2
        color: root.color
    }
}
