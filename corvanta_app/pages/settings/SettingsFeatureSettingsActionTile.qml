import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell

// A settings row with a value and a chevron; a disabled row is dimmed and ignores taps.
Item {
    id: root

    property string icon: ""
    property color iconColor: AppDesignTheme.primary
    property string title: ""
    property string value: ""
    property bool enabledTile: true

    signal tapped()

    implicitHeight: 56
    opacity: root.enabledTile ? 1 : 0.45
    Accessible.role: Accessible.Button
    Accessible.name: root.title

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 12
        spacing: 12
        PIcon { glyph: root.icon; size: 22; color: root.iconColor }
        Text {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: root.title
            elide: Text.ElideRight
            color: AppDesignTheme.textPrimary
            font.pixelSize: AppFontSizes.s15
        }
        Text {
            objectName: root.objectName !== "" ? root.objectName + "-value" : ""
            textFormat: Text.PlainText
            text: root.value
            color: AppDesignTheme.textMuted
            font.pixelSize: AppFontSizes.s14
        }
        PIcon { glyph: "chevron_right"; size: 20; color: AppDesignTheme.textMuted }
    }
    TapHandler {
        enabled: root.enabledTile
        onTapped: root.tapped()
    }
}
