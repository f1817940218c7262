import QtQuick
import QtQuick.Controls
import Corvanta.Shell
import Corvanta.DictationStudyAids
import Tessera

// One example sentence: the term marked (or only underlined), a click or a selection opens the
// action menu over the highlighted range, and "speak" turns the menu into the audio player.
Item {
    id: root

    property string text: ""
    property string sentenceText: ""
    property string term: ""
    property bool showTerm: true
    property string surfaceKey: ""
    property string sentenceKey: ""
    // Set while this place's audio player is open.
    property string audioText: ""
    property var menuItems: []
    property int maxCollapsedLines: 0
    // Shown in place of the text while collapsed, when it fits; empty cuts the text at the lines.
    property string collapsedSentence: ""
    // False: a drag selects nothing, a click still opens the menu on the whole sentence.
    property bool selectable: true
    property bool expanded: true
    property bool canExpand: false
    property real fontSize: 19
    property real lineHeight: 1.5
    // Asked to run an action: the action's name, the text and whether it is a selection.
    signal actionChosen(string action, string text, bool selection)
    signal expansionRequested(bool expanded)
    signal audioClosed()
    // Makes the audio player's state for this place.
    property var createAudioPlayer: null
    // Keeps the highlight and its "keep once" flag while the cards are rebuilt; null keeps
    // them on this item only.
    property var highlightKeeper: null

    property point pressAt: Qt.point(0, 0)
    property bool dragged: false
    property int selectionStart: -1
    property int selectionEnd: -1
    property string menuText: ""
    property bool menuIsSelection: false
    property bool keepHighlightOnce: false

    objectName: "interactive-example-" + root.surfaceKey + "-" + root.sentenceKey + "-" + root.text
    implicitHeight: sentence.implicitHeight
    implicitWidth: 200

    ExampleSentenceText {
        id: sentence
        objectName: "example-sentence-rich-text"
        width: root.width
        height: implicitHeight
        text: root.text
        term: root.term
        showTerm: root.showTerm
        maxCollapsedLines: root.maxCollapsedLines
        collapsedSentence: root.collapsedSentence
        expanded: root.expanded
        lineHeight: root.lineHeight
        font.family: "Noto Serif"
        font.pixelSize: root.fontSize
        color: ThemeController.design.textPrimary
        // A reader reads only the letters on screen, never a hidden term.
        Accessible.role: Accessible.StaticText
        Accessible.name: readableText
        highlightColor: Qt.rgba(ThemeController.design.primary.r, ThemeController.design.primary.g,
                                ThemeController.design.primary.b, 0.24)
        expansionLabel: UiTexts.tr("common.show.more")
        ellipsis: UiTexts.tr("common.ellipsis")
    }

    MouseArea {
        anchors.fill: sentence
        cursorShape: Qt.IBeamCursor
        onPressed: mouse => {
            root.pressAt = Qt.point(mouse.x, mouse.y)
            root.dragged = false
            root.selectionStart = sentence.positionAt(mouse.x, mouse.y)
            root.selectionEnd = root.selectionStart
            sentence.highlightStart = -1
            sentence.highlightEnd = -1
        }
        onPositionChanged: mouse => {
            if (Math.abs(mouse.x - root.pressAt.x) > 4 || Math.abs(mouse.y - root.pressAt.y) > 4)
                root.dragged = true
            if (root.dragged && root.selectable)
                root.selectionEnd = sentence.positionAt(mouse.x, mouse.y)
        }
        onReleased: root.openMenuAfterPointerUp()
    }

    Text {
        objectName: "example-inline-" + (root.expanded ? UiTexts.tr("common.showing.less")
                                                       : UiTexts.tr("common.show.more"))
        visible: sentence.truncated && root.canExpand
        x: Math.min(sentence.endX + 5, Math.max(0, root.width - width))
        y: sentence.endY + (sentence.lineHeightPixels - height) / 2
        text: (root.expanded ? UiTexts.tr("common.showing.less")
                             : UiTexts.tr("common.show.more")).replace(/^(\.{3}|…)\s*/, "").trim()
        textFormat: Text.PlainText
        font.pixelSize: 12
        font.bold: true
        color: ThemeController.design.primary
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.expansionRequested(!root.expanded)
        }
    }

    function openMenuAfterPointerUp() {
        const start = Math.min(root.selectionStart, root.selectionEnd)
        const end = Math.max(root.selectionStart, root.selectionEnd)
        const selected = start >= 0 && end > start
        if (root.dragged && !selected)
            return
        const visible = sentence.visibleText
        let from = 0
        let to = visible.length
        let chosen = root.sentenceText
        if (selected) {
            from = Math.max(0, Math.min(start, visible.length))
            to = Math.max(0, Math.min(end, visible.length))
            chosen = visible.substring(from, to)
        }
        if (chosen.trim().length === 0)
            return
        root.menuText = chosen
        root.menuIsSelection = selected
        sentence.highlightStart = from
        sentence.highlightEnd = to
        menu.open()
    }

    // The tab is rebuilt after "speak", so the player also opens when the view starts with it.
    onAudioTextChanged: if (root.audioText.length > 0) Qt.callLater(menu.open)
    Component.onCompleted: {
        const kept = root.highlightKeeper ? root.highlightKeeper.keptHighlight(root.surfaceKey) : ({})
        if (kept.start !== undefined && (kept.keepOnce || root.audioText.length > 0)) {
            sentence.highlightStart = kept.start
            sentence.highlightEnd = kept.end
            root.keepHighlightOnce = kept.keepOnce
        }
        if (root.audioText.length > 0)
            Qt.callLater(menu.open)
    }

    Popup {
        id: menu
        objectName: "example-menu-popup-" + root.sentenceKey
        y: sentence.height + 4
        width: root.audioText.length > 0 ? 320 : 150
        padding: 6
        modal: false
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        background: Rectangle {
            color: ThemeController.design.surfaceElevated
            border.color: ThemeController.design.border
            radius: 8
        }
        contentItem: Loader {
            sourceComponent: root.audioText.length > 0 ? playerEntry : menuEntries
        }
        onClosed: {
            if (root.audioText.length > 0)
                root.audioClosed()
            if (root.keepHighlightOnce) {
                root.keepHighlightOnce = false
                if (root.highlightKeeper)
                    root.highlightKeeper.keepHighlight(root.surfaceKey, sentence.highlightStart,
                                                       sentence.highlightEnd, false)
            } else {
                sentence.highlightStart = -1
                sentence.highlightEnd = -1
                if (root.highlightKeeper)
                    root.highlightKeeper.forgetHighlight(root.surfaceKey)
            }
        }
    }

    Component {
        id: menuEntries
        Column {
            spacing: 2
            Repeater {
                model: root.menuItems
                delegate: ItemDelegate {
                    required property var modelData
                    objectName: "example-action-" + modelData.name
                    width: 138
                    text: modelData.label
                    contentItem: PControlLabel {}
                    onClicked: {
                        if (modelData.name === "speak") {
                            root.keepHighlightOnce = true
                            if (root.highlightKeeper)
                                root.highlightKeeper.keepHighlight(root.surfaceKey,
                                                                   sentence.highlightStart,
                                                                   sentence.highlightEnd, true)
                        }
                        menu.close()
                        root.actionChosen(modelData.name, root.menuText, root.menuIsSelection)
                    }
                }
            }
        }
    }

    Component {
        id: playerEntry
        DictationExampleSentenceAudioPlayer {
            objectName: "example-audio-player-" + root.audioText
            height: Math.max(92, implicitHeight)
            playerState: root.createAudioPlayer ? root.createAudioPlayer(this) : null
            onCloseRequested: menu.close()
        }
    }
}
