import QtQuick
import QtQuick.Controls.Basic
import Tessera
import Corvanta.Shell
import Corvanta.Router
import Corvanta.Startup
import Corvanta.Corpus
import Corvanta.PersonalVocabularyPage

// The vocabulary tab: a loading page until the learner's chapters are in, then the master/detail
// surface from 700 px and one scrolling column below. The shell keeps it alive across tabs.
Rectangle {
    id: page
    objectName: "personal-vocabulary-page"

    property var router: null
    property var routeState: null
    readonly property alias controller: vocabulary
    readonly property bool desktop: page.width >= 700
    property int pendingMobileChapterIndex: -1
    property bool surfaceMade: false

    color: AppDesignTheme.canvas

    AppResponsiveContext {
        id: responsive
        width: page.width
    }

    PersonalVocabularyController {
        id: vocabulary
        router: page.router
        view: page
    }

    AppStartupLoadingPage {
        objectName: "personal-vocabulary-loading"
        anchors.fill: parent
        visible: vocabulary.showsLoading
        message: "loading.page.data"
        backAction: () => { if (page.router) page.router.maybePopAppPage() }
    }

    function openMobileChapter(chapterIndex) {
        if (!page.router)
            return
        page.pendingMobileChapterIndex = chapterIndex
        page.router.pushAppPage(mobileChapterPage, "personal-vocabulary-chapter")
    }

    Component {
        id: mobileChapterPage
        PersonalVocabularyMobileChapterView {
            controller: vocabulary
            router: page.router
            Component.onCompleted: chapterIndex = page.pendingMobileChapterIndex
        }
    }

    DictationFontScaleScope {
        objectName: "personal-vocabulary-font-scale-scope"
        anchors.fill: parent
        visible: !vocabulary.showsLoading

        // The first surface is made over frames, not in the scope's turn, while the chapters
        // load; a later switch of layout swaps it at once.
        Loader {
            anchors.fill: parent
            asynchronous: !page.surfaceMade
            sourceComponent: page.desktop ? desktopSurface : mobileSurface
            onLoaded: page.surfaceMade = true
        }
    }

    Component {
        id: desktopSurface
        Row {
            readonly property real masterWidth: responsive.rightPaneMasterPaneWidth
            Flickable {
                id: masterScroll
                objectName: "personal-vocabulary-master-pane"
                width: parent.masterWidth
                height: parent.height
                contentHeight: masterColumn.implicitHeight
                clip: true
                boundsBehavior: Flickable.DragAndOvershootBounds
                Column {
                    id: masterColumn
                    width: parent.width
                    spacing: 12
                    PersonalVocabularyHero { width: parent.width; controller: vocabulary }
                    PersonalVocabularyChapterList {
                        width: parent.width
                        controller: vocabulary
                        masterPane: true
                        scroller: masterScroll
                        onMobileChapterRequested: index => page.openMobileChapter(index)
                    }
                }
            }
            Rectangle { width: 1; height: parent.height; color: AppDesignTheme.border }
            Item {
                objectName: "personal-vocabulary-detail-panel"
                width: page.width - parent.masterWidth - 1
                height: parent.height
                readonly property bool hasChapter: vocabulary.revision >= 0
                                                   && vocabulary.selectedChapterIndex >= 0
                                                   && vocabulary.selectedChapterIndex < vocabulary.chapterCount
                PEmptyState {
                    objectName: "personal-vocabulary-select-chapter"
                    anchors.centerIn: parent
                    visible: !parent.hasChapter
                    icon: "menu_book"
                    message: UiTexts.tr("personalVocabulary.select.chapter")
                }
                PersonalVocabularyDetailContent {
                    anchors.fill: parent
                    visible: parent.hasChapter
                    controller: vocabulary
                    chapterIndex: vocabulary.selectedChapterIndex
                    windowWidth: page.width
                }
            }
        }
    }

    Component {
        id: mobileSurface
        Flickable {
            id: pageScroll
            objectName: "personal-vocabulary-page-scroll"
            contentHeight: mobileColumn.implicitHeight
            clip: true
            Column {
                id: mobileColumn
                width: parent.width
                spacing: 12
                PersonalVocabularyHero { width: parent.width; controller: vocabulary }
                PersonalVocabularyChapterList {
                    width: parent.width
                    controller: vocabulary
                    masterPane: false
                    scroller: pageScroll
                    onMobileChapterRequested: index => page.openMobileChapter(index)
                }
            }
        }
    }
}
