import QtQuick
import Tessera

// The image of a card that has none: an image-outline icon in a faint rounded box.
Item {
    id: root
    property color color: TesseraThemeProvider.data.primaryColor

    objectName: "p-card-image-placeholder"
    implicitWidth: 86
    implicitHeight: 58

    Rectangle {
        anchors.centerIn: parent
        width: 58
        height: 58
        radius: 18
        color: PCardRules.withAlpha(root.color, 0.06)
        border.width: 1
        border.color: PCardRules.withAlpha(root.color, 0.12)

        PIcon {
            anchors.centerIn: parent
            glyph: "image"
            size: 25
            color: PCardRules.withAlpha(root.color, 0.34)
        }
    }
}
