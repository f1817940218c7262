import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.PersonalVocabularyEditor

// The editor's workflow buttons: import (wide windows), split, generate audio (with the
// percentage while a batch runs) and save, each with its anchored popup; every one is disabled
// while the batch speech generation runs. The language grid and the voice popup live in the
// audio popup; choices there take effect at once.
Item {
    id: root
    objectName: "personal-vocabulary-editor-toolbar-card"

    required property PersonalVocabularyEditorPageState pageState
    readonly property bool busy: root.pageState.isGeneratingAllAudio
    readonly property bool narrow: root.pageState.narrow
    readonly property string audioText: UiTexts.tr("vocabularyEditor.generate.audio")

    implicitHeight: actions.implicitHeight + 5

    Flow {
        id: actions
        objectName: "editor-workflow-actions"
        width: parent.width
        spacing: 12
        // Flow has one spacing: wrapped lines sit 10 apart through each button's margin.

        PersonalVocabularyEditorWordCreationMenu {
            objectName: "editor-workflow-word-creation-popup"
            visible: !root.narrow
            pageState: root.pageState
            openOnTap: false
            controller: root.pageState.wordCreationPopupController
            child: PButton {
                objectName: "editor-workflow-import-button"
                severity: PSeverity.Info
                size: PSize.Medium
                icon: "file_upload"
                label: UiTexts.tr("common.introduction.data")
                disabled: root.busy
                onPressed: root.pageState.wordCreationPopupController.open()
            }
        }

        AppAnchoredPopupMenu {
            id: splitPopup
            objectName: "editor-chapter-split-popup"
            label: "common.split.chapter"
            openOnTap: false
            enabled: !root.busy
            popupWidth: 340
            arrowAlignment: AppPopupMenuArrowAlignment.Anchor
            controller: root.pageState.splitPopupController
            child: PButton {
                objectName: "editor-workflow-split-button"
                severity: PSeverity.Warning
                size: PSize.Medium
                icon: "call_split"
                label: UiTexts.tr(root.narrow ? "common.split.short" : "common.split.section")
                disabled: root.busy
                onPressed: root.pageState.splitPopupController.open()
            }
            items: [
                AppPopupMenuContent {
                    width: 340
                    content: Component {
                        PersonalVocabularyEditorSplitForm {
                            pageState: root.pageState
                        }
                    }
                }
            ]
            onSelected: value => { if (value === "split") root.pageState.splitChapterWords() }
        }

        AppAnchoredPopupMenu {
            id: audioPopup
            objectName: "editor-audio-generation-popup"
            label: "vocabularyEditor.generate.audio"
            openOnTap: false
            enabled: !root.busy
            popupWidth: root.pageState.audioPopupWidth
            arrowAlignment: AppPopupMenuArrowAlignment.Anchor
            controller: root.pageState.audioGenerationPopupController
            child: PButton {
                objectName: "editor-workflow-audio-button"
                severity: PSeverity.Help
                size: PSize.Medium
                icon: "record_voice_over"
                label: root.busy && root.pageState.audioGenerationTotal >= 1
                       ? root.audioText + " " + root.pageState.audioPercent + "%" : root.audioText
                disabled: root.busy
                Accessible.name: root.audioText
                onPressed: root.pageState.openAudioGeneration()
            }
            items: [
                AppPopupMenuContent {
                    width: root.pageState.audioPopupWidth
                    content: Component {
                        PersonalVocabularyEditorAudioGenerationControls {
                            width: root.pageState.audioPopupWidth
                            pageState: root.pageState
                        }
                    }
                }
            ]
            onSelected: value => { if (value === "generate_audio") root.pageState.generateAllAudio() }
        }

        PButton {
            objectName: "editor-workflow-save-button"
            severity: PSeverity.Success
            size: PSize.Medium
            icon: "save"
            label: UiTexts.tr("common.save.action")
            disabled: root.busy
            onPressed: root.pageState.saveWords()
        }
    }
}
