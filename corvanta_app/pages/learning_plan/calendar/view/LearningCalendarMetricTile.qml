import QtQuick
import Tessera
import Corvanta.Shell

// One figure of the daily overview.
Rectangle {
    id: tile

    property string icon: ""
    property string value: "0"
    property string label: ""
    property color tint: AppDesignTheme.primary
    property color lightBackground: "#F0F2FF"

    height: column.height + 40
    radius: 16
    color: AppDesignTheme.isDark ? Qt.tint(AppDesignTheme.surface, Qt.rgba(tint.r, tint.g, tint.b, 0.16))
                                 : lightBackground

    Column {
        id: column
        anchors.centerIn: parent
        width: tile.width - 12
        spacing: 3
        PIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            glyph: tile.icon
            size: 30
            color: tile.tint
        }
        Item { width: 1; height: 7 }
        Text {
            objectName: tile.objectName.length > 0 ? tile.objectName + "-value" : ""
            anchors.horizontalCenter: parent.horizontalCenter
            textFormat: Text.PlainText
            text: tile.value
            color: AppDesignTheme.textPrimary
            font.bold: true
            font.pixelSize: AppFontSizes.s27
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: tile.label
            elide: Text.ElideRight
            color: AppDesignTheme.textSecondary
            font.pixelSize: AppFontSizes.s12
        }
    }
}
