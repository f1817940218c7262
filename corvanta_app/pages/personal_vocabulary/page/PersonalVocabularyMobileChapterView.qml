import QtQuick
import Corvanta.Shell
import Corvanta.PersonalVocabularyPage

// One chapter on a page of its own (narrow windows): its name in the top bar and its section
// grid; a chapter deleted meanwhile leaves "chapter.longer.exists".
Rectangle {
    id: view
    objectName: "personal-vocabulary-mobile-chapter"

    property var controller: null
    property var router: null
    property int chapterIndex: -1
    readonly property bool exists: !!controller && controller.revision >= 0
                                   && chapterIndex >= 0 && chapterIndex < controller.chapterCount

    color: AppDesignTheme.canvas

    ToolPageAppBar {
        id: bar
        width: parent.width
        // The chapter's name is data, so it stands in a view of its own rather than in the
        // bar's title, which is a text key.
        title: view.exists ? "" : "common.my.vocabulary"
        titleView: view.exists ? chapterTitle : null
        onBack: if (view.router) view.router.maybePopAppPage()
    }
    Component {
        id: chapterTitle
        PersonalVocabularyChapterTitle {
            readonly property var summary: view.controller.revision >= 0
                                           ? view.controller.chapterSummary(view.chapterIndex) : ({})
            stacked: true
            maximumWidth: view.width - 140
            name: summary.name || ""
            sectionCount: summary.sectionCount || 0
            wordCount: summary.wordCount || 0
            onRenameRequested: view.controller.runChapterAction(view.chapterIndex, "rename", false)
        }
    }
    Text {
        anchors.centerIn: parent
        visible: !view.exists
        text: UiTexts.tr("chapter.longer.exists")
        textFormat: Text.PlainText
        color: AppDesignTheme.textSecondary
    }
    PersonalVocabularyDetailContent {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: view.exists
        controller: view.controller
        chapterIndex: view.chapterIndex
        windowWidth: view.width
    }
}
