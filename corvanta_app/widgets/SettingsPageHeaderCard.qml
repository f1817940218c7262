import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell

// The header card of a settings page: a gradient icon tile, the title and the subtitle.
Rectangle {
    id: root
    objectName: "settings-page-header-card"

    property string icon: ""
    // A vector picture's URL; wins over `icon`.
    property url svgIcon
    property string title: ""
    property string subtitle: ""

    radius: 16
    color: AppDesignTheme.surface
    implicitWidth: row.implicitWidth + 40
    implicitHeight: row.implicitHeight + 40

    RowLayout {
        id: row
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 13

        Rectangle {
            objectName: "settings-page-header-tile"
            Layout.preferredWidth: 54
            Layout.preferredHeight: 54
            Layout.alignment: Qt.AlignTop
            radius: 16
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: AppDesignTheme.primaryGradient.startColor }
                GradientStop { position: 1; color: AppDesignTheme.primaryGradient.endColor }
            }
            Image {
                anchors.centerIn: parent
                visible: root.svgIcon.toString() !== ""
                source: root.svgIcon
                sourceSize: Qt.size(30, 30)
            }
            PIcon {
                anchors.centerIn: parent
                visible: root.svgIcon.toString() === "" && root.icon !== ""
                glyph: root.icon
                size: 30
                color: AppDesignTheme.onPrimary
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3
            Text {
                objectName: "settings-page-header-title"
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                color: AppDesignTheme.textPrimary
                font.pixelSize: AppFontSizes.s25
                font.weight: Font.Bold
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "settings-page-header-subtitle"
                Layout.fillWidth: true
                text: root.subtitle
                textFormat: Text.PlainText
                color: AppDesignTheme.textMuted
                font.pixelSize: AppFontSizes.s13
                wrapMode: Text.Wrap
            }
        }
    }
}
