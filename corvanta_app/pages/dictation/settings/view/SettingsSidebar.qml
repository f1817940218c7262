import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.DictationSettings

// Wide windows: the start button, then the five tabs, 190 wide.
Rectangle {
    id: root
    objectName: "dictation-settings-sidebar-navigation"

    property var layout: null
    property int currentTab: 0
    readonly property var icons: ["volume_up", "tune", "visibility", "palette", "keyboard"]

    implicitWidth: 190
    color: "transparent"
    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 6
        PButton {
            objectName: "dictation-settings-start-button"
            label: UiTexts.tr("common.start.dictation")
            icon: "play_arrow"
            severity: PSeverity.Primary
            raised: true
            Layout.fillWidth: true
            onPressed: if (root.layout) root.layout.startDictation()
        }
        Repeater {
            model: 5
            delegate: PButton {
                required property int index
                objectName: "dictation-settings-sidebar-item-" + index
                label: UiTexts.tr(DictationSettingsPanelRules.tabLabelKey(index))
                icon: root.icons[index]
                severity: root.currentTab === index ? PSeverity.Primary : PSeverity.Secondary
                text: root.currentTab !== index
                Layout.fillWidth: true
                onPressed: if (root.layout) root.layout.selectTab(index)
            }
        }
        Item { Layout.fillHeight: true }
    }
}
