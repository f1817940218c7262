import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.LearningNotes

// Classmates' shared notes on one word. Seeing them needs the learner's own sharing on, so
// until then the panel offers to switch it on.
Item {
    id: panel

    property var user: null
    property string word: ""
    // The study panel hands its notes tab in: its word, and the account through its scope.
    property var notes: null
    property var controller: null
    readonly property alias state: panelState

    objectName: "classmate-notes-panel"

    ClassmateNotesPanelState {
        id: panelState
        user: panel.notes && panel.notes.user !== undefined ? panel.notes.user : panel.user
        word: panel.notes && panel.notes.word !== undefined ? panel.notes.word : panel.word
    }

    PEmptyState {
        objectName: "classmate-notes-blocked"
        visible: panelState.status === ClassmateNotesPanelState.Blocked
        anchors.centerIn: parent
        width: parent.width
        icon: "block"
        message: UiTexts.tr("note.sharing.function.disabledDueStatus")
    }

    PEmptyState {
        objectName: "classmate-notes-offer"
        visible: panelState.status === ClassmateNotesPanelState.Offer
        anchors.centerIn: parent
        width: parent.width
        icon: "share"
        message: UiTexts.tr("common.enabling.shared.notesViewMade", [panelState.word])
        action: Component {
            PButton {
                objectName: "classmate-notes-enable-sharing"
                label: "common.enable.shared.notes"
                icon: "share"
                severity: PSeverity.Primary
                onPressed: panelState.toggleSharing(true)
            }
        }
    }

    PProgressSpinner {
        objectName: "classmate-notes-loading"
        visible: panelState.status === ClassmateNotesPanelState.Loading
        anchors.centerIn: parent
        size: 24
    }

    PEmptyState {
        objectName: "classmate-notes-failed"
        visible: panelState.status === ClassmateNotesPanelState.Failed
        anchors.centerIn: parent
        width: parent.width
        icon: "error_outline"
        message: UiTexts.tr("common.no.classmate.notesAvailable")
        action: Component {
            PButton {
                objectName: "classmate-notes-retry"
                label: "common.retry"
                icon: "refresh"
                severity: PSeverity.Primary
                onPressed: panelState.load()
            }
        }
    }

    Column {
        visible: panelState.status === ClassmateNotesPanelState.Empty
                 || panelState.status === ClassmateNotesPanelState.List
        anchors.fill: parent
        anchors.margins: 10
        spacing: 10

        Rectangle {
            id: header
            objectName: "classmate-notes-sharing"
            width: sharingRow.implicitWidth + 24
            height: 36
            radius: 8
            color: AppDesignTheme.surfaceMuted
            TapHandler { onTapped: panelState.toggleSharing(!panelState.sharingEnabled) }
            Row {
                id: sharingRow
                anchors.centerIn: parent
                spacing: 8
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: UiTexts.tr("common.shared.notes")
                    color: AppDesignTheme.textPrimary
                }
                PInputSwitch {
                    objectName: "classmate-notes-sharing-switch"
                    anchors.verticalCenter: parent.verticalCenter
                    value: panelState.sharingEnabled
                    onChanged: v => panelState.toggleSharing(v)
                }
            }
        }

        PEmptyState {
            objectName: "classmate-notes-empty"
            visible: panelState.status === ClassmateNotesPanelState.Empty
            width: parent.width
            icon: "forum"
            message: UiTexts.tr("common.no.classmate.notesAvailable")
        }

        ListView {
            id: list
            objectName: "classmate-notes-list"
            visible: panelState.status === ClassmateNotesPanelState.List
            width: parent.width
            height: parent.height - header.height - parent.spacing
            clip: true
            spacing: 10
            model: panelState.notes
            delegate: ClassmateNoteCard {
                required property var modelData
                required property int index
                width: ListView.view.width
                note: modelData
                onLikeRequested: panelState.toggleLike(index)
                onCopyRequested: panelState.copyNote(index)
                onReportRequested: panelState.report(index, panel)
            }
            // Pull to refresh: a pull past the top reloads the list.
            onDragEnded: if (list.contentY < -60) panelState.load()
        }
    }
}
