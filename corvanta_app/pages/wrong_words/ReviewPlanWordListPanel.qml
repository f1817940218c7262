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
    // Restore look (success, restore icon) or delete look.
    property bool restoreLook: true
    property bool actionEnabled: true
    property string emptyText: ""
    property string playingWord: ""
    property real inset: 0
    property bool showBorder: false
    property bool showDividers: false
    property string searchText: ""
    readonly property var shownWords: ReviewPlanWordListRules.matching(root.words, root.searchText)
    readonly property int tickedCount: Object.keys(root.selectedWords).length

    signal wordSelected(string word, bool ticked)
    signal actionRequested()
    signal playRequested(var entry)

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
                icon: root.restoreLook ? "restore" : "delete_outline"
                severity: root.restoreLook ? PSeverity.Success : PSeverity.Danger
                disabled: !root.actionEnabled
                onPressed: root.actionRequested()
            }
            PInputText {
                objectName: "review-word-list-search"
                width: head.width - action.width - head.spacing
                implicitHeight: 40
                size: PSize.Medium
                placeholder: "search.word.chinese.orDefinition"
                icon: "search"
                onChanged: text => root.searchText = text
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
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: true
                    iconOnly: true
                    icon: root.playingWord === modelData.word ? "graphic_eq" : "volume_up"
                    loading: root.playingWord === modelData.word
                    tooltip: "common.play"
                    onPressed: root.playRequested(modelData)
                }
            }
        }
    }
}
