import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvanta.Shell

// The report form: the section's words with a filter beside (or above) the report editor. Every
// value and action goes through the form controller.
Item {
    id: root
    objectName: "word-error-report-form"

    property QtObject form: null
    property bool compact: false
    // Laid out by the window's width, as the presentation is; the host hands it in.
    property bool narrow: root.width < 600
    readonly property bool submitting: root.form ? root.form.submitting : false
    readonly property var words: root.form ? root.form.showingWords : []
    readonly property var attachments: root.form ? root.form.attachments : []
    readonly property string imageSource: root.form ? root.form.selectedWordImageSource : ""
    readonly property bool listShown: !root.narrow || (root.form && root.form.filterText.trim().length > 0)

    implicitHeight: 720

    function tr(key, args) { return UiTexts.tr(key, args) }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            Label {
                Layout.fillWidth: true
                text: root.tr("common.errors.occur.section")
                font.bold: true
                font.pixelSize: root.narrow ? 17 : 21
            }
            ToolButton {
                objectName: "word-error-report-close"
                text: "\u2715"
                enabled: !root.submitting
                ToolTip.visible: hovered
                ToolTip.text: root.tr("common.close")
                onClicked: root.form.closeRequested()
            }
        }

        GridLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            columns: root.narrow ? 1 : 2
            columnSpacing: 16
            rowSpacing: 12

            // The word list.
            Rectangle {
                Layout.fillWidth: true
                Layout.fillHeight: !root.narrow
                Layout.preferredWidth: 1
                // The column's own height in the single column: the field, then the list or the
                // empty text while shown.
                Layout.preferredHeight: root.narrow
                    ? 16 + 40 + (wordList.visible ? 150 + wordColumn.spacing : 0)
                      + (noWords.visible ? noWords.implicitHeight + wordColumn.spacing : 0)
                    : -1
                border.color: "#D9DCE6"
                radius: 8
                ColumnLayout {
                    id: wordColumn
                    anchors.fill: parent
                    anchors.margins: 8
                    TextField {
                        objectName: "word-error-report-filter"
                        Layout.fillWidth: true
                        Layout.preferredHeight: root.narrow ? 40 : 48
                        placeholderText: root.tr("dictation.feedback.wordSearch.label")
                        text: root.form ? root.form.filterText : ""
                        onTextEdited: root.form.filterText = text
                    }
                    ListView {
                        id: wordList
                        objectName: "word-error-report-words"
                        Layout.fillWidth: true
                        Layout.fillHeight: !root.narrow
                        Layout.preferredHeight: root.narrow ? 150 : -1
                        visible: root.listShown && root.words.length > 0
                        clip: true
                        model: root.words
                        ScrollBar.vertical: ScrollBar {}
                        delegate: ItemDelegate {
                            required property var modelData
                            required property int index
                            objectName: "word-error-report-word-" + index
                            width: ListView.view ? ListView.view.width : 0
                            text: modelData.label
                            font.bold: modelData.selected
                            highlighted: modelData.selected
                            onClicked: root.form.selectWordAt(index)
                        }
                    }
                    Label {
                        id: noWords
                        objectName: "word-error-report-no-words"
                        visible: root.listShown && root.words.length === 0
                        text: root.tr("common.noMatching.words")
                        color: "#7B7F8F"
                    }
                    Item { Layout.fillHeight: true; visible: !root.narrow && !wordList.visible }
                }
            }

            // The report editor.
            ScrollView {
                id: editorScroll
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                contentWidth: availableWidth
                ColumnLayout {
                    width: editorScroll.availableWidth
                    spacing: 10

                    Label { text: root.tr("common.original.word.text") }
                    RowLayout {
                        Layout.fillWidth: true
                        TextField {
                            objectName: "word-error-report-original"
                            Layout.fillWidth: true
                            readOnly: true
                            placeholderText: root.tr("common.original.word")
                            text: root.form ? root.form.originalText : ""
                            TapHandler {
                                enabled: root.form && !root.form.playingWordAudio
                                onTapped: root.form.playRequested()
                            }
                        }
                        ToolButton {
                            objectName: "word-error-report-play"
                            text: root.form && root.form.playingWordAudio ? "\u266B" : "\u25B6"
                            enabled: root.form && !root.form.playingWordAudio
                            ToolTip.visible: hovered
                            ToolTip.text: root.tr("common.play.audio")
                            onClicked: root.form.playRequested()
                        }
                    }
                    Label { text: root.tr("common.shortcut.toggle.translation") }
                    TextField {
                        objectName: "word-error-report-translation"
                        Layout.fillWidth: true
                        text: root.form ? root.form.translationText : ""
                        onTextEdited: root.form.translationText = text
                    }
                    Label { text: root.tr("phonetic.label") }
                    TextField {
                        objectName: "word-error-report-phonetic"
                        Layout.fillWidth: true
                        text: root.form ? root.form.phoneticText : ""
                        onTextEdited: root.form.phoneticText = text
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 10
                        Rectangle {
                            objectName: "word-error-report-image"
                            visible: root.imageSource.length > 0
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            Layout.fillHeight: true
                            Layout.minimumHeight: 96
                            radius: 8
                            color: "#F5F6FA"
                            Image {
                                id: wordImage
                                anchors.fill: parent
                                anchors.margins: 4
                                fillMode: Image.PreserveAspectFit
                                source: root.imageSource.startsWith("http") ? root.imageSource : ""
                                asynchronous: true
                            }
                            Label {
                                anchors.centerIn: parent
                                visible: wordImage.status !== Image.Ready
                                text: "\u2298"
                                color: "#A0A3AF"
                            }
                        }
                        DropArea {
                            id: dropArea
                            objectName: "word-error-report-drop-area"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 3
                            Layout.preferredHeight: attachmentBox.implicitHeight
                            enabled: !root.submitting
                            onEntered: root.form.dragging = true
                            onExited: root.form.dragging = false
                            onDropped: (drop) => { if (drop.hasUrls) root.form.dropRequested(drop.urls) }
                            Rectangle {
                                id: attachmentBox
                                anchors.fill: parent
                                implicitHeight: attachmentColumn.implicitHeight + 20
                                radius: 8
                                border.width: root.form && root.form.dragging ? 2 : 1
                                border.color: root.form && root.form.dragging ? "#5B6CFF" : "#E3E5EC"
                                color: root.form && root.form.dragging ? "#E6E9FF" : "#FAFBFD"
                                ColumnLayout {
                                    id: attachmentColumn
                                    anchors.left: parent.left
                                    anchors.right: parent.right
                                    anchors.top: parent.top
                                    anchors.margins: 10
                                    ItemDelegate {
                                        objectName: "word-error-report-attach"
                                        Layout.fillWidth: true
                                        enabled: !root.submitting
                                        onClicked: root.form.pickRequested()
                                        contentItem: ColumnLayout {
                                            Label { text: root.tr("common.additional.accessories.optional"); font.bold: true }
                                            Label { text: root.tr("common.click.select.mediaDrop"); color: "#7B7F8F"; wrapMode: Text.Wrap; Layout.fillWidth: true }
                                        }
                                    }
                                    Repeater {
                                        model: root.attachments
                                        delegate: RowLayout {
                                            required property var modelData
                                            required property int index
                                            objectName: "word-error-report-attachment-" + index
                                            Layout.fillWidth: true
                                            Label { text: modelData.image ? "\u25A3" : "\u266A" }
                                            Label {
                                                Layout.fillWidth: true
                                                text: modelData.text
                                                elide: Text.ElideRight
                                                TapHandler {
                                                    onTapped: if (!modelData.image) root.form.playAttachmentRequested(index)
                                                }
                                            }
                                            ToolButton {
                                                objectName: "word-error-report-remove-" + index
                                                text: "\u2715"
                                                enabled: !root.submitting
                                                ToolTip.visible: hovered
                                                ToolTip.text: root.tr("common.remove.attachment")
                                                onClicked: root.form.removeRequested(index)
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }

                    TextArea {
                        objectName: "word-error-report-detail"
                        Layout.fillWidth: true
                        Layout.preferredHeight: (root.narrow ? 6 : 10) * 20
                        wrapMode: TextArea.Wrap
                        placeholderText: root.tr("dictation.feedback.wordError.hint")
                        text: root.form ? root.form.detailText : ""
                        onTextChanged: if (root.form && root.form.detailText !== text) root.form.detailText = text
                        background: Rectangle { radius: 8; border.color: "#D9DCE6" }
                    }

                    Button {
                        objectName: "word-error-report-submit"
                        Layout.fillWidth: true
                        text: (root.submitting ? "\u231B " : "\u27A4 ") + root.tr("common.delivering.wrong.information")
                        enabled: !root.submitting
                        onClicked: root.form.submitRequested()
                    }
                }
            }
        }
    }
}
