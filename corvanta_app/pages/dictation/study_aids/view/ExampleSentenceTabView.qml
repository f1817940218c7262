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
        id: model
        controller: root.controller
    }

    Item {
        objectName: "example-sentence-empty"
        anchors.fill: parent
        visible: model.empty && !model.showFilters
        PEmptyState {
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 320)
            icon: "menu_book"
            message: model.emptyText
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        visible: model.showFilters
        spacing: 8

        Flow {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: [
                    { key: "common.shortcut.toggle.translation", on: model.showTranslation, live: true },
                    { key: "common.original.word.text", on: model.showWord, live: true },
                    { key: "study.short.sentence", on: model.showShort, live: true },
                    { key: "study.word.groups", on: false, live: false }
                ]
                delegate: CheckBox {
                    required property var modelData
                    required property int index
                    objectName: "dictation-example-filter-" + UiTexts.tr(modelData.key)
                    text: UiTexts.tr(modelData.key)
                    checked: modelData.on
                    enabled: modelData.live
                    font.pixelSize: 13
                    onToggled: {
                        if (index === 0) model.toggleTranslation()
                        else if (index === 1) model.toggleWord()
                        else if (index === 2) model.toggleShort()
                    }
                }
            }
            PButton {
                objectName: "example-favorite-all"
                label: UiTexts.tr("study.favorite.all")
                severity: PSeverity.Success
                icon: "star"
                size: PSize.Small
                disabled: model.empty
                onPressed: model.favoriteAll()
            }
        }

        PEmptyState {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: model.empty
            icon: "menu_book"
            message: model.emptyText
        }

        ListView {
            id: list
            objectName: "example-sentence-list"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !model.empty
            clip: true
            spacing: 28
            model: model.cards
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
                                model: model.menuItems(card.index)
                                delegate: MenuItem {
                                    required property var modelData
                                    text: modelData.label
                                    onTriggered: model.runAction(card.index, modelData.name,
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
                    showTerm: model.showWord
                    surfaceKey: card.modelData.surfaceKey
                    sentenceKey: card.modelData.sentenceKey
                    audioText: card.modelData.audioText
                    menuItems: model.menuItems(card.index)
                    createAudioPlayer: parentItem => model.createAudioPlayer(card.index, parentItem)
                    onActionChosen: (action, text, selection) =>
                                    model.runAction(card.index, action, text, selection)
                    onAudioClosed: model.closeAudio(card.modelData.surfaceKey)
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
