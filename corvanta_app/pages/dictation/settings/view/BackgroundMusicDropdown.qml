import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Tessera
import Corvanta.Shell

// The track menu of the background music: one button per selectable track, a divider and the
// local-file button. Disabled while the page has no music controller.
Item {
    id: root
    objectName: "dictation-background-music-dropdown"

    property var music: null
    readonly property bool available: root.music !== null && root.music !== undefined
    property int revision: 0

    implicitWidth: 160
    implicitHeight: 40
    enabled: root.available
    opacity: root.available ? 1 : 0.5

    Connections {
        target: root.available ? root.music : null
        ignoreUnknownSignals: true
        function onChanged() { root.revision++ }
    }
    Rectangle {
        anchors.fill: parent
        radius: 8
        color: "transparent"
        border.color: ThemeController.design.border
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 6
            PText {
                text: (root.revision, root.available) ? root.music.trackLabel(root.music.selectedTrackId) : ""
                elide: Text.ElideRight
                color: ThemeController.design.textPrimary
                Layout.fillWidth: true
            }
            PIcon { glyph: "expand_more"; size: 18; color: ThemeController.design.textMuted }
        }
        TapHandler { onTapped: if (root.available) menu.open() }
    }
    Popup {
        id: menu
        y: root.height + 4
        width: Math.max(root.width, 180)
        padding: 6
        background: Rectangle {
            radius: 10
            color: ThemeController.design.surface
            border.color: ThemeController.design.border
        }
        contentItem: ColumnLayout {
            spacing: 4
            PText {
                text: UiTexts.tr("dictation.backgroundMusic.selection")
                color: ThemeController.design.textMuted
                font.pixelSize: TesseraThemeProvider.textScaler.px(11)
            }
            Repeater {
                model: (root.revision, root.available) ? root.music.selectionOptions : []
                delegate: PButton {
                    required property string modelData
                    plainLabel: root.music.trackLabel(modelData)
                    severity: modelData === root.music.selectedTrackId ? PSeverity.Primary
                                                                       : PSeverity.Secondary
                    text: modelData !== root.music.selectedTrackId
                    Layout.fillWidth: true
                    onPressed: { menu.close(); root.music.selectTrack(modelData) }
                }
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: ThemeController.design.border }
            PButton {
                objectName: "dictation-background-music-local-button"
                label: UiTexts.tr("dictation.backgroundMusic.localFile")
                icon: "folder_open"
                severity: PSeverity.Secondary
                text: true
                Layout.fillWidth: true
                onPressed: { menu.close(); root.music.pickLocalMusic() }
            }
        }
    }
}
