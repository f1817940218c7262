import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell

// The look of the editor's selectors: an icon, the text, a down chevron, bordered or flat. It
// takes no pointer input; the menu or tap area around it does.
Rectangle {
    id: root

    property bool enabled: true
    property string text: ""
    property string icon: ""
    property bool bordered: false
    property bool expand: true

    readonly property color mutedColor: Qt.rgba(AppDesignTheme.textSecondary.r,
                                                AppDesignTheme.textSecondary.g,
                                                AppDesignTheme.textSecondary.b, 0.45)

    implicitWidth: row.implicitWidth + 11 + 8
    implicitHeight: 40
    radius: 12
    color: "transparent"
    border.width: root.bordered ? 1 : 0
    border.color: root.enabled ? AppDesignTheme.border
                               : Qt.rgba(AppDesignTheme.border.r, AppDesignTheme.border.g,
                                         AppDesignTheme.border.b, 0.45)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 11
        anchors.rightMargin: 8
        spacing: 0
        PIcon {
            glyph: root.icon
            size: 17
            color: root.enabled ? AppDesignTheme.primary : root.mutedColor
        }
        Item { implicitWidth: 7 }
        Text {
            Layout.fillWidth: root.expand
            text: root.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: AppFontSizes.s15
            font.weight: Font.Medium
            color: root.enabled ? AppDesignTheme.textPrimary : root.mutedColor
        }
        Item { implicitWidth: 4 }
        PIcon {
            glyph: "expand_more"
            size: 18
            color: root.enabled ? AppDesignTheme.textSecondary : root.mutedColor
        }
    }
}
