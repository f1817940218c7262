import QtQuick
import Tessera

// A label cell of an input group.
Item {
    id: root
    default property Item child: null
    property color backgroundColor: "transparent"
    // A plain label, drawn white at 14 px, when no child is given.
    property string text: ""
    property string icon: ""

    implicitWidth: Math.max(44, (root.child ? root.child.implicitWidth
                                            : label.visible ? label.implicitWidth
                                            : glyph.visible ? 18 : 0) + 40)
    implicitHeight: Math.max(30, root.child ? root.child.implicitHeight : label.implicitHeight)

    onChildChanged: if (root.child) {
        root.child.parent = holder
        root.child.anchors.centerIn = holder
    }

    PGroupAwareCorners { id: corners; item: root; radius: 6 }

    PButtonSurface {
        objectName: "p-input-group-addon-box"
        anchors.fill: parent
        fillColor: root.backgroundColor
        borderColor: TesseraThemeProvider.data.surface300
        borderWidth: 1
        borderLeft: corners.borderLeft
        radiusTopLeft: corners.topLeft
        radiusTopRight: corners.topRight
        radiusBottomRight: corners.bottomRight
        radiusBottomLeft: corners.bottomLeft
    }
    Item {
        id: holder
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        PText {
            id: label
            visible: !root.child && root.text !== ""
            anchors.centerIn: parent
            text: root.text
            color: "white"
            font.pixelSize: TesseraThemeProvider.textScaler.px(14)
        }
        PIcon {
            id: glyph
            visible: !root.child && root.text === "" && root.icon !== ""
            anchors.centerIn: parent
            glyph: root.icon
            size: 18
            color: "white"
        }
    }
}
