import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.DictationStudy
import Corvanta.DictationStudyAids

// The dictionary: the search bar, the network notice, the result card or the empty result, and
// the similar words. The study panel's tab follows the current word; the overlay does not.
Item {
    id: root

    // The study controller; the panel or the overlay sets it.
    property QtObject controller: null
    property bool followsCurrentWord: true

    objectName: "dictation-dictionary-view"

    DictationDictionaryViewModel {
        id: viewModel
        followsCurrentWord: root.followsCurrentWord
        controller: root.controller
    }

    DictationStudyEmpty {
        anchors.fill: parent
        visible: viewModel.noCurrentWord
        messageKey: "study.no.current.word"
    }

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.margins: 12
        visible: !viewModel.noCurrentWord
        contentWidth: width
        contentHeight: body.implicitHeight
        clip: true
        ColumnLayout {
            id: body
            width: flick.width
            spacing: 10

            RowLayout {
                Layout.fillWidth: true
                spacing: 0
                TextField {
                    id: field
                    objectName: "dictionary-search-field"
                    Layout.fillWidth: true
                    // A filling item asks for nothing, so a narrow panel does not push the
                    // button out.
                    Layout.preferredWidth: 0
                    Layout.preferredHeight: 40
                    font.pixelSize: 14
                    placeholderText: UiTexts.tr("common.enter.chinese.orEnglishWord")
                    text: viewModel.searchText
                    onTextEdited: viewModel.searchText = text
                    onAccepted: viewModel.submit()
                    rightPadding: clearButton.visible ? 32 : 8
                    ToolButton {
                        id: clearButton
                        objectName: "dictionary-search-clear"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        visible: field.text.length > 0
                        text: "×"
                        onClicked: {
                            field.text = ""
                            viewModel.clear()
                        }
                    }
                }
                PButton {
                    objectName: "dictionary-search-button"
                    label: UiTexts.tr("common.query")
                    severity: PSeverity.Primary
                    onPressed: viewModel.submit()
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                PIcon { glyph: "wifi"; size: 14; color: ThemeController.design.textMuted }
                Text {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 0
                    elide: Text.ElideRight
                    text: UiTexts.tr("content.network.check.use")
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: ThemeController.design.textSecondary
                }
            }

            ProgressBar {
                objectName: "dictionary-loading"
                Layout.fillWidth: true
                Layout.preferredHeight: 2
                visible: viewModel.loading
                indeterminate: true
            }

            Text {
                objectName: "dictionary-error"
                Layout.fillWidth: true
                visible: viewModel.errorText.length > 0
                text: viewModel.errorText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 13
                color: ThemeController.design.danger
            }

            ColumnLayout {
                objectName: "dictionary-result-card"
                Layout.fillWidth: true
                visible: viewModel.hasResult
                spacing: 8
                RowLayout {
                    Layout.fillWidth: true
                    Text {
                        objectName: "dictionary-headword"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 0
                        text: viewModel.headword
                        textFormat: Text.PlainText
                        font.family: "Noto Serif"
                        font.pixelSize: 28
                        font.weight: Font.DemiBold
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        wrapMode: Text.Wrap
                        color: ThemeController.design.textPrimary
                    }
                    PButton {
                        objectName: "dictionary-play"
                        iconOnly: true
                        text: true
                        icon: viewModel.headwordPlaying ? "graphic_eq" : "volume_up"
                        iconSize: 16
                        disabled: viewModel.headwordPlaying
                        tooltip: UiTexts.tr("common.play.audio")
                        onPressed: viewModel.playHeadword()
                    }
                    PButton {
                        objectName: "dictionary-favorite"
                        iconOnly: true
                        text: true
                        icon: viewModel.headwordFavorited ? "star" : "star_border"
                        iconSize: 17
                        foregroundColor: viewModel.headwordFavorited ? "#F59E0B"
                                                                  : ThemeController.design.textPrimary
                        disabled: viewModel.headwordFavoriting
                        tooltip: UiTexts.tr(viewModel.headwordFavorited
                                            ? "common.rejoining.personal.dictionary"
                                            : "common.join.personal.dictionary")
                        onPressed: viewModel.favoriteHeadword()
                    }
                }
                Text {
                    objectName: "dictionary-definitions"
                    Layout.fillWidth: true
                    text: viewModel.definitions
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 16
                    color: ThemeController.design.textPrimary
                }
            }

            PEmptyState {
                objectName: "dictionary-empty-result"
                Layout.fillWidth: true
                visible: !viewModel.hasResult && !viewModel.loading
                icon: "search"
                message: viewModel.emptyResultText
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: Math.max(45, header.implicitHeight + 16)
                color: ThemeController.design.surfaceMuted
                RowLayout {
                    id: header
                    anchors.fill: parent
                    anchors.margins: 8
                    Repeater {
                        model: [{ key: "common.similar.words.text", share: 5 },
                                { key: "common.definition", share: 5 },
                                { key: "common.collection.text", share: 2 }]
                        delegate: Text {
                            required property var modelData
                            Layout.fillWidth: true
                            Layout.preferredWidth: modelData.share
                            text: UiTexts.tr(modelData.key)
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: 15
                            font.bold: true
                            color: ThemeController.design.textPrimary
                        }
                    }
                }
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: ThemeController.design.border }
            Text {
                objectName: "dictionary-similar-empty"
                visible: viewModel.similarWords.length === 0
                text: viewModel.similarEmptyText
                textFormat: Text.PlainText
                font.pixelSize: 14
                color: ThemeController.design.textSecondary
            }
            Repeater {
                model: viewModel.similarWords
                delegate: ColumnLayout {
                    required property var modelData
                    required property int index
                    Layout.fillWidth: true
                    RowLayout {
                        objectName: "dictionary-similar-" + index
                        Layout.fillWidth: true
                        RowLayout {
                            Layout.fillWidth: true
                            Layout.preferredWidth: 5
                            Layout.minimumWidth: 0
                            Text {
                                Layout.fillWidth: true
                                Layout.minimumWidth: 0
                                elide: Text.ElideRight
                                text: modelData.word
                                textFormat: Text.PlainText
                                font.pixelSize: 15
                                maximumLineCount: 2
                                wrapMode: Text.Wrap
                                color: ThemeController.design.textPrimary
                            }
                            PButton {
                                iconOnly: true
                                text: true
                                icon: modelData.playing ? "graphic_eq" : "volume_up"
                                iconSize: 16
                                disabled: modelData.playing
                                tooltip: UiTexts.tr("common.play.audio")
                                onPressed: viewModel.playSimilar(index)
                            }
                        }
                        Text {
                            Layout.fillWidth: true
                            Layout.preferredWidth: 5
                            text: modelData.translation
                            textFormat: Text.PlainText
                            font.pixelSize: 15
                            maximumLineCount: 2
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                            color: ThemeController.design.textPrimary
                        }
                        Item {
                            Layout.fillWidth: true
                            Layout.preferredWidth: 2
                            implicitHeight: favorite.implicitHeight
                            PButton {
                                id: favorite
                                iconOnly: true
                                text: true
                                icon: modelData.favorited ? "star" : "star_border"
                                iconSize: 17
                                disabled: modelData.favoriting
                                tooltip: UiTexts.tr(modelData.favorited
                                                    ? "common.rejoining.personal.dictionary"
                                                    : "common.join.personal.dictionary")
                                onPressed: viewModel.favoriteSimilar(index)
                            }
                        }
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 1
                        visible: index < viewModel.similarWords.length - 1
                        color: ThemeController.design.border
                    }
                }
            }
        }
    }
}
