import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.Startup
import Corvanta.Router
import Corvanta.LearningNotes
import Corvanta.LearningNotesList

// The learner's own notes ("/home/notes"): a paged grid of note cards with a keyword search.
// A card opens its note in the editor: its own page on a narrow window, the split beside the
// list on a wide one.
Rectangle {
    id: page
    objectName: "learning-notes-page"

    property var router: null
    property var routeState: null
    readonly property alias pageState: notesState
    property string pushedEditorKey: ""
    property var pushedNote: null
    // Once it has left, its route's host destroys the cards a few a frame before the page.
    readonly property bool leavesOverFrames: true

    color: AppDesignTheme.canvas

    LearningNotesPageState {
        id: notesState
        routeName: page.routeState && page.routeState.location ? page.routeState.location : ""
        availableWidth: page.width
        onPushEditorRequested: note => page.pushEditor(note)
        onSearchCleared: searchText.clear()
    }

    PTextController { id: searchText }

    function handleBack() {
        if (page.router && page.router.canPopAppPage())
            page.router.maybePopAppPage()
        else if (page.router)
            page.router.go(ToolDestination.route(ToolDestination.Overview))
    }

    function pushEditor(note) {
        if (!page.router)
            return
        page.pushedNote = note
        page.pushedEditorKey = page.router.pushAppPage(editorPage, "learning-note-editor")
    }

    Connections {
        target: page.router
        function onPopped(pageKey) {
            if (pageKey !== "" && pageKey === page.pushedEditorKey) {
                page.pushedEditorKey = ""
                notesState.editorPageReturned()
            }
        }
    }

    Component {
        id: editorPage
        LearningNoteEditorPage {
            user: notesState.user
            note: page.pushedNote
            embedded: false
            onSaved: notesState.refreshAfterEditorSave()
        }
    }

    AppStartupLoadingPage {
        objectName: "learning-notes-loading"
        anchors.fill: parent
        visible: notesState.screen === LearningNotesPageState.Loading
        message: "loading.page.data"
        backAction: () => page.handleBack()
    }

    ToolNavigationShell {
        anchors.fill: parent
        visible: notesState.screen !== LearningNotesPageState.Loading
        destination: ToolDestination.Notes

        Item {
            id: scaffold
            anchors.fill: parent
            // Beside the split's editor the list keeps a pane of its own, laid out as the
            // mobile page of that width.
            readonly property real listWidth: notesState.splitShown
                                              ? notesState.masterPaneWidth(page.width) : width

            ToolPageAppBar {
                id: topBar
                objectName: notesState.splitShown ? "learning-notes-split-toolbar"
                            : notesState.wide ? "learning-notes-desktop-toolbar"
                                              : "learning-notes-mobile-toolbar"
                width: scaffold.listWidth
                height: 60
                windowWidth: notesState.splitShown ? scaffold.listWidth : page.Window.width
                title: "common.my.notes"
                backButtonKey: "learning-notes-back-button"
                onBack: page.handleBack()
                search: ToolPageSearchConfig {
                    controller: searchText
                    hintText: UiTexts.tr("learningNotes.search.label")
                    key: "learning-notes-search"
                    fieldKey: "learning-notes-search-field"
                    height: 40
                    onChanged: text => notesState.handleSearchChanged(text)
                    onSubmitted: text => notesState.handleSearchSubmitted(text)
                    onClear: notesState.clearSearch()
                }
            }

            ToolIconEmptyState {
                objectName: "learning-notes-empty-hero"
                anchors.top: topBar.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                visible: notesState.screen === LearningNotesPageState.EmptyHero
                         || (notesState.screen === LearningNotesPageState.Content
                             && notesState.body === LearningNotesPageState.Empty)
                icon: "sticky_note_2"
                message: "learningNotes.empty.description"
                emptyStateKey: "learning-notes-empty-state"
            }

            Item {
                id: body
                anchors.top: topBar.bottom
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                width: scaffold.listWidth
                visible: notesState.screen === LearningNotesPageState.Content

                PEmptyState {
                    objectName: "learning-notes-load-failed"
                    anchors.centerIn: parent
                    width: Math.min(460, parent.width - 40)
                    visible: notesState.body === LearningNotesPageState.Error
                    icon: "error_outline"
                    message: UiTexts.tr("client.list.load.failed")
                    action: Component {
                        PButton {
                            objectName: "learning-notes-reload"
                            label: "common.reload"
                            icon: "refresh"
                            severity: PSeverity.Primary
                            onPressed: notesState.load()
                        }
                    }
                }

                PEmptyState {
                    objectName: "learning-notes-no-results"
                    anchors.centerIn: parent
                    width: Math.min(460, parent.width - 40)
                    visible: notesState.body === LearningNotesPageState.NoSearchResults
                    icon: "search_off"
                    message: UiTexts.tr("common.change.note.searchQuery")
                }

                // The cards of the page in columns, then the paginator; pulling past the top
                // reloads.
                Flickable {
                    id: scroller
                    objectName: "learning-notes-grid"
                    anchors.fill: parent
                    anchors.margins: 20
                    visible: notesState.body === LearningNotesPageState.Notes
                    contentHeight: grid.height + 20 + pager.height + 20
                    clip: true
                    onDragEnded: if (scroller.contentY < -60) notesState.load()

                    Grid {
                        id: grid
                        width: scroller.width
                        columns: notesState.gridColumns(scroller.width)
                        rowSpacing: 20
                        columnSpacing: 20
                        Repeater {
                            model: notesState.cards
                            // Each card is made over the frames after the list arrives, in its
                            // place: a page of 500 cards is no single turn.
                            delegate: Loader {
                                id: slot
                                required property var modelData
                                width: (grid.width - (grid.columns - 1) * grid.columnSpacing) / grid.columns
                                height: 300
                                asynchronous: true
                                sourceComponent: LearningNoteCard {
                                    note: slot.modelData
                                    onEditRequested: notesState.openEditor(slot.modelData.index)
                                    onDeleteRequested: notesState.deleteNote(slot.modelData.index, page)
                                    onCopyRequested: notesState.copyNote(slot.modelData.index)
                                }
                            }
                        }
                    }

                    PPaginator {
                        id: pager
                        objectName: "learning-notes-pagination"
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: grid.height + 20
                        first: notesState.firstRow
                        rows: notesState.pageSize
                        totalRecords: notesState.total
                        rowsPerPageOptions: [20, 50, 100, 200, 500]
                        pageLinkSize: 5
                        onPageChange: event => notesState.handlePageChange(event.page, event.rows)
                    }
                }
            }

            Item {
                objectName: "learning-notes-split"
                x: scaffold.listWidth
                width: scaffold.width - scaffold.listWidth
                height: scaffold.height
                visible: notesState.splitShown
                Loader {
                    id: splitEditorLoader
                    anchors.fill: parent
                    active: false
                    sourceComponent: splitEditor
                }
                // A new key builds a fresh editor for another note; reloads of the list keep it.
                Connections {
                    target: notesState
                    function onSelectedEditorKeyChanged() {
                        splitEditorLoader.active = false
                        splitEditorLoader.active = notesState.selectedEditorKey !== ""
                    }
                }
            }
        }
    }

    Component {
        id: splitEditor
        LearningNoteEditorPage {
            objectName: notesState.selectedEditorKey
            user: notesState.user
            note: notesState.selectedNote
            embedded: true
            closeAction: () => notesState.closeDesktopEditor()
            onSaved: notesState.refreshAfterEditorSave()
        }
    }
}
