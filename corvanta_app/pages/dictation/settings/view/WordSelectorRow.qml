import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tessera
import Corvanta.Shell
import Corvanta.DictationSettings

// The start-word row: the current word's button, which opens the word search, and the badge of
// the place the learner last left the section.
RowLayout {
    id: root

    property DictationSettingsTabsModel model
    readonly property var v: root.model ? root.model.values : ({})

    Layout.fillWidth: true
    spacing: 12
    ColumnLayout {
        spacing: 4
        Layout.fillWidth: true
        PText {
            text: UiTexts.tr("common.starting.position")
            color: ThemeController.design.textPrimary
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
        Rectangle {
            objectName: "dictation-last-dictation-position"
            visible: (root.v.practicedBadge || 0) > 0
            implicitWidth: badge.implicitWidth + 12
            implicitHeight: 20
            radius: 10
            color: "#FFF1E0"
            PText {
                id: badge
                anchors.centerIn: parent
                text: UiTexts.tr("common.last.time.iHeardWord", [root.v.practicedBadge || 0])
                color: "#E67E00"
                font.pixelSize: TesseraThemeProvider.textScaler.px(11)
            }
        }
    }
    PButton {
        objectName: "dictation-start-word-button"
        Layout.preferredWidth: DictationSettingsPanelRules.wordSelectorButtonWidth(root.parent ? root.parent.width : 0)
        // A long word must not widen the card past the window.
        Layout.minimumWidth: 0
        Layout.maximumWidth: Layout.preferredWidth
        clip: true
        label: root.v.hasCurrentWord ? root.v.currentWordLabel : UiTexts.tr("words.available")
        tooltip: root.v.hasCurrentWord ? UiTexts.tr("common.choose.beginning.word") : UiTexts.tr("words.available")
        icon: "expand_more"
        iconPos: 1
        outlined: true
        severity: PSeverity.Secondary
        disabled: !root.v.hasCurrentWord
        onPressed: search.open()
    }
    Popup {
        id: search
        parent: T.Overlay.overlay
        anchors.centerIn: parent
        modal: true
        focus: true
        width: 400
        height: 500
        onOpened: searchContent.focusSearch()
        onClosed: {
            searchContent.clearSearch()
            if (root.model) root.model.setWordSearchQuery("")
        }
        background: Rectangle { radius: 12; color: ThemeController.design.surface }
        contentItem: WordSearchDialogContent {
            id: searchContent
            model: root.model
            onCloseRequested: search.close()
        }
    }
}
