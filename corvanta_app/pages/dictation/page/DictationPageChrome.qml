import QtQuick
import QtQuick.Layouts
import Corvanta.DictationPage
import Corvanta.DictationImages
import Corvanta.DictationStudyAids
import Corvanta.DictationNavigator
import Corvanta.LearningNotes

// The practice page: the image layers under a content column of the top bar, the study view and,
// on phones, the bottom controls.
Item {
    id: root

    property DictationPageScope scope
    readonly property bool keyboardVisible: root.scope ? root.scope.keyboardVisible : false
    readonly property bool phone: root.scope ? root.scope.isPhone : false

    // Under everything: the preload of the current and next word's pictures, then the phone
    // image layers (focus mode: the hero; list mode: the bottom pictures).
    DictationImagePreloadLayer {
        objectName: "dictation-image-preload-layer"
        state: root.scope ? root.scope.state : null
    }
    Loader {
        anchors.fill: parent
        active: root.phone && root.scope !== null && !root.scope.listenOnly && !root.scope.isArticle
        sourceComponent: root.scope && root.scope.activeMode === "list" ? listLayer : heroLayer
    }
    Component {
        id: heroLayer
        FocusMobileHeroLayer { scope: root.scope }
    }
    Component {
        id: listLayer
        DictationListMobileImageLayer { scope: root.scope }
    }
    Component {
        id: compactFocusLayer
        FocusCompactPaneImageLayer { scope: root.scope }
    }
    Component {
        id: compactListLayer
        DictationListMobileImageLayer { scope: root.scope }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.topMargin: root.phone ? 16 : 18
        anchors.bottomMargin: root.keyboardVisible ? 0 : 15
        spacing: 0

        ColumnLayout {
            objectName: "dictation-top-chrome-slot"
            visible: !root.keyboardVisible
            spacing: 0
            Layout.fillWidth: true
            DictationTopBar {
                scope: root.scope
                Layout.fillWidth: true
            }
            Item { Layout.preferredHeight: 15 }
        }

        DictationStudyView {
            scope: root.scope
            // The compact workspace's pictures: the pane layer in focus mode, the bottom
            // pictures in list mode.
            imageLayer: root.scope && root.scope.activeMode === "list" ? compactListLayer
                                                                       : compactFocusLayer
            exampleSentenceTab: exampleSentenceTabComponent
            dictionaryView: dictionaryViewComponent
            wordListPanel: Component { DictationWordListPanel {} }
            wrongWordsTab: Component { DictationWrongWordsSummary {} }
            learningNoteEditor: Component { TiptapLearningNoteEditor {} }
            classmateNotesPanel: Component { ClassmateNotesPanel {} }
            Layout.fillWidth: true
            Layout.fillHeight: true
        }

        Loader {
            active: root.scope !== null && root.scope.showBottomControls
            Layout.fillWidth: true
            Layout.preferredHeight: item ? item.implicitHeight : 0
            sourceComponent: Column {
                objectName: "dictation-bottom-chrome-slot"
                Item { width: 1; height: root.keyboardVisible ? 0 : 15 }
                DictationControlsView {
                    width: parent.width
                    scope: root.scope
                }
            }
        }
    }

    // The study aids: the examples tab, the dictionary tab and the dictionary's overlay.
    Component { id: exampleSentenceTabComponent; ExampleSentenceTabView {} }
    Component { id: dictionaryViewComponent; DictationDictionaryView {} }
    DictationDictionaryViewModel {
        id: studyAids
        controller: root.scope ? root.scope.study : null
        followsCurrentWord: false
    }
    DictationDictionaryOverlayHost {
        controller: root.scope ? root.scope.study : null
        dictionary: studyAids.dictionary
    }
}
