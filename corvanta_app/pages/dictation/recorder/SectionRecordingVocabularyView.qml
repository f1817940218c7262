import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.SectionRecorder

// The vocabulary tab: every word of the section in stored order, read-only.
ColumnLayout {
    id: root

    property SectionRecordingConfigDialogState dialogState: null
    property bool wide: true

    objectName: "section-recording-vocabulary-view"
    spacing: 8

    PText {
        text: root.dialogState ? root.dialogState.vocabularyTitleText : ""
        textFormat: Text.PlainText
        translate: false
        font.weight: Font.Bold
    }
    ListView {
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        spacing: 4
        model: root.dialogState ? root.dialogState.vocabulary : []
        delegate: RowLayout {
            required property var modelData
            width: ListView.view.width
            spacing: 8
            CheckBox { checked: true; enabled: false }
            PTag { text: "#" + modelData.position }
            PText {
                text: modelData.word
                textFormat: Text.PlainText
                translate: false
                font.weight: Font.Bold
            }
            PText {
                visible: modelData.phonetic.length > 0
                text: modelData.phonetic
                textFormat: Text.PlainText
                translate: false
                color: AppDesignTheme.textSecondary
            }
            PText {
                Layout.fillWidth: true
                visible: modelData.translation.length > 0
                text: modelData.translation
                textFormat: Text.PlainText
                translate: false
                elide: Text.ElideRight
                maximumLineCount: 1
                color: AppDesignTheme.textSecondary
            }
            PTag {
                visible: root.wide
                text: UiTexts.tr("sectionRecorder.vocabulary.pending")
            }
        }
    }
}
