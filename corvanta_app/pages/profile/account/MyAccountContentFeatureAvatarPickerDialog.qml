import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.Profile

// The avatar picker's body: the ten avatars, five to a row from 260 wide; a tap closes it with
// the avatar's index, cancel with nothing.
Item {
    id: root
    objectName: "account-avatar-picker"

    property var dialog: null
    property int selectedIndex: 0

    readonly property int columns: width >= 260 ? 5 : 4
    readonly property real tile: Math.max(36, Math.floor((width - (columns - 1) * 8) / columns))

    implicitWidth: 440
    implicitHeight: Math.min(260, (root.Window.height > 0 ? root.Window.height : 500) * 0.52)

    Text {
        id: hint
        width: parent.width
        textFormat: Text.PlainText
        text: UiTexts.tr("common.click.image.change")
        color: AppDesignTheme.textMuted
        font.pixelSize: AppFontSizes.s13
    }
    Flickable {
        anchors.top: hint.bottom
        anchors.topMargin: 12
        anchors.bottom: cancel.top
        anchors.bottomMargin: 8
        width: parent.width
        clip: true
        contentHeight: grid.implicitHeight
        Flow {
            id: grid
            width: parent.width
            spacing: 8
            Repeater {
                model: 10
                delegate: Rectangle {
                    id: option
                    required property int index
                    readonly property bool selected: option.index === root.selectedIndex
                    objectName: "account-avatar-option-" + option.index
                    width: root.tile
                    height: root.tile
                    radius: 16
                    color: "transparent"
                    border.width: option.selected ? 2 : 1
                    border.color: option.selected ? AppDesignTheme.primary : AppDesignTheme.border
                    Behavior on border.color { ColorAnimation { duration: 160 } }
                    Accessible.role: Accessible.Button
                    Accessible.name: option.index === 0 ? UiTexts.tr("default.avatar")
                                                        : UiTexts.tr("common.avatar.option", [option.index])
                    Accessible.selected: option.selected
                    ProfileAvatarImage {
                        anchors.fill: parent
                        anchors.margins: 4
                        size: width
                        source: ProfileAvatarCatalogRules.imageUrl(option.index)
                    }
                    Rectangle {
                        visible: option.selected
                        width: 18
                        height: 18
                        radius: 9
                        x: parent.width - 14
                        y: -4
                        color: AppDesignTheme.primary
                        PIcon { anchors.centerIn: parent; glyph: "check"; size: 12; color: AppDesignTheme.onPrimary }
                    }
                    TapHandler { onTapped: if (root.dialog) root.dialog.done(option.index) }
                }
            }
        }
    }
    PButton {
        id: cancel
        objectName: "account-avatar-picker-cancel"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        label: UiTexts.tr("common.cancel")
        severity: PSeverity.Secondary
        text: true
        onPressed: if (root.dialog) root.dialog.done(undefined)
    }
}
