import QtQuick
import Qt5Compat.GraphicalEffects
import Tessera
import Corvanta.Shell

// A built-in avatar cut to a circle; a person icon when its picture cannot be loaded.
Item {
    id: root

    property url source
    property real size: 124
    property real iconRatio: 0.52

    implicitWidth: root.size
    implicitHeight: root.size

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: AppDesignTheme.primarySoft
    }
    Image {
        id: picture
        objectName: "profile-avatar-image"
        anchors.fill: parent
        source: root.source
        sourceSize.width: Math.round(root.size * 2)
        sourceSize.height: Math.round(root.size * 2)
        fillMode: Image.PreserveAspectCrop
        smooth: true
        // A shader cuts the circle; the software scene graph keeps the square.
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: root.width
                height: root.height
                radius: width / 2
            }
        }
    }
    PIcon {
        objectName: "profile-avatar-fallback"
        anchors.centerIn: parent
        visible: picture.status === Image.Error || picture.status === Image.Null
        glyph: "person_outline"
        size: root.size * root.iconRatio
        color: AppDesignTheme.primary
    }
}
