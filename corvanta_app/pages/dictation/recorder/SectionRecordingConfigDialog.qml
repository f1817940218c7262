import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.SectionRecorder

// The body of the section recorder's configuration dialog: a sidebar panel from 600 px up, a
// bottom panel below; three tabs (configuration, typo rules, vocabulary) and the start control.
// Its state comes from showSectionRecordingConfigDialog.
Item {
    id: root

    property var dialog: null
    property SectionRecordingConfigDialogState dialogState:
        typeof sectionRecordingConfigState !== "undefined" ? sectionRecordingConfigState : null
    readonly property Item window: root.dialog && root.dialog.parent ? root.dialog.parent : null
    readonly property real screenWidth: root.window ? root.window.width : 900
    readonly property real screenHeight: root.window ? root.window.height : 700
    readonly property bool wide: root.screenWidth >= 600
    readonly property real keyboardHeight: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0
    // Narrow, the dialog is a full-screen route that fades in while rising from 8 % of its
    // height below.
    property real enterProgress: 1
    readonly property var tabKeys: ["sectionRecorder.tab.configuration",
                                    "sectionRecorder.tab.typoRules",
                                    "sectionRecorder.tab.vocabulary"]
    readonly property var tabIcons: ["tune", "rule", "list"]

    objectName: "section-recording-config-dialog"
    // Narrow: the whole screen, so that a tap above the bottom panel is the barrier's.
    width: root.wide ? Math.min(root.screenWidth - 40, 820) : root.screenWidth
    height: root.wide ? Math.min(root.screenHeight - 40, 650) : root.screenHeight

    opacity: root.enterProgress
    transform: Translate { y: (1 - root.enterProgress) * 0.08 * root.height }

    // The window is known once the dialog is: only then can the layout be told.
    onDialogChanged: {
        if (!root.dialog)
            return
        root.dialog.barrierColor = Qt.rgba(0, 0, 0, 0.2)
        if (!root.wide)
            enterAnimation.restart()
    }

    NumberAnimation {
        id: enterAnimation
        target: root
        property: "enterProgress"
        from: 0
        to: 1
        duration: 180
        easing.type: Easing.OutCubic
    }

    MouseArea {
        objectName: "section-recording-barrier"
        anchors.fill: parent
        enabled: !root.wide
        Accessible.role: Accessible.Button
        Accessible.name: UiTexts.tr("common.close")
        onClicked: if (root.dialogState) root.dialogState.close()
    }

    Connections {
        target: root.dialogState
        function onCloseRequested() { if (root.dialog) root.dialog.done(null) }
    }
    Connections {
        target: root.dialog
        ignoreUnknownSignals: true
        function onClosed() { if (root.dialogState) root.dialogState.dismissed() }
    }

    // The panel: the dialog itself when wide, the bottom panel above the on-screen keyboard when
    // narrow.
    Item {
        id: sheet
        objectName: "section-recording-panel"
        width: parent.width
        height: root.wide || !root.dialogState
                ? parent.height : root.dialogState.narrowPanelHeight(root.screenHeight, root.keyboardHeight)
        y: root.wide ? 0 : parent.height - height - keyboardShift
        property real keyboardShift: root.wide ? 0 : root.keyboardHeight
        Behavior on keyboardShift { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
        // Presses on the panel stay on the panel.
        MouseArea { anchors.fill: parent }

        Rectangle {
            anchors.fill: parent
            radius: root.wide ? 12 : 8
            color: AppDesignTheme.surface
            border.color: AppDesignTheme.border
            // The narrow panel's bottom corners are square.
            Rectangle {
                visible: !root.wide
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: 8
                color: AppDesignTheme.surface
            }
        }

        component TabButton: PButton {
            property int tab: 0
            label: UiTexts.tr(root.tabKeys[tab])
            icon: root.tabIcons[tab]
            severity: root.dialogState && root.dialogState.selectedTab === tab ? PSeverity.Primary
                                                                                : PSeverity.Secondary
            onPressed: if (root.dialogState) root.dialogState.selectedTab = tab
        }

        component StartButton: PButton {
            property bool narrow: false
            label: !root.dialogState ? "" : narrow ? root.dialogState.startLabelNarrow
                                               : root.dialogState.startLabelWide
            severity: PSeverity.Help
            disabled: !root.dialogState || root.dialogState.preparing
            onPressed: if (root.dialogState) root.dialogState.start()
        }

        component CloseButton: PButton {
            objectName: "section-recording-close-button"
            icon: "close"
            iconOnly: true
            text: true
            tooltip: UiTexts.tr("common.close")
            onPressed: if (root.dialogState) root.dialogState.close()
        }

        // Wide layout: the sidebar, then the header over the tab.
        RowLayout {
            visible: root.wide
            anchors.fill: parent
            anchors.margins: 16
            spacing: 16

            ColumnLayout {
                objectName: "section-recording-sidebar-navigation"
                Layout.preferredWidth: 190
                Layout.maximumWidth: 190
                Layout.fillHeight: true
                spacing: 8
                StartButton {
                    objectName: "section-recording-start-button"
                    narrow: false
                    Layout.fillWidth: true
                }
                Repeater {
                    model: 3
                    TabButton {
                        objectName: "section-recording-sidebar-tab-" + index
                        tab: index
                        Layout.fillWidth: true
                    }
                }
                Item { Layout.fillHeight: true }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: summary.implicitHeight + 20
                    radius: 8
                    color: AppDesignTheme.surfaceMuted
                    Column {
                        id: summary
                        x: 10; y: 10
                        width: parent.width - 20
                        spacing: 4
                        PText {
                            width: parent.width
                            text: root.dialogState ? root.dialogState.sectionName : ""
                            textFormat: Text.PlainText
                            translate: false
                            font.weight: Font.DemiBold
                            elide: Text.ElideRight
                        }
                        PText {
                            width: parent.width
                            text: root.dialogState ? root.dialogState.summaryWordsText : ""
                            textFormat: Text.PlainText
                            translate: false
                            color: AppDesignTheme.textSecondary
                        }
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 12
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    PText {
                        text: UiTexts.tr("sectionRecorder.title")
                        textFormat: Text.PlainText
                        translate: false
                        font.pixelSize: 18
                        font.weight: Font.Bold
                    }
                    PTag {
                        text: root.dialogState ? root.dialogState.headerChipText : ""
                    }
                    Item { Layout.fillWidth: true }
                    CloseButton {}
                }
                Loader {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    active: root.wide
                    sourceComponent: tabView
                }
            }
        }

        // Narrow layout: the tab row with the close button, a divider, the tab, the start bar.
        ColumnLayout {
            objectName: "section-recording-mobile-panel"
            visible: !root.wide
            anchors.fill: parent
            anchors.margins: 12
            spacing: 8
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Repeater {
                    model: 3
                    TabButton {
                        objectName: "section-recording-top-tab-" + index
                        tab: index
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                    }
                }
                CloseButton {}
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: AppDesignTheme.border }
            Loader {
                Layout.fillWidth: true
                Layout.fillHeight: true
                active: !root.wide
                sourceComponent: tabView
            }
            StartButton {
                objectName: "section-recording-mobile-start-button"
                narrow: true
                Layout.fillWidth: true
            }
        }
    }

    Component {
        id: tabView
        StackLayout {
            currentIndex: root.dialogState ? root.dialogState.selectedTab : 0
            SectionRecordingConfigView { dialogState: root.dialogState }
            SectionRecordingTypoRulesView {}
            SectionRecordingVocabularyView { dialogState: root.dialogState; wide: root.wide }
        }
    }
}
