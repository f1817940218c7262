import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.Router
import Corvanta.LearningPlan

// The book selection: the online catalogue of one language by category, under a floating filter
// panel (languages, tags) that scrolling towards the end hides and towards the top shows; a
// search field in the app bar; a toolbar with the preview and the add action, in the bottom bar
// under 900 px and while the plan is on its target stage. The rules live in the controller.
PlanScaffold {
    id: root
    objectName: "book-selection-page"

    property var pageController: null

    // The floating filter panel.
    property bool filtersVisible: true
    property real filtersShown: 1

    readonly property bool toolbarInBottomBar: PlanViewRules.toolbarInBottomBar(
        root.width, root.pageController !== null && root.pageController.stage === "target")

    title: "common.add.dictionary.text"
    alwaysShowAppBar: true
    safeAreaBottom: true
    search: ToolPageSearchConfig {
        controller: PTextController { id: searchText }
        hintText: UiTexts.tr("learningPlan.bookSelection.bookSearch.label")
        fieldKey: "book-search-field"
        height: 40
        onChanged: text => selection.handleBookSearch(text)
        onClear: {
            searchText.clear()
            selection.handleBookSearch("")
        }
    }
    bottomBar: root.toolbarInBottomBar && selection.hasCatalogBooks ? bottomToolbar : null
    body: selection.catalogLoading && !selection.hasCatalogBooks ? loadingBody
          : selection.hasCatalogBooks ? catalogueBody
          : selection.errorMessage !== "" ? errorBody : emptyBody

    BookSelectionPageController {
        id: selection
        onScrollToTopRequested: if (root.bodyItem && root.bodyItem.list) root.bodyItem.list.contentY = -root.bodyItem.list.topMargin
    }
    onPageControllerChanged: bind()
    Component.onCompleted: bind()
    Component.onDestruction: {
        selection.cancelPageOperations()
        selection.dispose()
    }
    function bind() {
        if (root.pageController)
            root.pageController.bindBookSelection(selection)
    }
    // Every navigation drops the page steps of a running addition.
    Connections {
        target: AppNavigation.router
        function onLocationChanged() { selection.cancelPageOperations() }
    }

    function setFiltersVisible(wanted) {
        if (wanted === root.filtersVisible)
            return
        root.filtersVisible = wanted
        filterAnimation.stop()
        filterAnimation.to = wanted ? 1 : 0
        filterAnimation.duration = wanted ? 280 : 220
        filterAnimation.easing.type = wanted ? Easing.OutCubic : Easing.InCubic
        filterAnimation.start()
    }
    NumberAnimation {
        id: filterAnimation
        target: root
        property: "filtersShown"
    }

    Component {
        id: loadingBody
        Item {
            PProgressSpinner {
                objectName: "book-selection-loading"
                anchors.centerIn: parent
            }
        }
    }

    Component {
        id: errorBody
        AppErrorEmptyState {
            objectName: "book-selection-error"
            error: selection.errorMessage
            message: "client.list.load.failed"
            action: reloadButton
        }
    }

    Component {
        id: emptyBody
        Item {
            PEmptyState {
                objectName: "book-selection-empty"
                anchors.centerIn: parent
                width: parent.width
                icon: "menu_book"
                message: UiTexts.tr("onlineThesaurus.available")
                action: reloadButton
            }
        }
    }

    Component {
        id: reloadButton
        PButton {
            objectName: "book-selection-reload"
            label: "common.reload"
            icon: "refresh"
            severity: PSeverity.Primary
            onPressed: selection.reloadCatalog()
        }
    }

    Component {
        id: catalogueBody
        Item {
            id: catalogue
            readonly property alias list: list
            // The learner's own scrolling direction: +1 towards the end, -1 towards the top.
            property int userDirection: 0
            property real lastY: 0

            ListView {
                id: list
                objectName: "book-catalog-list"
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: inlineToolbar.top
                topMargin: 108
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: selection.sections
                header: Item { width: 1; height: 8 }
                delegate: CategorySection {
                    required property var modelData
                    controller: selection
                    page: root
                    category: modelData.category
                    books: modelData.books
                    width: list.width
                }
                readonly property real offset: contentY + topMargin
                onContentYChanged: {
                    let change = 0
                    if (list.moving) {
                        const direction = contentY > catalogue.lastY ? 1 : contentY < catalogue.lastY ? -1 : 0
                        if (direction !== 0 && direction !== catalogue.userDirection) {
                            catalogue.userDirection = direction
                            change = direction
                        }
                    }
                    catalogue.lastY = contentY
                    root.setFiltersVisible(PlanViewRules.filtersWanted(list.offset, change, root.filtersVisible))
                }
                onMovementEnded: catalogue.userDirection = 0
            }

            Rectangle {
                id: filterPanel
                objectName: "book-filter-panel"
                width: parent.width
                height: filterColumn.height
                y: -(1 - root.filtersShown) * height
                opacity: root.filtersShown
                enabled: root.filtersVisible
                color: AppDesignTheme.canvas
                Column {
                    id: filterColumn
                    width: parent.width
                    LearningPlanSetupFeatureMouseDragScrollView {
                        id: languageScroll
                        width: parent.width
                        height: 44
                        leftInset: 20
                        rightInset: 20
                        Row {
                            objectName: "book-language-filter-row"
                            height: 44
                            Repeater {
                                model: selection.languages
                                delegate: Soft3DFilterTab {
                                    required property var modelData
                                    objectName: "book-language-" + modelData.code
                                    anchors.verticalCenter: parent.verticalCenter
                                    label: modelData.label
                                    selected: selection.selectedLanguage === modelData.code
                                    onTap: selection.selectLanguage(modelData.code)
                                }
                            }
                        }
                    }
                    LearningPlanFilterTagRow {
                        objectName: "book-filter-bar"
                        width: parent.width
                        height: 44
                        horizontalPadding: 8
                        labels: selection.tagRowLabels
                        selectedIndexes: selection.tagRowSelectedIndexes
                        onTap: index => selection.tapTagRow(index)
                        colorFor: label => PlanViewRules.tagStyle(label).foreground
                        keyFor: label => selection.tagRowKey(selection.tagRowLabels.indexOf(label))
                    }
                    Rectangle {
                        width: parent.width
                        height: 1
                        color: AppDesignTheme.border
                    }
                }
            }

            Loader {
                id: inlineToolbar
                anchors.bottom: parent.bottom
                width: parent.width
                height: item ? item.implicitHeight : 0
                sourceComponent: root.toolbarInBottomBar ? null : inlineToolbarComponent
            }
        }
    }

    component CategorySection: Column {
        id: section
        property var controller: null
        property Item page: null
        property string category: ""
        property var books: []
        readonly property real gridWidth: Math.max(0, width - 40)
        readonly property var grid: PlanViewRules.bookSelectionGrid(section.gridWidth)
        readonly property real cellWidth: section.grid.columns > 1
                                          ? (section.gridWidth - (section.grid.columns - 1) * section.grid.columnSpacing) / section.grid.columns
                                          : section.gridWidth
        objectName: "book-category-section-" + section.category
        bottomPadding: 16
        spacing: 10
        Text {
            x: 20
            width: section.gridWidth
            text: section.category
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: AppDesignTheme.textPrimary
            font.pixelSize: AppFontSizes.s16
            font.bold: true
        }
        Grid {
            x: 20
            columns: section.grid.columns
            columnSpacing: section.grid.columnSpacing
            rowSpacing: section.grid.rowSpacing
            Repeater {
                model: section.books
                delegate: Item {
                    required property var modelData
                    width: section.cellWidth
                    height: section.grid.rowHeight
                    BookCard {
                        controller: section.controller
                        page: section.page
                        book: modelData
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: section.grid.cardWidth
                        height: parent.height
                    }
                }
            }
        }
    }

    component BookCard: PBookSelectionCard {
        id: card
        property var controller: null
        property Item page: null
        property var book: ({})
        readonly property bool planned: card.book.planned === true
        readonly property bool tappable: card.controller !== null && !card.controller.isAddingBooks
                                         && !card.planned

        objectName: "book-selection-card-" + (card.book.id || "")
        title: "\u200B"
        subtitle: "\u200B"
        tagLabel: "\u200B"
        selected: card.book.selected === true
        accentColor: card.book.accentColor || AppDesignTheme.primary
        showSelectionIndicator: !card.planned
        cover: Component {
            Item {
                width: 68
                height: 90
                clip: true
                TesseraBookCover {
                    book: card.book
                    width: 68
                    height: 90
                }
                Rectangle {
                    objectName: "book-added-ribbon-" + (card.book.id || "")
                    visible: card.planned
                    x: -16
                    y: 8
                    width: 64
                    height: 16
                    rotation: -45
                    color: "#E53935"
                    Text {
                        anchors.centerIn: parent
                        text: UiTexts.tr("common.added")
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 9
                        font.bold: true
                    }
                }
            }
        }

        Connections {
            target: card.tappable ? card : null
            function onTap() { card.controller.toggleBook(card.page, card.book.id) }
        }

        Column {
            id: texts
            x: 15 + 68 + 12
            y: 10
            width: Math.max(0, card.width - x - 15 - 34 - (card.planned ? 28 : 0))
            spacing: 6
            Text {
                objectName: "book-selection-title-" + (card.book.id || "")
                width: parent.width
                text: card.book.displayTitle || ""
                textFormat: Text.PlainText
                color: AppDesignTheme.textPrimary
                font.pixelSize: AppFontSizes.s15
                font.bold: true
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Flow {
                width: parent.width
                spacing: 6
                Text {
                    objectName: "book-selection-count-" + (card.book.id || "")
                    width: Math.min(implicitWidth, parent.width)
                    text: UiTexts.tr("pageStyle.projectDashboard.itemCount",
                                     [card.book.wordCount || 0,
                                      UiTexts.tr(card.book.articleType ? "common.unit.sentence"
                                                                        : "purchase.unit.words")])
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: AppDesignTheme.textSecondary
                    font.pixelSize: AppFontSizes.s12
                }
                Repeater {
                    model: card.book.rawTags || []
                    delegate: PTag {
                        required property var modelData
                        required property int index
                        readonly property var style: PlanViewRules.tagStyle(modelData)
                        objectName: "book-selection-tag-" + (card.book.id || "") + "-" + index
                        text: modelData
                        backgroundColor: style.background
                        foregroundColor: style.foreground
                    }
                }
            }
        }

        PButton {
            objectName: "book-selection-delete-" + (card.book.id || "")
            visible: card.planned
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: 8
            anchors.bottomMargin: 8
            icon: "delete"
            iconOnly: true
            text: true
            severity: PSeverity.Danger
            size: PSize.Normal
            tooltip: "common.delete.added.book"
            Accessible.name: UiTexts.tr("common.delete.book.withName", [card.book.displayTitle || ""])
            onPressed: card.controller.deleteBook(card, card.book.id)
        }
    }

    component Toolbar: Item {
        id: toolbar
        property var controller: null
        property Item page: null
        property Component previewComponent: null
        property bool compact: false
        objectName: "book-selection-toolbar"
        implicitHeight: 64
        PButton {
            objectName: "book-selection-preview"
            anchors.left: parent.left
            anchors.leftMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            label: "common.preview"
            severity: PSeverity.Secondary
            outlined: true
            size: toolbar.compact ? PSize.Small : PSize.Normal
            disabled: toolbar.controller === null || toolbar.controller.selectedCount === 0
            onPressed: toolbar.controller.openPreview(toolbar.page, toolbar.previewComponent,
                                                      AppDesignTheme.surface)
        }
        PButton {
            objectName: "book-selection-add"
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            icon: "add"
            severity: PSeverity.Warning
            size: PSize.Normal
            label: UiTexts.tr("common.add.to.vocabularyBook",
                              [toolbar.controller ? toolbar.controller.selectedCount : 0])
            disabled: toolbar.controller === null || toolbar.controller.selectedCount === 0
                      || toolbar.controller.isAddingBooks
            loading: toolbar.controller !== null && toolbar.controller.isAddingBooks
            onPressed: toolbar.controller.addSelectedBooksFromQml(toolbar.page)
        }
    }

    Component {
        id: inlineToolbarComponent
        Toolbar {
            controller: selection
            page: root
            previewComponent: previewContent
        }
    }

    Component {
        id: bottomToolbar
        Rectangle {
            objectName: "book-selection-mobile-bottom-background"
            color: AppDesignTheme.surface
            implicitHeight: bar.implicitHeight
            Toolbar {
                id: bar
                width: parent.width
                compact: true
                controller: selection
                page: root
                previewComponent: previewContent
            }
        }
    }

    Component {
        id: previewContent
        Item {
            id: preview
            objectName: "book-selection-preview-sheet"
            property var dialog: null
            implicitHeight: Math.min(430, previewColumn.implicitHeight + 32)
            Flickable {
                anchors.fill: parent
                anchors.margins: 16
                contentHeight: previewColumn.implicitHeight
                clip: true
                Column {
                    id: previewColumn
                    width: parent.width
                    spacing: 0
                    Text {
                        text: UiTexts.tr("common.selected.words.label")
                        textFormat: Text.PlainText
                        color: AppDesignTheme.textPrimary
                        font.pixelSize: AppFontSizes.s18
                        font.bold: true
                        bottomPadding: 12
                    }
                    Repeater {
                        model: selection.selectedBooksForPreview
                        delegate: Column {
                            required property var modelData
                            required property int index
                            width: previewColumn.width
                            Rectangle {
                                visible: index > 0
                                width: parent.width
                                height: 1
                                color: AppDesignTheme.border
                            }
                            Item {
                                width: parent.width
                                height: 70
                                TesseraBookCover {
                                    id: smallCover
                                    book: modelData
                                    width: 42
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                                Column {
                                    anchors.left: smallCover.right
                                    anchors.leftMargin: 12
                                    anchors.right: removeButton.left
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 4
                                    Text {
                                        width: parent.width
                                        text: modelData.displayTitle || ""
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        color: AppDesignTheme.textPrimary
                                        font.pixelSize: AppFontSizes.s15
                                        font.bold: true
                                    }
                                    Text {
                                        text: UiTexts.tr("common.value.words.text", [modelData.wordCount || 0])
                                        textFormat: Text.PlainText
                                        color: AppDesignTheme.textSecondary
                                        font.pixelSize: AppFontSizes.s13
                                    }
                                }
                                PButton {
                                    id: removeButton
                                    objectName: "book-selection-preview-remove-" + (modelData.id || "")
                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    icon: "close"
                                    iconOnly: true
                                    text: true
                                    severity: PSeverity.Secondary
                                    tooltip: "common.remove.selection"
                                    onPressed: {
                                        const id = modelData.id
                                        if (preview.dialog)
                                            preview.dialog.done(undefined)
                                        selection.removeFromSelection(id)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
