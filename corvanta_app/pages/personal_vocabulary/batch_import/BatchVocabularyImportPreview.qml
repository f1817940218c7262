import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tessera
import Corvanta.Shell

// The parser's reading of the first lines: line number, word, phonetic and meaning, a heading
// across the row for chapter and section lines, a note where a line gives no word.
ColumnLayout {
    id: preview

    property var rows: []
    property string more: ""
    property bool compact: false

    readonly property real lineWidth: 40
    readonly property real wordWidth: (width - lineWidth) * (compact ? 0.42 : 0.34)
    readonly property real phoneticWidth: compact ? 0 : (width - lineWidth) * 0.2
    spacing: 4

    Text {
        Layout.fillWidth: true
        text: UiTexts.tr("personalVocabulary.import.preview.title")
        textFormat: Text.PlainText
        font.bold: true
        font.pixelSize: preview.compact ? AppFontSizes.s14 : AppFontSizes.s15
        color: AppDesignTheme.textPrimary
        elide: Text.ElideRight
    }

    Rectangle {
        Layout.fillWidth: true
        Layout.fillHeight: true
        radius: 8
        color: AppDesignTheme.surface
        border.width: 1
        border.color: AppDesignTheme.border
        clip: true

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 6
            spacing: 0

            Row {
                id: headings
                Layout.fillWidth: true
                height: 24
                Repeater {
                    model: [
                        {text: UiTexts.tr("personalVocabulary.import.preview.line"), width: preview.lineWidth},
                        {text: UiTexts.tr("word.label"), width: preview.wordWidth},
                        {text: UiTexts.tr("phonetic.label"), width: preview.phoneticWidth},
                        {text: UiTexts.tr("personalVocabulary.import.preview.meaning"),
                         width: preview.width - preview.lineWidth - preview.wordWidth - preview.phoneticWidth - 12}
                    ]
                    Text {
                        required property var modelData
                        width: modelData.width
                        visible: width > 0
                        height: headings.height
                        leftPadding: 4
                        rightPadding: 4
                        verticalAlignment: Text.AlignVCenter
                        text: modelData.text
                        textFormat: Text.PlainText
                        font.bold: true
                        font.pixelSize: AppFontSizes.s13
                        color: AppDesignTheme.textMuted
                        elide: Text.ElideRight
                    }
                }
            }

            ListView {
                id: list
                objectName: "batch-import-preview-list"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                model: preview.rows
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                delegate: Item {
                    id: row
                    required property var modelData
                    required property int index
                    objectName: "batch-import-preview-row-" + index
                    width: ListView.view.width
                    height: 26

                    Text {
                        width: preview.lineWidth
                        height: row.height
                        leftPadding: 4
                        verticalAlignment: Text.AlignVCenter
                        text: String(row.modelData.line)
                        textFormat: Text.PlainText
                        font.pixelSize: AppFontSizes.s13
                        color: AppDesignTheme.textMuted
                    }
                    Text {
                        objectName: "batch-import-preview-heading"
                        visible: row.modelData.heading
                        x: preview.lineWidth
                        width: row.width - preview.lineWidth
                        height: row.height
                        leftPadding: 4
                        verticalAlignment: Text.AlignVCenter
                        text: row.modelData.word
                        textFormat: Text.PlainText
                        font.bold: true
                        font.pixelSize: AppFontSizes.s13
                        color: AppDesignTheme.primary
                        elide: Text.ElideRight
                    }
                    Row {
                        visible: !row.modelData.heading
                        x: preview.lineWidth
                        height: row.height
                        Text {
                            objectName: "batch-import-preview-word"
                            width: preview.wordWidth
                            height: row.height
                            leftPadding: 4
                            rightPadding: 4
                            verticalAlignment: Text.AlignVCenter
                            text: row.modelData.word
                            textFormat: Text.PlainText
                            font.bold: !row.modelData.note
                            font.pixelSize: AppFontSizes.s13
                            color: row.modelData.note ? AppDesignTheme.textMuted : AppDesignTheme.textPrimary
                            elide: Text.ElideRight
                        }
                        Text {
                            objectName: "batch-import-preview-phonetic"
                            width: preview.phoneticWidth
                            visible: width > 0
                            height: row.height
                            leftPadding: 4
                            rightPadding: 4
                            verticalAlignment: Text.AlignVCenter
                            text: row.modelData.phonetic
                            textFormat: Text.PlainText
                            font.pixelSize: AppFontSizes.s13
                            color: AppDesignTheme.textSecondary
                            elide: Text.ElideRight
                        }
                        Text {
                            objectName: "batch-import-preview-meaning"
                            width: row.width - preview.lineWidth - preview.wordWidth - preview.phoneticWidth
                            height: row.height
                            leftPadding: 4
                            rightPadding: 4
                            verticalAlignment: Text.AlignVCenter
                            text: row.modelData.meaning
                            textFormat: Text.PlainText
                            font.italic: row.modelData.note
                            font.pixelSize: AppFontSizes.s13
                            color: row.modelData.note ? AppDesignTheme.textMuted : AppDesignTheme.textPrimary
                            elide: Text.ElideRight
                        }
                    }
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: AppDesignTheme.border
                        opacity: 0.6
                    }
                }

                Text {
                    anchors.centerIn: parent
                    width: parent.width - 24
                    visible: list.count === 0
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: UiTexts.tr("personalVocabulary.import.preview.empty")
                    textFormat: Text.PlainText
                    font.pixelSize: AppFontSizes.s13
                    color: AppDesignTheme.textMuted
                }
            }
        }
    }

    Text {
        objectName: "batch-import-preview-more"
        visible: preview.more !== ""
        Layout.fillWidth: true
        text: preview.more
        textFormat: Text.PlainText
        font.pixelSize: AppFontSizes.s13
        color: AppDesignTheme.textMuted
        elide: Text.ElideRight
    }
}
