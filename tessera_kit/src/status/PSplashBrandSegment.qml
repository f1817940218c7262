import QtQuick
import Tessera

// One brand bar: an 18 px dot that stretches to a 36 px pill, holds and shrinks back once per
// 1500 ms period, while `running` is set.
Rectangle {
    id: root
    property bool running: false
    property real progress: 0

    height: 18
    radius: height / 2
    width: PSplashLogic.segmentWidth(root.progress)

    NumberAnimation on progress {
        from: 0
        to: 1
        duration: 1500
        loops: Animation.Infinite
        // A running animation keeps the window drawing, shown or not.
        running: root.running && root.visible
    }
}
