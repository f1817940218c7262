import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell

// The fixed reference list of the page's keyboard shortcuts; it binds nothing.
SettingsBody {
    id: root
    objectName: "dictation-settings-shortcuts-view"

    readonly property var groups: [
        { title: "input.and.playback", items: [
            ["common.shortcut.toggle.sentenceOriginal", "Tab"],
            ["common.shortcut.play.pauseAudio", "Ctrl"],
            ["common.shortcut.auto.completeClearWord", "Alt / Option + V"],
            ["voice.input", "Alt / Option + Space"],
            ["common.next.word", "Enter"],
            ["common.previous.word", "Shift + Enter"],
            ["common.shortcut.switch.listRowWord", "↑ / ↓"],
            ["common.shortcut.switch.nextPreviousWord", "Space / Shift + Space"],
            ["common.shortcut.clear.inputAndReplay", "Ctrl / ⌘ + Z"]] },
        { title: "display.and.mode", items: [
            ["pageStyle.transcribe.original", "Alt / Option + O"],
            ["common.shortcut.toggle.translation", "Alt / Option + T"],
            ["common.shortcut.toggle.diffComparison", "Alt / Option + R"],
            ["common.images", "Alt / Option + G"],
            ["common.shortcut.toggle.phonetic", "Alt / Option + P"],
            ["common.shortcut.toggle.originalAfterSkip", "Alt / Option + E"],
            ["input.box", "Alt / Option + I"],
            ["character.count.hint", "Alt / Option + N"],
            ["common.long.sentence.dictation", "Alt / Option + L"],
            ["common.shortcut.toggle.firstLetterHint", "Alt / Option + F"],
            ["common.shortcut.toggle.syllables", "Alt / Option + S"]] }
    ]

    Repeater {
        model: root.groups
        delegate: ColumnLayout {
            id: group
            required property int index
            required property var modelData
            Layout.fillWidth: true
            Layout.topMargin: index > 0 ? 20 : 0
            spacing: 8
            PText { text: UiTexts.tr(group.modelData.title); color: ThemeController.design.textPrimary }
            Repeater {
                model: group.modelData.items
                delegate: Rectangle {
                    id: row
                    required property int index
                    required property var modelData
                    objectName: "dictation-settings-shortcut-" + group.index + "-" + index
                    Layout.fillWidth: true
                    implicitHeight: 40
                    radius: 8
                    color: "transparent"
                    border.color: ThemeController.design.border
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 10
                        spacing: 12
                        Rectangle {
                            implicitWidth: keys.implicitWidth + 12
                            implicitHeight: 22
                            radius: 6
                            color: ThemeController.design.primarySoft
                            PText {
                                id: keys
                                anchors.centerIn: parent
                                text: row.modelData[1]
                                color: ThemeController.design.primary
                                font.pixelSize: TesseraThemeProvider.textScaler.px(11)
                            }
                        }
                        PText {
                            text: UiTexts.tr(row.modelData[0])
                            color: ThemeController.design.textPrimary
                            font.pixelSize: TesseraThemeProvider.textScaler.px(13)
                            Layout.fillWidth: true
                        }
                    }
                }
            }
        }
    }
}
