import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Corvanta.Shell
import Corvanta.DictationImages
import Tessera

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

    // Stands in for a picture that cannot be shown.
    Component {
        id: imageOff
        Label {
            text: "\u2298"
            color: "#A0A3AF"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    // Dragging the editor's own column hides the keyboard, as dragging the body does.
    Connections {
        target: editorScroll.contentItem
        function onMovementStarted() { Qt.inputMethod.hide() }
    }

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

        // On a narrow window the whole body scrolls as one column, so the word list keeps its
        // height above the editor; on a wide one each column fills the body's height.
        Flickable {
            id: body
            objectName: "word-error-report-body"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            interactive: root.narrow
            contentWidth: width
            contentHeight: root.narrow ? grid.implicitHeight : height
            boundsBehavior: Flickable.StopAtBounds
            onMovementStarted: Qt.inputMethod.hide()
            ScrollBar.vertical: ScrollBar { visible: root.narrow }

            GridLayout {
                id: grid
                width: body.width
                height: root.narrow ? implicitHeight : body.height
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
                                contentItem: PControlLabel {}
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
                    Layout.fillHeight: !root.narrow
                    Layout.preferredWidth: 1
                    // In the single column the body scrolls, so the editor takes its whole height.
                    Layout.preferredHeight: root.narrow ? editorColumn.implicitHeight : -1
                    contentWidth: availableWidth
                    contentHeight: editorColumn.implicitHeight
                    ScrollBar.vertical.policy: root.narrow ? ScrollBar.AlwaysOff : ScrollBar.AsNeeded
                    ColumnLayout {
                        id: editorColumn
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
                                id: thumbnail
                                FocusWordImage {
                                    anchors.fill: parent
                                    anchors.margins: 4
                                    source: root.imageSource
                                    placeholder: imageOff
                                }
                                HoverHandler { id: thumbnailHover }
                                TapHandler { onTapped: imagePreview.open() }
                                ToolTip.visible: thumbnailHover.hovered && !imagePreview.visible
                                ToolTip.text: root.tr("common.preview.image")
                                Popup {
                                    id: imagePreview
                                    objectName: "word-error-report-image-preview"
                                    y: thumbnail.height + 6
                                    width: root.narrow ? 300 : 420
                                    padding: 8
                                    contentItem: FocusWordImage {
                                        implicitHeight: root.narrow ? 240 : 360
                                        source: imagePreview.visible ? root.imageSource : ""
                                        placeholder: imageOff
                                    }
                                    background: Rectangle { radius: 8; color: "#FFFFFF"; border.color: "#E3E5EC" }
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
                                    border.color: root.form && root.form.dragging ? AppDesignTheme.primary : "#E3E5EC"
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
                                                id: attachmentRow
                                                // All of the row but its remove button opens the attachment's preview.
                                                RowLayout {
                                                    objectName: "word-error-report-attachment-open-" + attachmentRow.index
                                                    Layout.fillWidth: true
                                                    Label { text: attachmentRow.modelData.image ? "\u25A3" : "\u266A" }
                                                    Label {
                                                        Layout.fillWidth: true
                                                        textFormat: Text.PlainText
                                                        text: attachmentRow.modelData.text
                                                        elide: Text.ElideRight
                                                    }
                                                    Label { text: attachmentRow.modelData.image ? "\u2315" : "\u25B6"; color: "#7B7F8F" }
                                                    TapHandler { onTapped: attachmentPreview.open() }
                                                }
                                                Popup {
                                                    id: attachmentPreview
                                                    objectName: "word-error-report-attachment-preview-" + attachmentRow.index
                                                    y: attachmentRow.height + 4
                                                    width: attachmentRow.modelData.image ? 300 : 130
                                                    padding: 8
                                                    // Decoded when shown, at the popup's size on this screen.
                                                    readonly property string previewSource: visible && attachmentRow.modelData.image
                                                        ? root.form.attachmentPreviewSource(attachmentRow.index, Math.ceil(284 * Screen.devicePixelRatio)) : ""
                                                    contentItem: Loader {
                                                        sourceComponent: attachmentRow.modelData.image ? picturePreview : audioPreview
                                                    }
                                                    Component {
                                                        id: picturePreview
                                                        Item {
                                                            implicitHeight: Math.max(240, previewImage.implicitHeight / Screen.devicePixelRatio)
                                                            ToolTip.visible: previewHover.hovered
                                                            ToolTip.text: root.tr("common.preview.image")
                                                            HoverHandler { id: previewHover }
                                                            Image {
                                                                id: previewImage
                                                                objectName: "word-error-report-attachment-image"
                                                                anchors.fill: parent
                                                                fillMode: Image.PreserveAspectFit
                                                                source: attachmentPreview.previewSource
                                                            }
                                                            Loader {
                                                                anchors.fill: parent
                                                                active: previewImage.status !== Image.Ready
                                                                sourceComponent: imageOff
                                                            }
                                                        }
                                                    }
                                                    Component {
                                                        id: audioPreview
                                                        ColumnLayout {
                                                            implicitHeight: 74 - 16
                                                            ToolButton {
                                                                objectName: "word-error-report-attachment-play"
                                                                Layout.alignment: Qt.AlignHCenter
                                                                text: "\u25B6"
                                                                ToolTip.visible: hovered
                                                                ToolTip.text: root.tr("common.play.audio")
                                                                onClicked: root.form.playAttachmentRequested(attachmentRow.index)
                                                            }
                                                            Label {
                                                                Layout.fillWidth: true
                                                                horizontalAlignment: Text.AlignHCenter
                                                                textFormat: Text.PlainText
                                                                text: attachmentRow.modelData.name
                                                                elide: Text.ElideMiddle
                                                            }
                                                        }
                                                    }
                                                    background: Rectangle { radius: 8; color: "#FFFFFF"; border.color: "#E3E5EC" }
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
                            textFormat: TextEdit.PlainText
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
}
