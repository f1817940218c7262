import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.LearningNotes

// The learner's own note of one word in the rich-text editor. Each load shows the spinner and
// then a fresh web view.
Item {
    id: root

    property var user: null
    property string word: ""
    property string translation: ""
    property var borderRadius: [0, 0, 16, 16]
    // The study panel hands its notes tab in: its word, translation and account.
    property var notes: null
    property var controller: null
    readonly property alias state: editorState

    signal noteSaved()

    objectName: "learning-note-editor"

    TiptapLearningNoteEditorState {
        id: editorState
        user: root.notes && root.notes.user !== undefined ? root.notes.user : root.user
        word: root.notes && root.notes.word !== undefined ? root.notes.word : root.word
        translation: root.notes && root.notes.translation !== undefined ? root.notes.translation
                                                                         : root.translation
        webView: tiptap.item ? tiptap.item.viewState : null
        onSaved: {
            root.noteSaved()
            if (root.controller && root.controller.noteSaved)
                root.controller.noteSaved()
        }
    }

    PProgressSpinner {
        visible: editorState.loading
        anchors.centerIn: parent
        size: 24
        strokeWidth: 4
    }

    Loader {
        id: tiptap
        anchors.fill: parent
        active: !editorState.loading
        sourceComponent: LearningNoteTiptapView {
            html: editorState.currentHtml
            isLocal: editorState.showingLocal
            saving: editorState.busy
            placeholder: editorState.placeholderText
            host: editorState
            borderRadius: root.borderRadius
        }
    }
}
