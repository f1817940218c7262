import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell

// One language tile: the badge, the native name over the name in the interface language, and
// the status (a spinner while loading, a check when selected).
Rectangle {
    id: tile

    property string tag: ""
    property string nativeName: ""
    property string abbreviation: ""
    property string interfaceName: ""
    property bool selected: false
    property bool loading: false
    property bool busy: false
    property int badgeIndex: 0

    signal chosen()

    readonly property var badgeColors: [["#DBEAFE", "#1D4ED8"], ["#FCE7F3", "#BE185D"],
        ["#DCFCE7", "#15803D"], ["#FEF3C7", "#B45309"], ["#EDE9FE", "#6D28D9"],
        ["#CCFBF1", "#0F766E"], ["#FFE4E6", "#BE123C"], ["#E0E7FF", "#4338CA"]]
    readonly property var badge: tile.badgeColors[tile.badgeIndex % tile.badgeColors.length]

    objectName: "language-option-" + tile.tag
    implicitHeight: 80
    radius: 14
    color: AppDesignTheme.surface
    border.width: tile.selected ? 2 : 1
    border.color: tile.selected ? AppDesignTheme.primary : AppDesignTheme.border
    Accessible.role: Accessible.Button
    Accessible.name: tile.nativeName
    Accessible.selected: tile.selected

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        spacing: 12
        Rectangle {
            implicitWidth: 40
            implicitHeight: 40
            radius: 10
            color: tile.badge[0]
            Text {
                anchors.centerIn: parent
                textFormat: Text.PlainText
                text: tile.abbreviation
                color: tile.badge[1]
                font.pixelSize: AppFontSizes.s14
                font.bold: true
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: tile.nativeName
                elide: Text.ElideRight
                maximumLineCount: 1
                color: AppDesignTheme.textPrimary
                font.pixelSize: AppFontSizes.s15
                font.bold: true
            }
            Text {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: tile.interfaceName
                elide: Text.ElideRight
                maximumLineCount: 1
                color: AppDesignTheme.textMuted
                font.pixelSize: AppFontSizes.s13
            }
        }
        PProgressSpinner {
            visible: tile.loading
            size: 18
        }
        Rectangle {
            objectName: tile.selected ? "language-selected-indicator" : ""
            visible: !tile.loading
            implicitWidth: 22
            implicitHeight: 22
            radius: 11
            color: tile.selected ? AppDesignTheme.primary : "transparent"
            border.width: tile.selected ? 0 : 2
            border.color: AppDesignTheme.border
            PIcon {
                anchors.centerIn: parent
                visible: tile.selected
                glyph: "check"
                size: 16
                color: AppDesignTheme.onPrimary
            }
        }
    }
    TapHandler {
        enabled: !tile.busy && !tile.selected
        onTapped: tile.chosen()
    }
}
