import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.DictationSettings

// Narrow windows: six equal cells, the five tabs (icon above label) and the start button.
Item {
    id: root
    objectName: "dictation-settings-top-navigation"

    property var layout: null
    property int currentTab: 0
    readonly property var icons: ["volume_up", "tune", "visibility", "palette", "keyboard"]

    implicitHeight: 64
    RowLayout {
        anchors.fill: parent
        spacing: 0
        Repeater {
            model: 5
            delegate: Item {
                id: cell
                required property int index
                objectName: "dictation-settings-top-item-" + index
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                readonly property color tint: root.currentTab === index ? ThemeController.design.primary
                                                                       : ThemeController.design.textMuted
                Column {
                    anchors.centerIn: parent
                    spacing: 2
                    PIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        glyph: root.icons[cell.index]
                        size: 20
                        color: cell.tint
                    }
                    PText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: UiTexts.tr(DictationSettingsPanelRules.tabLabelKey(cell.index))
                        color: cell.tint
                        font.pixelSize: TesseraThemeProvider.textScaler.px(11)
                    }
                }
                TapHandler { onTapped: if (root.layout) root.layout.selectTab(cell.index) }
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            PButton {
                objectName: "dictation-settings-start-button"
                anchors.centerIn: parent
                label: UiTexts.tr("dictation.label")
                severity: PSeverity.Primary
                raised: true
                size: PSize.Small
                onPressed: if (root.layout) root.layout.startDictation()
            }
        }
    }
}
