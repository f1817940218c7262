import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.Router
import Corvanta.LearningNotes

// One of the learner's notes in the editor: the own note and the classmates' notes as two tabs
// in a card. A page of its own sits in the tool navigation shell; inside the my-notes split it
// is embedded and closes through `closeAction`. Leaving with unsaved changes asks first.
FocusScope {
    id: page
    objectName: "learning-note-editor-page"

    property var routeState: null
    property var router: null
    property var user: null
    // The note to edit: only its word is used.
    property var note: null
    property bool embedded: false
    property var closeAction: null
    readonly property string word: page.note && page.note.word ? page.note.word : ""
    readonly property alias pageState: pageState
    // The router's own edge swipe would pop past the unsaved changes; this page asks instead.
    readonly property bool hasOwnBackSwipe: pageState.unsavedChanges

    signal saved()

    focus: true

    LearningNoteEditorPageState {
        id: pageState
        editor: ownNote.state
        closable: typeof page.closeAction === "function"
        navigatorCanPop: AppNavigation.router !== null && AppNavigation.router.canPop
        keyboardRectangle: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle
                                                  : Qt.rect(0, 0, 0, 0)
        onCloseEditorRequested: {
            if (typeof page.closeAction === "function")
                page.closeAction()
            else if (AppNavigation.router)
                AppNavigation.router.maybePopAppPage()
        }
    }

    Keys.onBackPressed: event => {
        event.accepted = true
        pageState.requestClose(page)
    }

    AppEdgeBackSwipe {
        anchors.fill: parent
        edgeWidth: 96
        active: !page.embedded && pageState.unsavedChanges
        onBack: pageState.requestClose(page)

        ToolNavigationShell {
            anchors.fill: parent
            destination: ToolDestination.Notes
            // The shell's floating back button pops without asking, so it goes while edits
            // are unsaved and the bar's guarded back button stays.
            mobileNavigation: !page.embedded && !pageState.unsavedChanges

            Rectangle {
                anchors.fill: parent
                color: AppDesignTheme.canvas

                Item {
                    id: toolbarSlot
                    width: parent.width
                    height: pageState.keyboardOpen ? 0 : 60
                    visible: !pageState.keyboardOpen

                    ToolPageAppBar {
                        objectName: "learning-note-editor-toolbar"
                        anchors.fill: parent
                        title: "common.edit"
                        showBack: pageState.showBackButton
                        backButtonKey: "learning-note-editor-back-button"
                        onBack: pageState.requestClose(page)
                    }
                }

                Rectangle {
                    objectName: "learning-note-editor-card"
                    anchors.top: toolbarSlot.bottom
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 20
                    radius: 12
                    color: AppDesignTheme.surface
                    border.color: AppDesignTheme.border
                    border.width: 1

                    PTabMenu {
                        id: tabs
                        objectName: "learning-note-editor-tabs"
                        width: parent.width
                        height: pageState.keyboardOpen ? 0 : 50
                        visible: !pageState.keyboardOpen
                        scrollable: false
                        activeIndex: pageState.currentTab
                        items: [
                            PMenuNode { key: "learning-note-editor-tab-mine"; label: UiTexts.tr("common.my.notes") },
                            PMenuNode { key: "learning-note-editor-tab-classmate"; label: UiTexts.tr("common.classmate.notes") }
                        ]
                        onChange: index => pageState.selectTab(index)
                    }

                    // Both tabs stay built; only the strip switches them.
                    StackLayout {
                        anchors.top: tabs.bottom
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        anchors.margins: 1
                        currentIndex: pageState.currentTab

                        TiptapLearningNoteEditor {
                            id: ownNote
                            user: page.user
                            word: page.word
                            translation: ""
                            borderRadius: pageState.editorRadii
                            onNoteSaved: page.saved()
                        }
                        ClassmateNotesPanel {
                            user: page.user
                            word: page.word
                        }
                    }
                }
            }
        }
    }
}
