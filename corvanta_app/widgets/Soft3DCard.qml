import QtQuick
import Qt5Compat.GraphicalEffects
import Tessera
import Corvanta.Shell

// A rounded card: frosted white over a blurred backdrop in the light theme, the dark surface in
// the dark theme, with a 1 px border and a soft shadow unless `flat`. Tappable when `onTap` is
// handled. The blur needs the item behind the card as `backdrop` and a GPU scene graph; without
// either the card keeps its translucent fill.
PTapItem {
    id: root

    default property alias content: contentHolder.data
    // A number or {left, top, right, bottom}.
    property var padding: 0
    property color color: Soft3DRules.defaultCardColor
    property Gradient gradient: null
    // Shadows [{color, offsetX, offsetY, blur}] that replace the default one.
    property var shadows: null
    property bool flat: false
    property Item backdrop: null

    readonly property var look: Soft3DRules.cardLook(AppDesignTheme.theme, root.color,
                                                     root.gradient !== null,
                                                     root.shadows !== null && root.shadows !== undefined,
                                                     root.flat)
    readonly property var shadowList: root.look.shadow === "given" ? root.shadows
        : (root.look.shadow === "default"
           ? [{ color: Soft3DRules.cardShadowColor, offsetX: 0, offsetY: 8, blur: 24 }] : [])
    readonly property bool softwareScene: GraphicsInfo.api === GraphicsInfo.Software
    readonly property bool blurActive: root.look.frosted && root.backdrop !== null && !root.softwareScene
    readonly property real padLeft: typeof root.padding === "number" ? root.padding : (root.padding.left || 0)
    readonly property real padTop: typeof root.padding === "number" ? root.padding : (root.padding.top || 0)
    readonly property real padRight: typeof root.padding === "number" ? root.padding : (root.padding.right || 0)
    readonly property real padBottom: typeof root.padding === "number" ? root.padding : (root.padding.bottom || 0)

    implicitWidth: contentHolder.childrenRect.width + root.padLeft + root.padRight
    implicitHeight: contentHolder.childrenRect.height + root.padTop + root.padBottom

    Accessible.role: root.tappable ? Accessible.Button : Accessible.Pane

    Repeater {
        model: root.shadowList
        delegate: Item {
            required property var modelData
            anchors.fill: parent
            // The GPU draws a real blur; the software scene graph, which has no shader
            // effects, gets a few stacked translucent outlines instead.
            PDropShadow {
                visible: !root.softwareScene
                anchors.fill: parent
                source: shape
                horizontalOffset: modelData.offsetX || 0
                verticalOffset: modelData.offsetY || 0
                radius: modelData.blur || 0
                samples: Math.min(64, 2 * (modelData.blur || 0) + 1)
                color: modelData.color
            }
            Repeater {
                model: root.softwareScene ? 3 : 0
                delegate: Rectangle {
                    required property int index
                    readonly property real grow: (index + 1) * (modelData.blur || 0) / 10
                    x: (modelData.offsetX || 0) - grow
                    y: (modelData.offsetY || 0) / 2 - grow
                    width: root.width + 2 * grow
                    height: root.height + 2 * grow
                    radius: 16 + grow
                    color: Qt.rgba(modelData.color.r, modelData.color.g, modelData.color.b,
                                   modelData.color.a / 4)
                }
            }
        }
    }

    Rectangle {
        id: shape
        anchors.fill: parent
        radius: 16
        visible: false
        color: "black"
    }

    Item {
        id: frost
        objectName: "soft-3d-card-frost"
        anchors.fill: parent
        visible: root.blurActive
        layer.enabled: root.blurActive
        layer.effect: OpacityMask { maskSource: shape }
        ShaderEffectSource {
            id: behind
            anchors.fill: parent
            visible: false
            sourceItem: root.blurActive ? root.backdrop : null
            sourceRect: root.blurActive ? root.mapToItem(root.backdrop, 0, 0, root.width, root.height)
                                        : Qt.rect(0, 0, 0, 0)
            live: true
        }
        PGaussianBlur {
            anchors.fill: parent
            source: behind
            deviation: 20
            radius: 40
            samples: 81
        }
    }

    Rectangle {
        objectName: "soft-3d-card-surface"
        anchors.fill: parent
        radius: 16
        color: root.look.fillVisible ? root.look.fill : "transparent"
        gradient: root.gradient
        border.width: root.look.borderVisible ? 1 : 0
        border.color: root.look.borderColor
    }

    Rectangle {
        objectName: "soft-3d-card-ink"
        anchors.fill: parent
        radius: 16
        visible: root.tappable
        color: tapArea.pressed ? AppDesignTheme.withAlpha(AppDesignTheme.primary, 0.12)
                               : (tapArea.containsMouse ? AppDesignTheme.withAlpha(AppDesignTheme.primary, 0.05)
                                                        : "transparent")
        Behavior on color { ColorAnimation { duration: 200 } }
    }

    MouseArea {
        id: tapArea
        anchors.fill: parent
        enabled: root.tappable
        hoverEnabled: root.tappable
        cursorShape: root.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.tap()
    }

    Item {
        id: contentHolder
        x: root.padLeft
        y: root.padTop
        width: Math.max(0, root.width - root.padLeft - root.padRight)
        height: Math.max(0, root.height - root.padTop - root.padBottom)
    }
}
