import QtQuick
import QtQuick.Controls.Basic
import Tessera

// The kit's scroll bar: thickness, radius, thumb and track of the installed toolkit theme's
// scrollbar; the thumb shows while the view scrolls.
ScrollBar {
    id: root
    readonly property var look: TesseraThemeProvider.components
    property color thumbColor: root.look.scrollbarThumb

    padding: 0
    background: Rectangle {
        color: root.look.scrollbarTrack
    }
    contentItem: Rectangle {
        implicitWidth: root.look.scrollbarThickness
        implicitHeight: root.look.scrollbarThickness
        radius: Math.min(root.look.scrollbarRadius, Math.min(width, height) / 2)
        color: root.thumbColor
        opacity: root.active ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }
}
