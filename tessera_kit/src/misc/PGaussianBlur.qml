import QtQuick
import Qt5Compat.GraphicalEffects

// Qt5Compat's GaussianBlur with the same properties, made only where shader effects draw, as
// PDropShadow: under the software scene graph a blur shows nothing, yet loaded the shader
// compiler that builds its passes at run time.
Item {
    id: root

    property variant source: null
    property real radius: Math.floor(root.samples / 2)
    property int samples: 9
    property real deviation: (root.radius + 1.0) / 3.3333
    property bool transparentBorder: false
    property bool cached: false

    Loader {
        anchors.fill: parent
        // Unknown until the item is in a window: nothing is made before the scene graph is known.
        active: GraphicsInfo.api !== GraphicsInfo.Software && GraphicsInfo.api !== GraphicsInfo.Unknown
        sourceComponent: GaussianBlur {
            source: root.source
            radius: root.radius
            samples: root.samples
            deviation: root.deviation
            transparentBorder: root.transparentBorder
            cached: root.cached
        }
    }
}
