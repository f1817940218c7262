import QtQuick
import QtQuick.Shapes

// A rectangle filled with a linear gradient between two corners, through an optional middle
// colour. Shapes draw it on every scene graph, the software one included.
Shape {
    id: root

    // The corners the gradient runs between, in fractions of the size.
    property point from: Qt.point(0, 0)
    property point to: Qt.point(1, 1)
    property color startColor: "white"
    property color middleColor: "transparent"
    property bool hasMiddle: false
    property color endColor: "white"

    ShapePath {
        strokeWidth: -1
        strokeColor: "transparent"
        fillGradient: LinearGradient {
            x1: root.from.x * root.width
            y1: root.from.y * root.height
            x2: root.to.x * root.width
            y2: root.to.y * root.height
            GradientStop { position: 0; color: root.startColor }
            // Without a middle colour this stop sits on the first one.
            GradientStop {
                position: root.hasMiddle ? 0.5 : 0
                color: root.hasMiddle ? root.middleColor : root.startColor
            }
            GradientStop { position: 1; color: root.endColor }
        }
        startX: 0
        startY: 0
        PathLine { x: root.width; y: 0 }
        PathLine { x: root.width; y: root.height }
        PathLine { x: 0; y: root.height }
        PathLine { x: 0; y: 0 }
    }
}
