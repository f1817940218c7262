import QtQuick
import Corvanta.Shell
import Tessera

// A rounded surface whose radius snaps to the token set: shadows outside, then the fill, the
// border on every edge and the padded content, clipped to the snapped radius.
Item {
    id: root
    objectName: "app-surface"

    default property alias content: holder.data
    property var padding: 0
    property color color: "transparent"
    property real radius: 0
    property real borderWidth: 0
    property color borderColor: "transparent"
    // [{color, offsetX, offsetY, blur}]
    property var shadows: []

    readonly property real snappedRadius: AppDesignTokens.borderRadiusFor(root.radius)
    readonly property real padLeft: typeof root.padding === "number" ? root.padding : (root.padding.left || 0)
    readonly property real padTop: typeof root.padding === "number" ? root.padding : (root.padding.top || 0)
    readonly property real padRight: typeof root.padding === "number" ? root.padding : (root.padding.right || 0)
    readonly property real padBottom: typeof root.padding === "number" ? root.padding : (root.padding.bottom || 0)

    implicitWidth: holder.childrenRect.width + root.padLeft + root.padRight
    implicitHeight: holder.childrenRect.height + root.padTop + root.padBottom

    Rectangle {
        id: shape
        anchors.fill: parent
        radius: root.snappedRadius
        visible: false
    }
    Repeater {
        model: root.shadows || []
        delegate: PDropShadow {
            required property var modelData
            anchors.fill: parent
            source: shape
            horizontalOffset: modelData.offsetX || 0
            verticalOffset: modelData.offsetY || 0
            radius: modelData.blur || 0
            samples: Math.min(64, 2 * (modelData.blur || 0) + 1)
            color: modelData.color
        }
    }
    Rectangle {
        objectName: "app-surface-fill"
        anchors.fill: parent
        radius: root.snappedRadius
        color: root.color
        border.width: root.borderWidth
        border.color: root.borderColor
        clip: true
        Item {
            id: holder
            x: root.padLeft
            y: root.padTop
            width: Math.max(0, root.width - root.padLeft - root.padRight)
            height: Math.max(0, root.height - root.padTop - root.padBottom)
        }
    }
}
