import QtQuick
import QtQuick.Controls
import Tessera
import Corvanta.Shell
import Corvanta.Router
import Corvanta.Startup
import Corvanta.WrongWords

// The wrong-words screen ("/home/words-card"), and one section's word cards when it was pushed
// as "words-card": loading, the empty frame or the content frame, by the controller's state.
Rectangle {
    id: page
    objectName: "wrong-words-page"

    property var router: null
    property var routeState: null
    // A controller made elsewhere (the view tests); else the binding's.
    property var givenController: null

    readonly property var controller: page.givenController ? page.givenController : binding.controller
    readonly property real windowWidth: page.Window.width > 0 ? page.Window.width : page.width
    readonly property bool wide: WrongWordsViewRules.isWideLayout(page.windowWidth)
    // The cards shown: the controller's, taken once the view they replace has been captured to
    // fade out under the new one.
    property var cards: []
    readonly property var controllerCards: controller ? controller.pageCards : []
    onControllerCardsChanged: {
        if (!cardsContent.item || !cardsContent.item.leaveWith(page.controllerCards))
            page.cards = page.controllerCards
    }
    // The parts made after the page itself; it shows its loading state until they are whole.
    readonly property bool contentReady: appBarContent.status === Loader.Ready
                                         && toolbarContent.status === Loader.Ready
                                         && cardsContent.status === Loader.Ready
                                         && cardsContent.item.gridReady
                                         && removedPopups.status === Loader.Ready
    // Set once the controller has first loaded; it stays through later loads.
    property bool loadedOnce: false
    readonly property bool loaded: controller !== null && !controller.isLoading
    onLoadedChanged: if (loaded) loadedOnce = true
    readonly property bool showing: page.loaded && page.contentReady && !page.cardsParked
    // Set once the page has first shown; it stays.
    property bool shownOnce: false
    onShowingChanged: if (showing) shownOnce = true
    // Hidden once it has shown (another branch, a page over it), the page lets its cards go: they
    // are most of what it holds while it waits in its stack. When it shows again it makes them
    // behind its loading page and shows once those in view are back where they were.
    property bool cardsParked: false
    // The cards kept while parked: a few go a turn, the last first, so that no turn frees them
    // all; showing again keeps every card still made and makes the rest in order.
    property real cardsKept: Infinity
    onVisibleChanged: if (visible) cardsKept = Infinity
    Timer {
        interval: 16
        repeat: true
        running: page.cardsParked && !page.visible && page.cardsKept > 0
        onTriggered: page.cardsKept = Math.max(0, page.cardsKept - 3)
    }
    Component.onCompleted: {
        page.cards = page.controllerCards
        if (page.loaded)
            page.loadedOnce = true
        if (page.showing)
            page.shownOnce = true
    }
    readonly property bool hasRemoved: controller !== null && controller.removedWords.length > 0
    // No words at all, none removed and no section: the empty frame without the toolbar.
    readonly property bool globalEmpty: controller !== null && !controller.isLoading
                                        && controller.allCount === 0 && !page.hasRemoved
                                        && !controller.sectionMode
    readonly property string title: controller && controller.sectionMode && controller.sectionTitle.trim() !== ""
                                    ? controller.sectionTitle : UiTexts.tr("study.wrong.words.summary")
    readonly property string transitionKey: WrongWordsViewRules.cardsTransitionKey(
        page.wide, controller ? controller.pageIndex : 0, page.cards)

    color: AppDesignTheme.canvas

    function handleBack() {
        if (page.router && page.router.canPopAppPage())
            page.router.popAppPage()
        else if (page.router)
            page.router.go(ToolDestination.route(ToolDestination.Overview))
    }

    WrongWordsPageBinding {
        id: binding
        router: page.router
        pageKey: page.routeState && page.routeState.pageKey ? page.routeState.pageKey : ""
    }

    WrongWordsSectionPicker {
        id: sectionPicker
        controller: page.controller
    }

    WrongWordsBatchActions {
        id: batch
        controller: page.controller
        context: page
    }

    Connections {
        target: page.controller
        function onErrorMessage(text) { AppInfoMessage.error(text) }
        function onSuccessMessage(text) { AppInfoMessage.success(text) }
    }

    // Any navigation while the page is open ends its own tasks (a playing word, an export).
    Connections {
        target: page.router
        function onLocationChanged() {
            if (page.routeState && page.router.location !== page.routeState.location)
                binding.cancelOperations()
        }
    }

    AppStartupLoadingPage {
        objectName: "wrong-words-loading"
        anchors.fill: parent
        visible: !page.showing
        message: "wrongWords.loading"
        backAction: () => page.handleBack()
    }

    ToolNavigationShell {
        id: shell
        anchors.fill: parent
        visible: page.showing
        destination: ToolDestination.WrongWords

        Item {
            objectName: page.globalEmpty ? "wrong-words-tessera-view" : "wrong-words-scaffold"
            anchors.fill: parent

            Loader {
                id: appBarContent
                width: parent.width
                asynchronous: true
                sourceComponent: ToolPageAppBar {
                    id: appBar
                    plainTitle: page.title
                    backButtonKey: "wrong-words-back"
                    onBack: page.handleBack()
                    search: ToolPageSearchConfig {
                        controller: PTextController { id: searchText }
                        hintText: UiTexts.tr("search.word.chinese.orDefinition")
                        key: "wrong-words-appbar-search"
                        fieldKey: "wrong-words-appbar-search-field"
                        height: 40
                        onChanged: text => { if (page.controller) page.controller.onSearchChanged(text) }
                        onClear: {
                            searchText.clear()
                            if (page.controller)
                                page.controller.onSearchClear()
                        }
                    }
                }
            }

            Rectangle {
                id: panel
                anchors.top: appBarContent.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: page.wide ? 16 : 0
                radius: page.wide ? 16 : 0
                color: AppDesignTheme.surface
                visible: !page.globalEmpty

                // The toolbar with its menus and the cards are made over the frames after the
                // page's frame, each in its own part; the page shows its loading state until
                // they are whole.
                Loader {
                    id: toolbarContent
                    x: 16
                    y: 10
                    width: parent.width - 32
                    height: 40
                    asynchronous: true
                    sourceComponent: Item {
                        Connections {
                            target: batch
                            function onOpenMenuRequested() { batchMenuController.open() }
                            function onCloseMenuRequested() { batchMenuController.close() }
                        }

                        Flickable {
                            id: toolbar
                            objectName: "wrong-words-toolbar"
                            anchors.fill: parent
                            contentWidth: toolbarRow.width
                            clip: true
                            flickableDirection: Flickable.HorizontalFlick

                            Row {
                                id: toolbarRow
                                height: parent.height
                                spacing: page.wide ? 15 : 12

                                Row {
                                    objectName: "wrong-words-selection-summary"
                                    height: parent.height
                                    spacing: 7
                                    CheckBox {
                                        objectName: "wrong-words-select-all"
                                        width: 30
                                        height: 30
                                        anchors.verticalCenter: parent.verticalCenter
                                        tristate: true
                                        enabled: batch.visibleTotal > 0
                                        checkState: batch.checkState
                                        nextCheckState: () => batch.checkState
                                        Accessible.name: UiTexts.tr("select.all.or.none")
                                        onClicked: batch.toggleSelectAll()
                                    }
                                    Item {
                                        width: anchorLabel.width + (batch.selectedVisible > 0 ? 21 : 0)
                                        height: parent.height
                                        Row {
                                            anchors.verticalCenter: parent.verticalCenter
                                            spacing: 3
                                            Text {
                                                id: anchorLabel
                                                objectName: "wrong-words-selection-count"
                                                textFormat: Text.PlainText
                                                text: batch.anchorText
                                                font.bold: true
                                                font.pixelSize: AppFontSizes.s14
                                                color: batch.selectedVisible > 0 ? AppDesignTheme.primary
                                                                                 : AppDesignTheme.textPrimary
                                            }
                                            PIcon {
                                                visible: batch.selectedVisible > 0
                                                glyph: "keyboard_arrow_down"
                                                size: 18
                                                color: AppDesignTheme.primary
                                            }
                                        }
                                        AppAnchoredPopupMenu {
                                            objectName: "wrong-words-batch-actions-menu"
                                            anchors.fill: parent
                                            label: "common.batch.operations"
                                            openOnTap: batch.selectedVisible > 0
                                                       && !(page.controller && page.controller.isBusy)
                                            arrowAlignment: AppPopupMenuArrowAlignment.Anchor
                                            controller: AppAnchoredPopupMenuController { id: batchMenuController }
                                            child: Item { width: 1; height: 1 }
                                            items: [
                                                AppPopupMenuItem { objectName: "wrong-words-add-personal"; value: "add_to_personal"; icon: "bookmark_add"; label: UiTexts.tr("common.collections.personal.dictionary"); severity: PSeverity.Secondary },
                                                AppPopupMenuItem { objectName: "wrong-words-export-selected"; value: "export_pdf"; icon: "picture_as_pdf"; label: UiTexts.tr("export.pdf"); severity: PSeverity.Secondary },
                                                AppPopupMenuItem { objectName: "wrong-words-export-audio"; value: "export_audio"; icon: "audio_file"; label: UiTexts.tr("common.exporting.audio"); severity: PSeverity.Secondary },
                                                AppPopupMenuItem { objectName: "wrong-words-delete-selected"; value: "delete"; icon: "delete_outline"; label: UiTexts.tr("common.delete"); severity: PSeverity.Secondary }
                                            ]
                                            onOpenChanged: open => batch.menuOpen = open
                                            onSelected: value => batch.handleBatchAction(String(value))
                                        }
                                    }
                                }

                                PButton {
                                    objectName: "wrong-words-section-picker"
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: true
                                    icon: "menu_book"
                                    severity: PSeverity.Info
                                    disabled: page.controller === null || page.controller.isBusy
                                    plainLabel: page.wide ? sectionPicker.label : ""
                                    plainTooltip: sectionPicker.tooltip
                                    onPressed: sectionPicker.open(page)
                                }

                                PButton {
                                    objectName: "wrong-words-removed-list"
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: true
                                    icon: "restore"
                                    severity: PSeverity.Info
                                    disabled: page.controller === null || page.controller.isBusy
                                    label: page.wide ? UiTexts.tr("common.remove.word.value", [String(page.controller ? page.controller.removedWords.length : 0)])
                                                     : String(page.controller ? page.controller.removedWords.length : 0)
                                    onPressed: page.openRemovedWords()
                                }

                                PButton {
                                    id: filterButton
                                    objectName: "wrong-words-filter-button"
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: true
                                    icon: "filter_list"
                                    severity: PSeverity.Primary
                                    disabled: page.controller === null || page.controller.isBusy
                                    label: page.wide ? UiTexts.tr("common.filter") : ""
                                    onPressed: filterPopup.open()
                                }

                                PButton {
                                    id: sortButton
                                    objectName: "wrong-words-sort-button"
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: true
                                    icon: "sort"
                                    severity: PSeverity.Primary
                                    disabled: page.controller === null || page.controller.isBusy
                                    label: page.wide ? UiTexts.tr("common.sort") : ""
                                    onPressed: sortPopup.open()
                                }
                            }
                        }

                        Popup {
                            id: filterPopup
                            objectName: "wrong-words-filter-menu"
                            parent: filterButton
                            y: filterButton.height + 6
                            padding: 8
                            modal: false
                            background: Rectangle { radius: 12; color: AppDesignTheme.surfaceElevated; border.color: AppDesignTheme.border }
                            contentItem: Column {
                                width: 240
                                height: Math.max(implicitHeight,
                                                 WrongWordsViewRules.filterPopupMinHeight(page.controller ? page.controller.availableLanguages.length : 0))
                                Repeater {
                                    model: [
                                        { suffix: "recent", name: "recent", label: "common.recent.thirtyDays" },
                                        { suffix: "repeated", name: "repeated", label: "common.multiple.errors" },
                                        { suffix: "not-in-wordbook", name: "notInWordbook", label: "common.not.included" }
                                    ]
                                    delegate: CheckDelegate {
                                        required property var modelData
                                        objectName: "wrong-words-filter-" + modelData.suffix
                                        width: 240
                                        height: 44
                                        text: UiTexts.tr(modelData.label)
                                        contentItem: PControlLabel {}
                                        enabled: page.controller !== null && !page.controller.isBusy
                                        checked: page.controller !== null && page.controller[modelData.name === "recent" ? "recent30Days" : modelData.name]
                                        onClicked: page.controller.toggleFilterByName(modelData.name)
                                    }
                                }
                                Repeater {
                                    model: page.controller && page.controller.availableLanguages.length > 1 ? page.controller.availableLanguages : []
                                    delegate: CheckDelegate {
                                        required property var modelData
                                        objectName: "wrong-words-filter-lang-" + modelData.code
                                        width: 240
                                        height: 44
                                        text: UiTexts.tr("common.label.count", [modelData.label, String(modelData.count)])
                                        contentItem: PControlLabel {}
                                        enabled: !page.controller.isBusy
                                        checked: modelData.enabled
                                        onClicked: page.controller.toggleLanguageFilter(modelData.code)
                                    }
                                }
                            }
                        }

                        Popup {
                            id: sortPopup
                            objectName: "wrong-words-sort"
                            parent: sortButton
                            y: sortButton.height + 6
                            width: 190
                            padding: 15
                            background: Rectangle { radius: 12; color: AppDesignTheme.surfaceElevated; border.color: AppDesignTheme.border }
                            contentItem: Column {
                                spacing: 6
                                Repeater {
                                    model: [
                                        { sort: 0, label: "common.recent.error" },
                                        { sort: 1, label: "common.number.errors" },
                                        { sort: 2, label: "common.alphabetical.order" }
                                    ]
                                    delegate: Row {
                                        required property var modelData
                                        readonly property string translated: UiTexts.tr(modelData.label)
                                        readonly property bool active: page.controller !== null && page.controller.sort === modelData.sort
                                        objectName: "wrong-words-sort-group-" + translated
                                        spacing: 0
                                        PButton {
                                            objectName: "wrong-words-sort-option-" + parent.translated
                                            width: parent.active ? 84 : 148
                                            height: 34
                                            label: parent.translated
                                            severity: parent.active ? PSeverity.Primary : PSeverity.Secondary
                                            disabled: page.controller === null || page.controller.isBusy
                                            onPressed: parent.active ? page.controller.toggleSortDirection()
                                                                     : page.controller.handleSort(parent.translated)
                                        }
                                        PButton {
                                            objectName: "wrong-words-sort-direction"
                                            visible: parent.active
                                            width: 64
                                            height: 34
                                            icon: page.controller && page.controller.ascending ? "arrow_upward" : "arrow_downward"
                                            severity: PSeverity.Primary
                                            disabled: page.controller === null || page.controller.isBusy
                                            onPressed: page.controller.toggleSortDirection()
                                        }
                                    }
                                }
                            }
                        }
                    }
                }

                Loader {
                    id: cardsContent
                    anchors.top: toolbarContent.bottom
                    anchors.topMargin: 10
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    asynchronous: true
                    sourceComponent: Item {
                        id: listArea
                        objectName: "wrong-words-list-transition"
                        clip: true
                        readonly property bool gridReady: gridContent.status === Loader.Ready
                        // Cards that came before this part still fade in as they show.
                        Component.onCompleted: if (page.cards.length > 0) enter.restart()

                        property string shownKey: ""
                        Connections {
                            target: page
                            function onTransitionKeyChanged() { enter.restart() }
                        }
                        ParallelAnimation {
                            id: enter
                            NumberAnimation { target: listContent; property: "opacity"; from: 0; to: 1; duration: 260; easing.type: Easing.OutCubic }
                            NumberAnimation { target: listContent; property: "y"; from: listArea.height * 0.018; to: 0; duration: 260; easing.type: Easing.OutCubic }
                        }

                        // The view being replaced, captured as it was drawn, fades and slides
                        // out beneath the new one. Answers false when there is nothing to
                        // capture and the cards are to be taken at once.
                        property bool capturing: false
                        function leaveWith(next) {
                            if (listArea.capturing)
                                return true
                            const nextKey = WrongWordsViewRules.cardsTransitionKey(
                                page.wide, page.controller ? page.controller.pageIndex : 0, next)
                            if (!page.showing || nextKey === page.transitionKey
                                    || listArea.width <= 0 || listArea.height <= 0)
                                return false
                            listArea.capturing = listContent.grabToImage(result => {
                                listArea.capturing = false
                                leaving.grab = result
                                leaving.source = result.url
                                leave.restart()
                                page.cards = page.controllerCards
                            })
                            return listArea.capturing
                        }
                        Image {
                            id: leaving
                            objectName: "wrong-words-list-leaving"
                            property var grab: null
                            width: listContent.width
                            height: listContent.height
                            visible: leave.running
                            cache: false
                        }
                        ParallelAnimation {
                            id: leave
                            NumberAnimation { target: leaving; property: "opacity"; from: 1; to: 0; duration: 180; easing.type: Easing.InCubic }
                            NumberAnimation { target: leaving; property: "y"; from: 0; to: listArea.height * 0.018; duration: 180; easing.type: Easing.InCubic }
                            onFinished: {
                                leaving.source = ""
                                leaving.grab = null
                            }
                        }

                        Item {
                            id: listContent
                            width: parent.width
                            height: parent.height

                            Column {
                                objectName: "wrong-words-empty-state"
                                anchors.centerIn: parent
                                visible: page.cards.length === 0
                                spacing: 8
                                PIcon {
                                    objectName: "wrong-words-empty-hero"
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    glyph: "sentiment_satisfied"
                                    size: 48
                                    color: AppDesignTheme.textMuted
                                }
                                Text {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    textFormat: Text.PlainText
                                    text: page.controller && page.controller.allCount > 0
                                          ? UiTexts.tr("common.try.different.filterSearchTerm")
                                          : UiTexts.tr("wrongWords.empty.description")
                                    font.pixelSize: AppFontSizes.s15
                                    color: AppDesignTheme.textSecondary
                                }
                            }

                            Flickable {
                                id: scroller
                                // Where the view was when the page let its cards go.
                                property real parkedY: 0
                                // Only the cards near the view are drawn: a hundred cards drawn
                                // made hiding the page, and its next frame, walk them all.
                                readonly property real shownTop: WrongWordsViewRules.shownBandTop(contentY, height)
                                readonly property real shownBottom: WrongWordsViewRules.shownBandBottom(contentY, height)
                                Connections {
                                    target: page
                                    function onVisibleChanged() {
                                        if (!page.visible && page.shownOnce && !page.cardsParked) {
                                            scroller.parkedY = scroller.contentY
                                            page.cardsKept = page.cards.length
                                            page.cardsParked = true
                                        } else if (page.visible && page.cardsParked) {
                                            if (gridContent.item)
                                                gridContent.item.takeCardsBack()
                                            else
                                                page.cardsParked = false
                                        }
                                    }
                                }
                                anchors.fill: parent
                                anchors.leftMargin: page.wide ? 20 : 12
                                anchors.rightMargin: page.wide ? 20 : 12
                                visible: page.cards.length > 0
                                contentHeight: gridContent.height + 30 + pager.height + 20
                                clip: true
                                boundsBehavior: Flickable.StopAtBounds

                                // The first words' grid is made inside this loader's
                                // incubation over frames behind the loading page, with the cards
                                // of the rows the view can show, and laid out before the page
                                // shows; the loader is made only once, later lists make their
                                // slots at once.
                                Loader {
                                    id: gridContent
                                    width: scroller.width
                                    active: page.loadedOnce
                                    asynchronous: true
                                    onLoaded: {
                                        item.forceLayout()
                                        if (page.cards.length > 0)
                                            enter.restart()
                                    }
                                    sourceComponent: Grid {
                                        id: grid
                                        objectName: "wrong-words-grid"
                                        readonly property int cellColumns: page.wide ? WrongWordsViewRules.gridColumns(scroller.width) : 1
                                        // Made before the page first shows; its first frame
                                        // draws no more than it shows.
                                        readonly property int firstCards: WrongWordsViewRules.cardsInView(grid.cellColumns, scroller.height, grid.rowSpacing)
                                        width: scroller.width
                                        columns: cellColumns
                                        rowSpacing: page.wide ? 30 : 16
                                        columnSpacing: 30
                                        // Shown again: once the cards in view are made, in
                                        // order, the view goes back where it was.
                                        function takeCardsBack() {
                                            const heights = []
                                            while (heights.length < slots.count && slots.itemAt(heights.length).made)
                                                heights.push(slots.itemAt(heights.length).height)
                                            if (!WrongWordsViewRules.parkedCardsBack(heights, slots.count, grid.columns,
                                                                                     grid.rowSpacing, scroller.parkedY,
                                                                                     scroller.height))
                                                return
                                            // Laid out once shown: hidden, the grid kept its old height.
                                            page.cardsParked = false
                                            grid.forceLayout()
                                            scroller.contentY = Math.min(scroller.parkedY,
                                                                         Math.max(0, scroller.contentHeight - scroller.height))
                                        }
                                        // By count: new cards of the same count (a selection, a
                                        // playing word) update the cards in place rather than making
                                        // them again.
                                        Repeater {
                                            id: slots
                                            model: page.cards.length
                                            onItemAdded: (index, item) => {
                                                if (index > 0)
                                                    item.previous = slots.itemAt(index - 1)
                                                const next = slots.itemAt(index + 1)
                                                if (next)
                                                    next.previous = item
                                            }
                                            delegate: WrongWordCardSlot {
                                                width: (grid.width - (grid.columns - 1) * grid.columnSpacing) / grid.columns
                                                // Once the page shows, the first row at once and
                                                // the others over the next frames, one after the
                                                // other in order: a page of a hundred cards holds
                                                // no frame, and a card never comes before one
                                                // already shown and moves it.
                                                // Made again after the page was hidden, the first
                                                // row too comes over frames behind the loading page.
                                                asynchronous: page.shownOnce && (index >= grid.cellColumns || page.cardsParked)
                                                active: index < page.cardsKept
                                                        && (index < (page.shownOnce ? grid.cellColumns : grid.firstCards)
                                                            || (page.shownOnce && previous !== null && previous.made))
                                                // Placed in the turn it is made, before it shows.
                                                onLoaded: {
                                                    grid.forceLayout()
                                                    if (page.cardsParked && page.visible)
                                                        grid.takeCardsBack()
                                                }
                                                cards: page.cards
                                                wide: page.wide
                                                controller: page.controller
                                                shownTop: scroller.shownTop
                                                shownBottom: scroller.shownBottom
                                            }
                                        }
                                    }
                                }

                                PPaginator {
                                    id: pager
                                    objectName: "wrong-words-pagination"
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    y: gridContent.height + 30
                                    first: page.controller ? page.controller.pageIndex * page.controller.rowsPerPage : 0
                                    rows: page.controller ? page.controller.rowsPerPage : 100
                                    totalRecords: page.controller ? page.controller.visibleCount : 0
                                    rowsPerPageOptions: [20, 50, 100, 200, 500]
                                    pageLinkSize: 5
                                    onPageChange: event => {
                                        if (event.rows === page.controller.rowsPerPage)
                                            page.controller.setPageIndex(event.page)
                                        else
                                            page.controller.setRowsPerPage(event.rows)
                                    }
                                }
                            }
                        }
                    }
                }
            }

            Column {
                anchors.centerIn: parent
                visible: page.globalEmpty
                spacing: 8
                PIcon {
                    objectName: "wrong-words-empty-hero"
                    anchors.horizontalCenter: parent.horizontalCenter
                    glyph: "task_alt"
                    size: 56
                    color: AppDesignTheme.textMuted
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: UiTexts.tr("wrongWords.empty")
                    font.pixelSize: AppFontSizes.s17
                    font.bold: true
                    color: AppDesignTheme.textPrimary
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: UiTexts.tr("wrongWords.empty.description")
                    font.pixelSize: AppFontSizes.s15
                    color: AppDesignTheme.textSecondary
                }
            }
        }
    }


    // Wide windows get the dialog, narrow ones the bottom sheet; both hold the same content.
    function openRemovedWords() {
        if (!page.controller || page.controller.removedWords.length === 0) {
            AppInfoMessage.info(UiTexts.tr("common.no.removed.wrongWords"))
            return
        }
        if (page.wide)
            removedPopups.item.dialog.open()
        else
            removedPopups.item.sheet.open()
    }

    Component {
        id: removedContent
        Item {
            id: removed
            property var dialog: null
            property bool asBottomSheet: false
            property var picked: ({})
            property bool restoring: false
            // The newest play of each word, to end its playing look.
            property var playGenerations: ({})
            implicitHeight: (page.Window.height > 0 ? page.Window.height : 600) * 0.85
            Rectangle {
                objectName: "wrong-words-removed-handle"
                visible: removed.asBottomSheet
                y: 8
                anchors.horizontalCenter: parent.horizontalCenter
                width: 36
                height: 4
                radius: 2
                color: AppDesignTheme.withAlpha(AppDesignTheme.textMuted, 0.3)
            }
            Text {
                id: removedTitle
                x: 20
                y: removed.asBottomSheet ? 24 : 18
                width: parent.width - 80
                textFormat: Text.PlainText
                text: UiTexts.tr("common.deleted.word.countLabel", [String(page.controller ? page.controller.removedWords.length : 0)])
                font.bold: true
                font.pixelSize: AppFontSizes.s17
                color: AppDesignTheme.textPrimary
            }
            PButton {
                anchors.right: parent.right
                anchors.rightMargin: 12
                y: removedTitle.y - 8
                icon: "close"
                iconOnly: true
                text: true
                tooltip: "common.close"
                onPressed: if (removed.dialog) removed.dialog.close()
            }
            ReviewPlanWordListPanel {
                id: removedPanel
                objectName: "wrong-words-removed-panel"
                anchors.top: removedTitle.bottom
                anchors.topMargin: 12
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 12
                x: 12
                width: parent.width - 24
                words: page.controller ? page.controller.removedWords : []
                selectedWords: removed.picked
                actionLabel: UiTexts.tr("common.restore.selected")
                actionEnabled: Object.keys(removed.picked).length > 0 && !removed.restoring
                emptyText: UiTexts.tr("common.no.removed.wrongWords")
                onWordSelected: (word, ticked) => {
                    const next = Object.assign({}, removed.picked)
                    if (ticked) next[word] = true
                    else delete next[word]
                    removed.picked = next
                }
                onActionRequested: {
                    if (removed.restoring || Object.keys(removed.picked).length === 0)
                        return
                    removed.restoring = true
                    binding.restore(Object.keys(removed.picked))
                }
                onPlayRequested: (entry, generation) => {
                    removed.playGenerations[entry.word] = generation
                    binding.playRemovedWord(entry.word)
                }
            }
            Connections {
                target: binding
                // A restore that worked closes the form; one that failed keeps the ticks.
                function onRestoreFinished(restored) {
                    removed.restoring = false
                    if (restored && removed.dialog)
                        removed.dialog.close()
                }
                function onRemovedWordPlayFinished(word) {
                    removedPanel.playEnded(removed.playGenerations[word])
                }
            }
        }
    }

    // The removed words' dialog and sheet, made after the page like its content.
    Loader {
        id: removedPopups
        asynchronous: true
        sourceComponent: Item {
            readonly property alias dialog: removedDialog
            readonly property alias sheet: removedSheet

            Popup {
                id: removedDialog
                objectName: "wrong-words-removed-dialog"
                parent: Overlay.overlay
                readonly property size panel: WrongWordsViewRules.removedWordsDialogSize(page.Window.width, page.Window.height)
                x: (parent ? (parent.width - width) / 2 : 0)
                y: (parent ? (parent.height - height) / 2 : 0)
                width: panel.width
                height: panel.height
                modal: true
                padding: 0
                background: Rectangle { radius: 18; color: AppDesignTheme.surface }
                contentItem: Loader {
                    active: removedDialog.visible
                    sourceComponent: removedContent
                    onLoaded: item.dialog = removedDialog
                }
            }

            AppModalBottomSheet {
                id: removedSheet
                objectName: "wrong-words-removed-sheet"
                parent: Overlay.overlay
                maxSheetHeight: (parent ? parent.height : 600) * 0.85
                minSheetHeight: maxSheetHeight
                backgroundColor: AppDesignTheme.surface
                cornerRadius: 20
                bodyComponent: Component {
                    Loader {
                        property var dialog: null
                        active: dialog !== null && dialog.visible
                        sourceComponent: removedContent
                        onLoaded: { item.asBottomSheet = true; item.dialog = Qt.binding(() => dialog) }
                    }
                }
            }
        }
    }
}
