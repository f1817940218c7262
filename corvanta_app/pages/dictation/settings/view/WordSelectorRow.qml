import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Tessera
import Corvanta.Shell
import Corvanta.DictationSettings

// The start-word row: the current word's button, which opens the word search, and the badge of
// the place the learner last left the section.
// The row places its two parts itself: as a RowLayout made over frames it kept the button's
// preferred width from the panel's first, narrow pass: the later change of that width never
// reached the size hint the layout had cached.
Item {
    id: root

    property DictationSettingsTabsModel model
    readonly property var v: root.model ? root.model.values : ({})
    readonly property real spacing: 12

    Layout.fillWidth: true
    // From the parent's width: the button's width follows the row's, and the row's follows
    // this one until a layout sizes it, so reading the button here would be a binding loop.
    implicitWidth: labels.implicitWidth + root.spacing
                   + DictationSettingsPanelRules.wordSelectorButtonWidth(root.parent ? root.parent.width : 0)
    implicitHeight: Math.max(labels.implicitHeight, startWord.implicitHeight)
    ColumnLayout {
        id: labels
        spacing: 4
        width: Math.max(0, root.width - root.spacing - startWord.width)
        y: (root.height - height) / 2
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
        id: startWord
        objectName: "dictation-start-word-button"
        // Its own width, not its label's: a long word must not widen the card past the window.
        width: DictationSettingsPanelRules.wordSelectorButtonWidth(root.width)
        height: implicitHeight
        x: root.width - width
        y: (root.height - height) / 2
        clip: true
        plainLabel: root.v.hasCurrentWord ? root.v.currentWordLabel : UiTexts.tr("words.available")
        tooltip: root.v.hasCurrentWord ? UiTexts.tr("common.choose.beginning.word") : UiTexts.tr("words.available")
        icon: "expand_more"
        iconPos: 1
        outlined: true
        severity: PSeverity.Secondary
        disabled: !root.v.hasCurrentWord
        onPressed: search.open()
    }
    // The word search is a modal layer inside the settings panel, not a popup of its own: over the
    // panel's modal popup, a second popup never received the wheel or a row's tap.
    Item {
        id: search
        objectName: "dictation-word-search-layer"
        readonly property Item host: {
            for (let item = root.parent; item; item = item.parent) {
                if (item.objectName === "dictation-settings-panel-content")
                    return item
            }
            return null
        }
        parent: search.host
        anchors.fill: parent
        z: 100
        visible: false
        function open() {
            if (root.model) root.model.setWordSearchOpen(true)
            search.visible = true
            searchContent.focusSearch()
        }
        function close() {
            search.visible = false
            searchContent.clearSearch()
            if (root.model) {
                root.model.setWordSearchQuery("")
                root.model.setWordSearchOpen(false)
            }
        }
        Keys.onEscapePressed: search.close()
        // Dims the panel and closes the search on a press beside the dialog.
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onPressed: search.close()
            onWheel: wheel => wheel.accepted = true
        }
        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.2)
        }
        Rectangle {
            objectName: "dictation-word-search-dialog"
            anchors.centerIn: parent
            width: Math.min(400, parent.width - 24)
            height: Math.min(500, parent.height - 24)
            radius: 12
            color: ThemeController.design.surface
            MouseArea { anchors.fill: parent }
            WordSearchDialogContent {
                id: searchContent
                anchors.fill: parent
                anchors.margins: 12
                model: root.model
                onCloseRequested: search.close()
            }
        }
    }
}
