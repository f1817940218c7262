import QtQuick
import Tessera

// The toast stack: the first items of a controller as cards in the top-right corner. Place it
// over the window's content (it takes no input outside its cards).
PToastStack {
    id: root

    property int position: PToastPosition.TopRight
    property int animationDuration: 300
    property real leftPadding: 16
    property real topPadding: 16
    property real rightPadding: 16
    property real bottomPadding: 24

    Column {
        id: column
        objectName: "app-toast-stack"
        width: Math.min(420, Math.max(0, root.width - root.leftPadding - root.rightPadding))
        x: root.width - root.rightPadding - width
        y: root.topPadding

        Repeater {
            model: root.entries
            delegate: ToastAnimatedEntry {
                width: column.width
                animationDuration: root.animationDuration
                onRemoved: root.removeRenderedItem(entryKey)
                onCloseRequested: root.close(toastId)
                onExpandRequested: root.keepVisible(toastId)
                onDismissRequested: root.dismiss(toastId)
            }
        }
    }
}
