import QtQuick

// A gradient from the top-left to the bottom-right corner, drawn by a turned horizontal gradient
// so that it needs no shader (the software scene graph draws it too).
Item {
    id: root
    property color from: "transparent"
    property color to: "transparent"
    readonly property real diagonal: Math.sqrt(root.width * root.width + root.height * root.height)
    clip: true

    Rectangle {
        anchors.centerIn: parent
        width: root.diagonal
        height: root.diagonal
        rotation: 45
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: root.from }
            GradientStop { position: 1; color: root.to }
        }
    }
}
