import QtQuick
import QtQuick.Layouts
import Corvanta.DictationPage
import Corvanta.DictationStudy

// The study pane: the practice workspace on the left and the study panel beside it, in the
// resizable split pane; on phones the practice surface alone. A narrow window shows the panel as
// a sheet. The image layers and the tab views of other parts are handed in through the
// Component properties.
Item {
    id: root
    objectName: "dictation-study-view"

    property DictationPageScope scope
    // The compact workspace's image layer (focus or list mode), filled by the word images.
    property Component imageLayer: null
    property Component wordListPanel: null
    property Component exampleSentenceTab: null
    property Component learningNoteEditor: null
    property Component classmateNotesPanel: null
    property Component wrongWordsTab: null
    property Component dictionaryView: null

    readonly property QtObject study: root.scope ? root.scope.study : null
    readonly property bool phone: root.scope ? root.scope.isPhone : false
    readonly property string mode: root.scope ? root.scope.activeMode : "focus"

    DictationStudyViewExtension {
        id: extension
        controller: root.study
    }
    Connections {
        target: root.scope
        function onMobileStudyPanelRequested(initialTab) {
            extension.openMobileStudyPanel(root, sheetComponent, initialTab)
        }
    }

    DictationDesktopSplitPane {
        id: split
        anchors.fill: parent
        controller: root.study
        phone: root.phone
        flat: true
        outlined: true
        workspace: workspaceComponent
        panel: panelComponent
        phoneContent: modeContentComponent
    }

    Component {
        id: modeContentComponent
        DictationModeSurface { scope: root.scope }
    }

    Component {
        id: workspaceComponent
        Item {
            id: space
            // Compact in focus and list mode when the workspace less 40 is under 500.
            readonly property bool compact: (root.mode === "focus" || root.mode === "list")
                                            && space.width - 40 < 500
            readonly property bool showControls: !(root.scope && root.scope.keyboardVisible)
                                                 && !(space.compact && root.mode === "focus")
            objectName: "dictation-study-workspace-" + (space.compact ? "compact" : "wide")

            Loader {
                objectName: "dictation-compact-image-layer"
                anchors.fill: parent
                active: space.compact && root.imageLayer !== null
                sourceComponent: root.imageLayer
            }
            ColumnLayout {
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                anchors.bottomMargin: 20
                spacing: 0
                DictationModeSurface {
                    scope: root.scope
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                }
                Item {
                    visible: space.showControls
                    Layout.preferredHeight: 10
                }
                Loader {
                    active: space.showControls
                    visible: active
                    Layout.fillWidth: true
                    Layout.preferredHeight: item ? item.implicitHeight : 0
                    sourceComponent: DictationControlsView {
                        objectName: "dictation-workspace-controls"
                        scope: root.scope
                        compact: space.compact
                    }
                }
            }
        }
    }

    Component {
        id: panelComponent
        DictationStudyPanel {
            controller: root.study
            wordListPanel: root.wordListPanel
            exampleSentenceTab: root.exampleSentenceTab
            learningNoteEditor: root.learningNoteEditor
            classmateNotesPanel: root.classmateNotesPanel
            wrongWordsTab: root.wrongWordsTab
            dictionaryView: root.dictionaryView
        }
    }

    Component {
        id: sheetComponent
        DictationMobileStudySheet {
            controller: root.study
            panel: panelComponent
        }
    }
}
