import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.DictationStudy

// The study panel: the six-tab bar with the close button, then the current tab's content. The
// content is built again on every raise of the panel revision; the note tabs also follow the
// current word. The tab views of other parts are handed in; until then a tab shows the study
// empty state.
Item {
    id: root

    // The study controller (DictationStudyController).
    property QtObject controller: null
    property Component wordListPanel: null
    property Component exampleSentenceTab: null
    property Component learningNoteEditor: null
    property Component classmateNotesPanel: null
    property Component wrongWordsTab: null
    property Component dictionaryView: null
    // Raised by the section controller's word list; tabs 0 and 4 follow it.
    readonly property int wordListRevision: root.controller && root.controller.sectionController
                                            ? root.controller.sectionController.wordListRevision : 0

    readonly property int revision: root.controller ? root.controller.studyPanelRevision : 0
    readonly property int tab: root.controller ? root.controller.studyPanelTab : 0
    readonly property int currentWordRevision:
        root.controller && root.controller.state ? root.controller.state.currentWordRevision : 0
    readonly property var tabKeys: ["common.thesaurus.list", "example.sentence.label",
        "study.learning.notes", "common.classmate.notes", "study.wrong.words.summary",
        "study.dictionary"]

    objectName: "dictation-study-panel"
    Component.onCompleted: if (root.controller) root.controller.cachePanelHost(root)
    onRevisionChanged: {
        if (root.controller)
            root.controller.cachePanelHost(root)
        content.rebuild()
    }
    onCurrentWordRevisionChanged: if (root.tab === 2 || root.tab === 3) content.rebuild()
    onWordListRevisionChanged: if (root.tab === 0 || root.tab === 4) content.rebuild()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 50
            PTabMenu {
                id: tabs
                objectName: "dictation-study-tab-bar"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.rightMargin: 50
                height: parent.height
                scrollable: true
                tabPadding: 15
                alignment: Qt.AlignLeft
                activeIndex: root.tab
                items: [
                    PMenuNode { key: "dictation-study-tab-0"; label: UiTexts.tr(root.tabKeys[0]) },
                    PMenuNode { key: "dictation-study-tab-1"; label: UiTexts.tr(root.tabKeys[1]) },
                    PMenuNode { key: "dictation-study-tab-2"; label: UiTexts.tr(root.tabKeys[2]) },
                    PMenuNode { key: "dictation-study-tab-3"; label: UiTexts.tr(root.tabKeys[3]) },
                    PMenuNode { key: "dictation-study-tab-4"; label: UiTexts.tr(root.tabKeys[4]) },
                    PMenuNode { key: "dictation-study-tab-5"; label: UiTexts.tr(root.tabKeys[5]) }
                ]
                onChange: index => { if (root.controller) root.controller.chooseTab(index) }
            }
            PButton {
                objectName: "dictation-study-panel-close"
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                severity: PSeverity.Secondary
                text: true
                iconOnly: true
                icon: "last_page"
                iconSize: 20
                tooltip: UiTexts.tr("common.collapse.chapter")
                onPressed: if (root.controller) root.controller.closeStudyPanel()
            }
        }

        Loader {
            id: content
            objectName: "dictation-study-tab-content-" + root.tab
            Layout.fillWidth: true
            Layout.fillHeight: true
            function rebuild() {
                content.active = false
                content.active = true
            }
            readonly property var notes: {
                root.revision
                root.currentWordRevision
                return root.controller && (root.tab === 2 || root.tab === 3)
                        ? root.controller.notesTab(root.tab) : null
            }
            // A hosted tab view gets the controller and, on the note tabs, the word it is about.
            onLoaded: {
                if (item.hasOwnProperty("controller"))
                    item.controller = root.controller
                if (item.hasOwnProperty("notes"))
                    item.notes = content.notes
            }
            sourceComponent: {
                switch (root.tab) {
                case 0: return root.wordListPanel ? root.wordListPanel : emptyTab
                case 1: return root.exampleSentenceTab ? root.exampleSentenceTab : emptyTab
                case 2:
                    if (!content.notes || content.notes.empty) return noCurrentWord
                    return root.learningNoteEditor ? root.learningNoteEditor : emptyTab
                case 3:
                    if (!content.notes || content.notes.empty) return noCurrentWord
                    return root.classmateNotesPanel ? root.classmateNotesPanel : emptyTab
                case 4: return root.wrongWordsTab ? root.wrongWordsTab : emptyTab
                case 5: return root.dictionaryView ? root.dictionaryView : emptyTab
                default: return emptyTab
                }
            }
        }
    }

    Component { id: emptyTab; DictationStudyEmpty { messageKey: "learning.panel.content" } }
    Component { id: noCurrentWord; DictationStudyEmpty { messageKey: "study.no.current.word" } }
}
