import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.PersonalVocabularyEditor

// The three ways to add words (an empty row, the batch import, a section file) as an anchored
// menu around the anchor its user gives: the floating round add button, which opens it on a
// tap, or the toolbar's import button, which opens it through its controller.
AppAnchoredPopupMenu {
    id: root

    required property PersonalVocabularyEditorPageState pageState

    label: "common.add.word"
    enabled: !root.pageState.isGeneratingAllAudio
    controller: root.pageState.addWordMenuController
    arrowAlignment: AppPopupMenuArrowAlignment.Anchor
    items: [
        AppPopupMenuItem {
            objectName: "editor-word-creation-add_word"
            value: "add_word"
            label: UiTexts.tr("common.add.word")
            icon: "add"
            severity: PSeverity.Secondary
        },
        AppPopupMenuItem {
            objectName: "editor-word-creation-batch_import_words"
            value: "batch_import_words"
            label: UiTexts.tr("common.importation.words")
            icon: "playlist_add"
            severity: PSeverity.Secondary
        },
        AppPopupMenuItem {
            objectName: "editor-word-creation-import_words_json"
            value: "import_words_json"
            label: UiTexts.tr("common.imports.json")
            icon: "upload_file"
            severity: PSeverity.Secondary
        }
    ]
    onSelected: value => root.pageState.handleWordCreationAction(value)
}
