import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.PersonalVocabularyEditor

// The batch speech progress under the toolbar: the bar and done/total, 8 px above and below.
// While the batch runs, back and the swipe wait for it; its cancel entry is the way out.
Item {
    id: root
    objectName: "personal-vocabulary-editor-audio-progress"

    required property PersonalVocabularyEditorPageState pageState

    implicitHeight: row.implicitHeight + 16

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 12
        PProgressBar {
            Layout.fillWidth: true
            Layout.preferredHeight: 9
            severity: "primary"
            valueIsFraction: true
            value: root.pageState.audioGenerationTotal > 0
                   ? root.pageState.audioProgressDone / root.pageState.audioGenerationTotal : 0
        }
        Text {
            objectName: "personal-vocabulary-editor-audio-progress-count"
            text: root.pageState.audioProgressDone + "/" + root.pageState.audioGenerationTotal
            textFormat: Text.PlainText
            font.pixelSize: AppFontSizes.s13
            font.bold: true
            color: AppDesignTheme.textSecondary
        }
        PButton {
            objectName: "personal-vocabulary-editor-audio-cancel"
            visible: root.pageState.isGeneratingAllAudio
            text: true
            size: PSize.Small
            severity: PSeverity.Secondary
            icon: "close"
            label: UiTexts.tr("common.cancel")
            onPressed: root.pageState.cancelPageOperations()
        }
    }
}
