import QtQuick
import QtQuick.Controls
import Tessera
import Corvanta.Shell
import Corvanta.Router
import Corvanta.Startup
import Corvanta.WrongWords

// The wrong-word export page ("/home/wrong-word-export", and "vocabulary-export-destination"
// pointed at the personal vocabulary):
// the word books with wrong words on the left, the chosen book's chapters and sections with the
// export bar on the right from 1000 pixels; below that, the sections open as a details page.
Rectangle {
    id: page
    objectName: "wrong-word-export-page"

    property var router: null
    property var routeState: null
    property string initialCorpusName: ""

    readonly property real windowWidth: page.Window.width > 0 ? page.Window.width : page.width
    readonly property bool twoPanes: page.windowWidth >= 1000 && !page.pageState.loading
                                     && page.pageState.errorMessage === "" && page.pageState.chaptersLoaded
                                     && page.pageState.selectedCorpusHasChapters

    color: AppDesignTheme.canvas

    WrongWordExportPageBinding {
        id: binding
        pageKey: page.routeState && page.routeState.pageKey ? page.routeState.pageKey : ""
        router: page.router
        initialCorpusName: page.initialCorpusName
    }
    // A state made elsewhere (the view tests); else the binding's.
    property var givenState: null
    readonly property var pageState: page.givenState ? page.givenState : binding.state

    function handleBack() {
        if (page.router && page.router.canPopAppPage())
            page.router.popAppPage()
        else if (page.router)
            page.router.go(ToolDestination.route(ToolDestination.Overview))
    }

    function selectBook(name) {
        if (page.pageState.selectCorpus(name, page.windowWidth) && page.router)
            page.router.pushAppPage(detailsPage, "wrong-word-export-details")
    }

    AppStartupLoadingPage {
        anchors.fill: parent
        visible: page.pageState.loading && !page.pageState.chaptersLoaded
        message: "loading.page.data"
        backAction: () => page.handleBack()
    }

    ToolNavigationShell {
        anchors.fill: parent
        visible: !(page.pageState.loading && !page.pageState.chaptersLoaded)
        destination: ToolDestination.WrongWordExport

        Item {
            anchors.fill: parent

            Item {
                id: leftPane
                width: page.twoPanes ? Math.min(420, Math.max(320, parent.width * 0.36)) : parent.width
                height: parent.height

                ToolPageAppBar {
                    id: appBar
                    width: parent.width
                    title: "common.exporting.wrong.word"
                    backButtonKey: "wrong-word-export-back-button"
                    onBack: page.handleBack()
                    showRefresh: true
                    refreshing: page.pageState.loading || page.pageState.busy
                    refreshTooltip: "common.refresh"
                    onRefresh: page.pageState.reload()
                }

                WrongWordExportBookList {
                    anchors.top: appBar.bottom
                    anchors.bottom: parent.bottom
                    width: parent.width
                    visible: page.pageState.errorMessage === "" && page.pageState.chaptersLoaded
                             && page.pageState.selectedCorpusHasChapters
                    pageState: page.pageState
                    onChoose: name => page.selectBook(name)
                }

                Column {
                    anchors.centerIn: parent
                    visible: page.pageState.errorMessage !== "" || !page.pageState.chaptersLoaded
                             || !page.pageState.selectedCorpusHasChapters
                    spacing: 12
                    PIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        glyph: "inventory_2"
                        size: 48
                        color: AppDesignTheme.textMuted
                    }
                    Text {
                        objectName: "wrong-word-export-empty"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: UiTexts.tr("listening.writing.completed.wrongWords")
                        color: AppDesignTheme.textSecondary
                        font.pixelSize: AppFontSizes.s15
                    }
                    PButton {
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: page.pageState.errorMessage !== ""
                        label: UiTexts.tr("common.reload")
                        icon: "refresh"
                        severity: PSeverity.Primary
                        onPressed: page.pageState.reload()
                    }
                }
            }

            Rectangle {
                objectName: "wrong-word-export-right-pane"
                visible: page.twoPanes
                x: leftPane.width + 12
                y: 12
                width: parent.width - leftPane.width - 24
                height: parent.height - 24
                radius: 16
                color: AppDesignTheme.surface
                WrongWordExportSelectionPane {
                    anchors.fill: parent
                    anchors.margins: 12
                    pageState: page.pageState
                }
            }
        }
    }

    Component {
        id: detailsPage
        Rectangle {
            objectName: "wrong-word-export-details-page"
            color: AppDesignTheme.canvas
            ToolPageAppBar {
                id: detailsBar
                width: parent.width
                title: "select.section.to.export"
                backButtonKey: "wrong-word-export-mobile-details-back-button"
                onBack: if (page.router) page.router.popAppPage()
                showRefresh: true
                refreshing: page.pageState.loading || page.pageState.busy
                refreshTooltip: "common.refresh"
                onRefresh: page.pageState.reload()
            }
            Rectangle {
                anchors.top: detailsBar.bottom
                anchors.bottom: parent.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.margins: 12
                radius: 16
                color: AppDesignTheme.surface
                WrongWordExportSelectionPane {
                    anchors.fill: parent
                    anchors.margins: 12
                    pageState: page.pageState
                }
            }
        }
    }
}
