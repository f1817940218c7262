import QtQuick
import Qt5Compat.GraphicalEffects

// Qt5Compat's DropShadow with the same properties, made only where shader effects draw: the
// software scene graph draws none, and there a DropShadow showed nothing but still rendered its
// source into a layer and loaded the shader compiler that builds its blur at run time.
Item {
    id: root

    property variant source: null
    property real radius: Math.floor(root.samples / 2)
    property int samples: 9
    property color color: "black"
    property real horizontalOffset: 0
    property real verticalOffset: 0
    property real spread: 0.0
    property bool cached: false
    property bool transparentBorder: true

    Loader {
        anchors.fill: parent
        // Unknown until the item is in a window: nothing is made before the scene graph is known.
        active: GraphicsInfo.api !== GraphicsInfo.Software && GraphicsInfo.api !== GraphicsInfo.Unknown
        sourceComponent: DropShadow {
            source: root.source
            radius: root.radius
            samples: root.samples
            color: root.color
            horizontalOffset: root.horizontalOffset
            verticalOffset: root.verticalOffset
            spread: root.spread
            cached: root.cached
            transparentBorder: root.transparentBorder
        }
    }
}
