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
        title: view.exists ? view.controller.chapterSummary(view.chapterIndex).name : UiTexts.tr("common.my.vocabulary")
        onBack: if (view.router) view.router.maybePopAppPage()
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
