import QtQuick
import QtQuick.Controls
import Tessera
import Corvanta.Shell
import Corvanta.Startup
import Corvanta.ArticleListening

// The article books of one kind and language: search in the top bar, a floating filter bar
// that slides away while the learner scrolls down, and a grid of book cards.
Rectangle {
    id: page
    objectName: "article-listening-page"

    property var router: null
    property var routeState: null
    // Set once the first catalogue arrived: later loads stay inside the page.
    property bool everLoaded: false
    property bool filtersShown: true
    property real lastOffset: 0

    color: AppDesignTheme.canvas

    ArticleListeningController {
        id: pageController
        view: page
        routeName: page.routeState && page.routeState.location ? page.routeState.location : ""
        onChanged: if (pageController.hasCatalog) page.everLoaded = true
        Component.onCompleted: reload()
    }
    Component.onDestruction: pageController.dispose()

    function handleBack() {
        if (page.router)
            page.router.go("/")
    }

    AppStartupLoadingPage {
        objectName: "article-listening-loading"
        anchors.fill: parent
        visible: !page.everLoaded && pageController.loading && !pageController.hasCatalog
        message: "loading.page.data"
        backAction: () => page.handleBack()
    }

    Item {
        anchors.fill: parent
        visible: page.everLoaded || !pageController.loading || pageController.hasCatalog

        ToolPageAppBar {
            id: appBar
            objectName: "article-listening-primary-toolbar"
            width: parent.width
            title: UiTexts.tr("article.text")
            backButtonKey: "article-listening-back-button"
            onBack: page.handleBack()
            search: ToolPageSearchConfig {
                controller: PTextController { id: searchText }
                hintText: UiTexts.tr("articleListening.catalog.search.label")
                key: "article-listening-search"
                fieldKey: "article-listening-search-field"
                height: 40
                onChanged: text => pageController.updateSearch(text)
                onClear: {
                    searchText.clear()
                    pageController.updateSearch("")
                }
            }
        }

        Item {
            id: body
            anchors.top: appBar.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            readonly property real side: width >= 700 ? 28 : 20
            readonly property int columns: pageController.gridColumns(width)
            readonly property real slotWidth: (width - 2 * side - (columns - 1) * 18) / columns
            readonly property bool showsGrid: pageController.errorMessage === "" && pageController.hasBooks
                                              && pageController.visibleBooks.length > 0

            AppErrorEmptyState {
                objectName: "article-listening-load-failed"
                anchors.fill: parent
                visible: pageController.errorMessage !== ""
                error: pageController.errorMessage
                message: "client.list.load.failed"
            }

            Item {
                objectName: "article-listening-progress"
                anchors.centerIn: parent
                width: 32
                height: 32 + 145
                visible: pageController.errorMessage === "" && pageController.loading && !pageController.hasBooks
                PProgressSpinner {
                    anchors.bottom: parent.bottom
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 32
                    height: 32
                }
            }

            ArticleListeningStateMessage {
                objectName: "article-listening-no-results"
                anchors.fill: parent
                visible: pageController.errorMessage === "" && pageController.hasBooks
                         && pageController.visibleBooks.length === 0 && pageController.searchQuery !== ""
                icon: "search_off"
                text: UiTexts.tr("common.try.different.filterSearchTerm")
            }

            ArticleListeningStateMessage {
                objectName: "article-listening-empty"
                anchors.fill: parent
                visible: pageController.errorMessage === "" && !pageController.loading && !pageController.hasBooks
                icon: "library_books"
                text: UiTexts.tr("common.switch.corpus.typeRefreshLater")
            }

            Flickable {
                id: scroll
                objectName: "article-listening-scroll"
                anchors.fill: parent
                visible: body.showsGrid
                contentWidth: width
                contentHeight: grid.height + 120 + 28
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {
                    policy: body.width >= 900 ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
                    contentItem: Rectangle { implicitWidth: 5; radius: 8; color: AppDesignTheme.primary }
                    background: Item {}
                }
                onContentYChanged: {
                    const direction = (scroll.dragging || scroll.flicking)
                                      ? (scroll.contentY < page.lastOffset ? -1 : 1) : 0
                    page.lastOffset = scroll.contentY
                    page.filtersShown = pageController.filtersShownAfterScroll(
                        scroll.contentY, direction, page.filtersShown)
                }

                ArticleListeningCorpusGrid {
                    id: grid
                    objectName: "article-listening-grid"
                    x: body.side
                    y: 120
                    width: body.width - 2 * body.side
                    books: pageController.visibleBooks
                    itemWidth: body.slotWidth
                    columnCount: body.columns
                    card: Component {
                        ArticleListeningCorpusCard {
                            controller: pageController
                            classic: pageController.selectedType === 1
                            canDelete: pageController.deletingCorpusName !== book.corpusName
                        }
                    }
                }
            }

            Rectangle {
                id: filterPanel
                objectName: "article-listening-filter-panel"
                width: body.width
                height: filters.implicitHeight
                color: AppDesignTheme.canvas
                y: page.filtersShown ? 0 : -height
                opacity: page.filtersShown ? 1 : 0
                enabled: page.filtersShown
                Behavior on y { NumberAnimation { duration: page.filtersShown ? 280 : 220; easing.type: page.filtersShown ? Easing.OutCubic : Easing.InCubic } }
                Behavior on opacity { NumberAnimation { duration: page.filtersShown ? 280 : 220; easing.type: page.filtersShown ? Easing.OutCubic : Easing.InCubic } }

                ArticleListeningFilters {
                    id: filters
                    width: parent.width
                    selectedType: pageController.selectedType
                    selectedLanguage: pageController.selectedLanguage
                    languages: pageController.languages
                    onTypeSelected: type => {
                        scroll.contentY = 0
                        pageController.selectType(type)
                    }
                    onLanguageSelected: value => {
                        scroll.contentY = 0
                        pageController.selectLanguage(value)
                    }
                }
            }
        }
    }
}
