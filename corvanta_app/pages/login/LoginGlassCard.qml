import QtQuick
import QtQuick.Shapes
import Qt5Compat.GraphicalEffects as Effects
import Corvanta.Login
import Tessera

// The frosted card of the login screen: two soft shadows, the blurred backdrop clipped to the
// corners, a diagonal white fill and a light border. Shadows and backdrop blur need a GPU scene
// graph; on the software one the card keeps its fill and border.
Item {
    id: root

    default property alias content: holder.data
    property real padLeft: 22
    property real padTop: 22
    property real padRight: 22
    property real padBottom: 20
    // The item behind the card, blurred inside it.
    property Item backdrop: null

    readonly property real radius: 24
    readonly property bool softwareScene: GraphicsInfo.api === GraphicsInfo.Software

    implicitWidth: holder.childrenRect.width + root.padLeft + root.padRight
    implicitHeight: holder.childrenRect.height + root.padTop + root.padBottom

    Rectangle {
        id: shape
        anchors.fill: parent
        radius: root.radius
        color: "black"
        visible: false
    }

    PDropShadow {
        objectName: "login-glass-card-shadow"
        visible: !root.softwareScene
        anchors.fill: parent
        source: shape
        verticalOffset: 16
        radius: 36
        samples: 64
        color: LoginPalette.glassShadowFar
    }
    PDropShadow {
        visible: !root.softwareScene
        anchors.fill: parent
        source: shape
        verticalOffset: 4
        radius: 10
        samples: 21
        color: LoginPalette.glassShadowNear
    }

    Item {
        objectName: "login-glass-card-frost"
        anchors.fill: parent
        readonly property bool active: !root.softwareScene && root.backdrop !== null
        visible: active
        layer.enabled: active
        layer.effect: Effects.OpacityMask { maskSource: shape }
        ShaderEffectSource {
            id: behind
            anchors.fill: parent
            visible: false
            sourceItem: parent.active ? root.backdrop : null
            sourceRect: parent.active ? root.mapToItem(root.backdrop, 0, 0, root.width, root.height)
                                      : Qt.rect(0, 0, 0, 0)
            live: true
        }
        PGaussianBlur {
            anchors.fill: parent
            source: behind
            deviation: 2
            radius: 6
            samples: 13
        }
    }

    // The fill and the border on one rounded path.
    Shape {
        id: surface
        objectName: "login-glass-card-surface"
        anchors.fill: parent
        layer.enabled: !root.softwareScene
        layer.samples: 4
        readonly property real r: Math.min(root.radius, width / 2, height / 2)
        readonly property real e: 0.5

        ShapePath {
            strokeColor: LoginPalette.glassBorder
            strokeWidth: 1
            fillGradient: LinearGradient {
                x1: 0
                y1: 0
                x2: surface.width
                y2: surface.height
                GradientStop { position: 0; color: LoginPalette.glassFillStart }
                GradientStop { position: 1; color: LoginPalette.glassFillEnd }
            }
            startX: surface.r
            startY: surface.e
            PathLine { x: surface.width - surface.r; y: surface.e }
            PathArc {
                x: surface.width - surface.e; y: surface.r
                radiusX: surface.r - surface.e; radiusY: surface.r - surface.e
            }
            PathLine { x: surface.width - surface.e; y: surface.height - surface.r }
            PathArc {
                x: surface.width - surface.r; y: surface.height - surface.e
                radiusX: surface.r - surface.e; radiusY: surface.r - surface.e
            }
            PathLine { x: surface.r; y: surface.height - surface.e }
            PathArc {
                x: surface.e; y: surface.height - surface.r
                radiusX: surface.r - surface.e; radiusY: surface.r - surface.e
            }
            PathLine { x: surface.e; y: surface.r }
            PathArc {
                x: surface.r; y: surface.e
                radiusX: surface.r - surface.e; radiusY: surface.r - surface.e
            }
        }
    }

    Item {
        id: holder
        x: root.padLeft
        y: root.padTop
        width: Math.max(0, root.width - root.padLeft - root.padRight)
        height: Math.max(0, root.height - root.padTop - root.padBottom)
    }
}
