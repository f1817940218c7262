import QtQuick
import QtQuick.Controls
import Tessera
import Corvanta.Shell
import Corvanta.WrongWords

// The review plan's searchable word list with ticks, one action over the ticked words and a
// play button per row. The host owns the ticks and the action; the panel only reports.
Rectangle {
    id: root

    property var words: []
    property var selectedWords: ({})
    property string actionLabel: ""
    // Restore look (success, restore icon) or delete look; by the label unless set.
    property var restoreLook: undefined
    readonly property bool restoreShown: root.restoreLook !== undefined ? root.restoreLook === true
                                          : ReviewPlanWordListRules.isRestoreLabel(root.actionLabel)
    property bool actionEnabled: true
    property string emptyText: ""
    // A host that tracks playing itself names the word; else the panel shows its newest play.
    property string playingWord: ""
    property string playingKey: ""
    property int playGeneration: 0
    property real inset: 0
    property bool showBorder: false
    property bool showDividers: false
    property string searchText: ""
    readonly property var shownWords: ReviewPlanWordListRules.matching(root.words, root.searchText)
    readonly property int tickedCount: Object.keys(root.selectedWords).length

    signal wordSelected(string word, bool ticked)
    signal actionRequested()
    // `generation` comes back through playEnded once the play is over.
    signal playRequested(var entry, int generation)

    // Only the newest play ends the playing look, so an older one ending late leaves it on.
    function playEnded(generation) {
        if (generation === root.playGeneration)
            root.playingKey = ""
    }

    color: AppDesignTheme.surface
    border.width: root.showBorder ? 1 : 0
    border.color: AppDesignTheme.border

    Text {
        objectName: "review-word-list-empty"
        visible: root.words.length === 0
        anchors.centerIn: parent
        textFormat: Text.PlainText
        text: root.emptyText
        color: AppDesignTheme.textMuted
        font.pixelSize: AppFontSizes.s14
    }

    Item {
        anchors.fill: parent
        anchors.margins: root.inset
        visible: root.words.length > 0

        Row {
            id: head
            width: parent.width
            spacing: 12
            PButton {
                id: action
                objectName: "review-word-list-action"
                anchors.verticalCenter: parent.verticalCenter
                label: ReviewPlanWordListRules.actionText(root.actionLabel, root.tickedCount)
                icon: root.restoreShown ? "restore" : "delete_outline"
                severity: root.restoreShown ? PSeverity.Success : PSeverity.Danger
                disabled: !root.actionEnabled
                onPressed: root.actionRequested()
            }
            PSearchField {
                objectName: "review-word-list-search"
                width: head.width - action.width - head.spacing
                implicitHeight: 40
                placeholder: "search.word.chinese.orDefinition"
                onChanged: text => root.searchText = text
                onSubmitted: field.focus = false
                onClear: root.searchText = ""
                onTapOutside: field.focus = false
            }
        }

        Text {
            objectName: "review-word-list-no-match"
            anchors.centerIn: list
            visible: list.count === 0
            text: UiTexts.tr("common.noMatching.words")
            color: AppDesignTheme.textMuted
            font.pixelSize: AppFontSizes.s14
        }

        ListView {
            id: list
            objectName: "review-word-list"
            anchors.top: head.bottom
            anchors.topMargin: 12
            anchors.bottom: parent.bottom
            width: parent.width
            clip: true
            spacing: root.showDividers ? 0 : 4
            model: root.shownWords
            delegate: Rectangle {
                required property var modelData
                required property int index
                objectName: "review-word-list-row-" + index
                width: ListView.view.width
                height: 48
                color: "transparent"
                border.width: root.showDividers ? 1 : 0
                border.color: AppDesignTheme.border
                CheckBox {
                    id: tick
                    anchors.verticalCenter: parent.verticalCenter
                    checked: root.selectedWords[modelData.word] === true
                    onToggled: root.wordSelected(modelData.word, checked)
                }
                Column {
                    anchors.left: tick.right
                    anchors.right: play.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        width: parent.width
                        textFormat: Text.PlainText
                        text: modelData.word
                        elide: Text.ElideRight
                        font.bold: true
                        font.pixelSize: AppFontSizes.s15
                        color: AppDesignTheme.textPrimary
                    }
                    Text {
                        width: parent.width
                        visible: text !== ""
                        textFormat: Text.PlainText
                        text: modelData.trans_str || ""
                        elide: Text.ElideRight
                        font.pixelSize: AppFontSizes.s12
                        color: AppDesignTheme.textSecondary
                    }
                }
                PButton {
                    id: play
                    readonly property string rowKey: ReviewPlanWordListRules.rowKey(modelData)
                    readonly property bool playing: root.playingWord === modelData.word
                                                    || (root.playingKey !== "" && root.playingKey === rowKey)
                    objectName: "review-word-list-play-" + index
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: true
                    iconOnly: true
                    icon: play.playing ? "graphic_eq" : "volume_up"
                    loading: play.playing
                    tooltip: "common.play"
                    onPressed: {
                        root.playGeneration += 1
                        root.playingKey = play.rowKey
                        root.playRequested(modelData, root.playGeneration)
                    }
                }
            }
        }
    }
}
