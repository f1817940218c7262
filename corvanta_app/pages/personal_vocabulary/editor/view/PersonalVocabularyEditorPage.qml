import QtQuick
import Corvanta.Shell
import Corvanta.Router
import Corvanta.PersonalVocabularyEditor

// The vocabulary editor page of the five page ids. Every way out passes the unsaved-changes
// guard: the bar's back button and the narrow edge swipe ask through requestExit, the back key,
// Escape and the mouse's back button through the guard's onPopInvoked. The router's own swipe
// is not given to this page.
FocusScope {
    id: page
    objectName: "personal-vocabulary-editor-page"

    property var routeState: null
    property var router: null
    readonly property alias pageState: pageState
    readonly property bool hasOwnBackSwipe: true
    readonly property bool narrow: pageState.narrow

    focus: true

    PersonalVocabularyEditorPageState {
        id: pageState
        pageKey: page.routeState ? page.routeState.pageKey : ""
        view: page
        windowWidth: page.Window.width > 0 ? page.Window.width : page.width
    }

    // The pop guard: a plain pop is refused and reported, the controller decides.
    Keys.onBackPressed: event => {
        event.accepted = true
        pageState.popInvoked()
    }
    Keys.onEscapePressed: event => {
        event.accepted = true
        if (!pageState.isExitPromptOpen)
            pageState.popInvoked()
    }
    Shortcut {
        sequences: [StandardKey.Back, "Esc", "Back"]
        context: Qt.WindowShortcut
        enabled: page.visible && pageState.ready && !pageState.isExitPromptOpen
        onActivated: pageState.popInvoked()
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.BackButton
        onPressed: mouse => {
            mouse.accepted = true
            pageState.popInvoked()
        }
    }

    AppEdgeBackSwipe {
        id: swipe
        anchors.fill: parent
        edgeWidth: 96
        active: page.narrow
        onBack: pageState.requestExit()

        // The app's message host is the root view's: toasts draw above this page.
        PersonalVocabularyEditorView {
            anchors.fill: parent
            visible: pageState.ready
            pageState: pageState
        }
    }
}
