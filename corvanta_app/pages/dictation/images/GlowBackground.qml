import QtQuick
import Corvanta.DictationImages
import QtQuick.Window

// The glow under a placeholder: plain white on a light phone, else the painted glow in its own
// layer with the content on top.
Item {
    id: root

    property bool dark: false
    property bool phone: root.Window.width > 0 && root.Window.width < 600
    default property alias content: holder.data

    Rectangle {
        anchors.fill: parent
        visible: root.phone && !root.dark
        color: "white"
    }
    GlowPainter {
        objectName: "dictation-glow-painter"
        anchors.fill: parent
        visible: !(root.phone && !root.dark)
        dark: root.dark
        layer.enabled: true
    }
    Item {
        id: holder
        anchors.fill: parent
    }
}
