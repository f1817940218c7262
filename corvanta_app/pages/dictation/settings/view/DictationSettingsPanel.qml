import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Window
import Tessera
import Corvanta.Shell
import Corvanta.DictationSettings

// The settings panel over the dictation page: a centred dialog in a wide window, a bottom sheet
// in a narrow one. The layout object opens it and hears when it has closed.
Popup {
    id: root

    property var layout: null
    property var session: null
    property var music: null
    property int currentTab: 0
    property real keyboardInset: 0
    property real bottomSafeInset: 0
    property bool sheet: false
    // No tab is made before the first request: the page's opening made the playback tab behind
    // it, and the request then mostly named another tab.
    property bool requested: false

    readonly property real windowWidth: parent ? parent.width : 0
    readonly property real windowHeight: parent ? parent.height : 0
    readonly property size dialogSize: DictationSettingsPanelRules.dialogSize(root.windowWidth, root.windowHeight)

    parent: T.Overlay.overlay
    modal: true
    dim: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: root.sheet ? root.windowWidth : root.dialogSize.width
    height: root.sheet ? DictationSettingsPanelRules.sheetHeight(root.windowHeight, root.keyboardInset)
                       : root.dialogSize.height
    x: root.sheet ? 0 : (root.windowWidth - width) / 2
    y: (root.sheet ? root.windowHeight - root.keyboardInset - height : (root.windowHeight - height) / 2)
       + root.slideOffset
    // The sheet rises from 8 % of its height below its place while it fades in.
    property real slideOffset: 0
    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.2) }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 180; easing.type: Easing.OutCubic }
        NumberAnimation {
            target: root
            property: "slideOffset"
            from: root.sheet ? 0.08 * root.height : 0
            to: 0
            duration: 180
            easing.type: Easing.OutCubic
        }
    }
    onClosed: if (root.layout) root.layout.panelClosed()

    Connections {
        target: root.layout
        function onShowRequested(sheet, requestFocus) {
            root.sheet = sheet
            root.requested = true
            root.open()
        }
        function onCloseRequested() { root.close() }
    }
    Connections {
        target: root.layout
        function onRefreshRequested() { tabsModel.changed() }
        ignoreUnknownSignals: true
    }

    DictationSettingsTabsModel {
        id: tabsModel
        session: root.session
        panel: root.layout
        onRefreshRequested: tabsModel.changed()
    }

    background: Rectangle {
        objectName: root.sheet ? "dictation-settings-mobile-panel" : "dictation-settings-dialog"
        color: ThemeController.design.surface
        radius: root.sheet ? 8 : 12
        Rectangle {
            visible: root.sheet
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
    }

    contentItem: Item {
        id: content
        // The start-word search opens over this item: see WordSelectorRow.
        objectName: "dictation-settings-panel-content"
        readonly property int tab: DictationSettingsPanelRules.normalizedTab(root.layout ? root.layout.currentTab : 0)
        GridLayout {
            anchors.fill: parent
            flow: root.sheet ? GridLayout.TopToBottom : GridLayout.LeftToRight
            rows: root.sheet ? 3 : 1
            columns: root.sheet ? 1 : 3
            rowSpacing: 0
            columnSpacing: 0
            SettingsSidebar {
                visible: !root.sheet
                layout: root.layout
                currentTab: content.tab
                Layout.fillHeight: true
                Layout.preferredWidth: 190
            }
            SettingsTopNavigation {
                visible: root.sheet
                layout: root.layout
                currentTab: content.tab
                Layout.fillWidth: true
            }
            Rectangle {
                color: ThemeController.design.border
                Layout.preferredWidth: root.sheet ? -1 : 1
                Layout.preferredHeight: root.sheet ? 1 : -1
                Layout.fillWidth: root.sheet
                Layout.fillHeight: !root.sheet
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 0
                PButton {
                    objectName: "dictation-settings-close-button"
                    visible: !root.sheet
                    label: UiTexts.tr("common.close")
                    text: true
                    severity: PSeverity.Secondary
                    Layout.alignment: Qt.AlignRight
                    Layout.margins: 8
                    onPressed: root.close()
                }
                Loader {
                    id: tabLoader
                    objectName: "dictation-settings-tab-" + content.tab
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    // The tab a request opens the panel on is made over the frames of its fade-in
                    // (made in one turn it was the longest stall of a dictation's opening), hidden
                    // until it is whole; a switch between tabs of the open panel is made at once.
                    // A tab still being made when the fade-in ends goes on over frames: turned
                    // synchronous then, the loader made the rest of it in one turn.
                    asynchronous: !root.opened || status === Loader.Loading
                    active: root.requested
                    visible: status === Loader.Ready && !!item && item.whole !== false
                    sourceComponent: [playbackTab, modeTab, displayTab, appearanceTab, shortcutsTab][content.tab]
                }
            }
        }
    }

    Component { id: playbackTab; SettingsPlaybackView { model: tabsModel; music: root.music; bottomSafeInset: root.bottomSafeInset } }
    Component {
        id: modeTab
        SettingsModeView {
            model: tabsModel
            bottomSafeInset: root.bottomSafeInset
            madeOverFrames: tabLoader.asynchronous
        }
    }
    Component { id: displayTab; SettingsDisplayView { model: tabsModel; bottomSafeInset: root.bottomSafeInset } }
    Component { id: appearanceTab; SettingsAppearanceView { bottomSafeInset: root.bottomSafeInset } }
    Component { id: shortcutsTab; SettingsShortcutsView { bottomSafeInset: root.bottomSafeInset } }
}
