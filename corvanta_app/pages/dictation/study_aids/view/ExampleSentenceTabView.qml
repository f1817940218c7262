import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.DictationStudyAids

// The examples tab: four filter switches and "favourite all" above the current word's sentence
// cards, or the tab's empty state.
Item {
    id: root

    // The study controller; the panel sets it.
    property QtObject controller: null

    objectName: "example-sentence-tab"

    ExampleSentenceTabModel {
        id: tabModel
        controller: root.controller
    }

    Item {
        objectName: "example-sentence-empty"
        anchors.fill: parent
        visible: tabModel.empty && !tabModel.showFilters
        PEmptyState {
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 320)
            icon: "menu_book"
            message: tabModel.emptyText
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        visible: tabModel.showFilters
        spacing: 8

        Flow {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: [
                    { key: "common.shortcut.toggle.translation", on: tabModel.showTranslation, live: true },
                    { key: "common.original.word.text", on: tabModel.showWord, live: true },
                    { key: "study.short.sentence", on: tabModel.showShort, live: true },
                    { key: "study.word.groups", on: false, live: false }
                ]
                delegate: CheckBox {
                    required property var modelData
                    required property int index
                    objectName: "dictation-example-filter-" + UiTexts.tr(modelData.key)
                    text: UiTexts.tr(modelData.key)
                    contentItem: PControlLabel {}
                    checked: modelData.on
                    enabled: modelData.live
                    font.pixelSize: 13
                    onToggled: {
                        if (index === 0) tabModel.toggleTranslation()
                        else if (index === 1) tabModel.toggleWord()
                        else if (index === 2) tabModel.toggleShort()
                    }
                }
            }
            PButton {
                objectName: "example-favorite-all"
                label: UiTexts.tr("study.favorite.all")
                severity: PSeverity.Success
                icon: "star"
                size: PSize.Small
                disabled: tabModel.empty
                onPressed: tabModel.favoriteAll()
            }
        }

        PEmptyState {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: tabModel.empty
            icon: "menu_book"
            message: tabModel.emptyText
        }

        ListView {
            id: list
            objectName: "example-sentence-list"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !tabModel.empty
            clip: true
            spacing: 28
            model: tabModel.cards
            delegate: ColumnLayout {
                id: card
                required property var modelData
                required property int index
                objectName: "example-card-" + index
                width: list.width
                spacing: 6
                RowLayout {
                    Layout.fillWidth: true
                    Text {
                        text: card.modelData.number
                        textFormat: Text.PlainText
                        font.family: "Noto Serif"
                        font.italic: true
                        font.pixelSize: 14
                        color: ThemeController.design.textSecondary
                    }
                    Rectangle {
                        visible: card.modelData.source.length > 0
                        radius: 4
                        color: ThemeController.design.surfaceMuted
                        implicitWidth: tag.implicitWidth + 10
                        implicitHeight: tag.implicitHeight + 4
                        Text {
                            id: tag
                            anchors.centerIn: parent
                            text: card.modelData.source
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                            color: ThemeController.design.textMuted
                        }
                    }
                    Item { Layout.fillWidth: true }
                    PButton {
                        objectName: "example-menu-" + card.modelData.sentenceKey
                        iconOnly: true
                        text: true
                        icon: "more_horiz"
                        iconSize: 18
                        tooltip: UiTexts.tr("example.actions")
                        onPressed: cardMenu.open()
                        Menu {
                            id: cardMenu
                            Repeater {
                                model: tabModel.menuItems(card.index)
                                delegate: MenuItem {
                                    required property var modelData
                                    text: modelData.label
                                    contentItem: PControlLabel {}
                                    onTriggered: tabModel.runAction(card.index, modelData.name,
                                                                 card.modelData.sentence, false)
                                }
                            }
                        }
                    }
                }
                DictationInteractiveExampleSentence {
                    Layout.fillWidth: true
                    text: card.modelData.text
                    sentenceText: card.modelData.sentence
                    term: card.modelData.term
                    showTerm: tabModel.showWord
                    surfaceKey: card.modelData.surfaceKey
                    sentenceKey: card.modelData.sentenceKey
                    audioText: card.modelData.audioText
                    menuItems: tabModel.menuItems(card.index)
                    createAudioPlayer: parentItem => tabModel.createAudioPlayer(card.index, parentItem)
                    highlightKeeper: tabModel
                    onActionChosen: (action, text, selection) =>
                                    tabModel.runAction(card.index, action, text, selection)
                    onAudioClosed: tabModel.closeAudio(card.modelData.surfaceKey)
                }
                Text {
                    Layout.fillWidth: true
                    visible: card.modelData.translation.length > 0
                    text: card.modelData.translation
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 14
                    lineHeight: 1.6
                    color: Qt.rgba(ThemeController.design.textPrimary.r,
                                   ThemeController.design.textPrimary.g,
                                   ThemeController.design.textPrimary.b, 0.76)
                }
            }
        }
    }
}
