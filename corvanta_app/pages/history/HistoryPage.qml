import QtQuick
import QtQuick.Controls
import Tessera
import Corvanta.Shell
import Corvanta.Startup
import Corvanta.History

// The practice history ("/home/history"): one section of a word book as a table of the
// learner's answers, picked through the data picker, with range, sort, paging and add-all.
Rectangle {
    id: page
    objectName: "history-page"

    property var router: null
    property var routeState: null
    // A controller made elsewhere (the view tests); else the page's own.
    property var givenController: null

    readonly property var controller: page.givenController ? page.givenController : ownController
    readonly property bool compact: page.width <= 900
    readonly property int status: page.controller.status
    // The table is made when a section's rows first show, then kept.
    property bool tableMade: false
    readonly property bool showsTable: page.status === HistoryPageController.Ready
    onShowsTableChanged: if (page.showsTable) page.tableMade = true
    Component.onCompleted: if (page.showsTable) page.tableMade = true

    color: AppDesignTheme.canvas

    HistoryPageController {
        id: ownController
        routeName: page.routeState && page.routeState.location ? page.routeState.location : ""
        Component.onCompleted: if (!page.givenController) load()
    }
    Component.onDestruction: ownController.dispose()

    function handleBack() {
        if (page.router && page.router.canPopAppPage())
            page.router.popAppPage()
        else if (page.router)
            page.router.go(ToolDestination.route(ToolDestination.Overview))
    }

    AppStartupLoadingPage {
        objectName: "history-initial-loading"
        anchors.fill: parent
        visible: page.status === HistoryPageController.Loading
        message: "common.generating.history.records"
        backAction: () => page.handleBack()
    }

    ToolNavigationShell {
        id: shell
        anchors.fill: parent
        visible: page.status !== HistoryPageController.Loading
        destination: ToolDestination.History

        Item {
            anchors.fill: parent

            ToolPageAppBar {
                id: appBar
                objectName: "history-primary-toolbar"
                width: parent.width
                title: page.compact && page.status === HistoryPageController.Ready
                       && page.controller.selectionSummary !== ""
                       ? page.controller.selectionSummary : UiTexts.tr("history.label")
                backButtonKey: "history-back-button"
                onBack: page.handleBack()
            }

            Item {
                id: body
                anchors.top: appBar.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom

                AppErrorEmptyState {
                    anchors.fill: parent
                    visible: page.status === HistoryPageController.Failed
                    error: page.controller.failureText
                    message: "common.no.records.yet"
                }

                PEmptyState {
                    objectName: "history-empty-books"
                    anchors.centerIn: parent
                    width: Math.min(460, parent.width - 40)
                    visible: page.status === HistoryPageController.NoBooks
                    icon: "menu_book"
                    message: UiTexts.tr("common.add.book.beforePdf")
                }

                Rectangle {
                    objectName: "history-selection-empty-state"
                    anchors.fill: parent
                    color: AppDesignTheme.canvas
                    visible: page.status === HistoryPageController.NoSelection
                             || page.status === HistoryPageController.SectionEmpty

                    PEmptyState {
                        objectName: page.status === HistoryPageController.SectionEmpty
                                    ? "history-section-empty-hero" : "history-selection-empty-hero"
                        anchors.centerIn: parent
                        width: Math.min(460, parent.width - 40)
                        icon: "touch_app"
                        message: UiTexts.tr(page.status === HistoryPageController.SectionEmpty
                                            ? "history.section.empty.switch"
                                            : "common.click.page.selectData")
                    }
                    TapHandler { onTapped: page.controller.openPicker(page) }
                }

                Item {
                    id: panel
                    objectName: "history-table-panel"
                    anchors.fill: parent
                    anchors.topMargin: 8
                    anchors.bottomMargin: 20
                    anchors.leftMargin: page.compact ? 16 : 24
                    anchors.rightMargin: page.compact ? 16 : 24
                    visible: page.status === HistoryPageController.Ready
                    readonly property bool stacked: !page.compact && panel.width < 640

                    Flickable {
                        id: actions
                        objectName: "history-actions"
                        width: panel.stacked || page.compact ? panel.width
                                                             : Math.min(actionRow.width, panel.width / 2)
                        height: 44
                        contentWidth: actionRow.width
                        clip: true
                        flickableDirection: Flickable.HorizontalFlick

                        Row {
                            id: actionRow
                            spacing: 10
                            PButton {
                                objectName: "history-desktop-data-selector"
                                label: "chapter.text"
                                icon: "menu_book"
                                onPressed: page.controller.openPicker(page)
                            }
                            PSelectButton {
                                objectName: "history-word-range-select"
                                options: ["all", "wrong"]
                                optionLabel: option => UiTexts.tr(option === "wrong" ? "range.wrong"
                                                                                     : "dictation.range.all")
                                value: page.controller.wrongOnly ? "wrong" : "all"
                                onChanged: option => {
                                    if ((option === "wrong") !== page.controller.wrongOnly)
                                        page.controller.toggleWordRange()
                                }
                            }
                            PButton {
                                objectName: "history-favorite-all"
                                label: "common.collection.text"
                                icon: "star"
                                severity: PSeverity.Warning
                                onPressed: page.controller.addAllToPersonalVocabulary(page)
                            }
                        }
                    }

                    Text {
                        id: source
                        objectName: "history-source-text"
                        visible: !page.compact
                        x: panel.stacked ? 0 : actions.width + 24
                        y: panel.stacked ? actions.height + 10 : 0
                        width: panel.stacked ? panel.width : panel.width - actions.width - 24
                        height: panel.stacked ? implicitHeight : actions.height
                        verticalAlignment: Text.AlignVCenter
                        horizontalAlignment: panel.stacked ? Text.AlignLeft : Text.AlignRight
                        textFormat: Text.PlainText
                        text: page.controller.sourceText
                        font.bold: true
                        font.pixelSize: 15
                        color: AppDesignTheme.textPrimary
                        wrapMode: Text.Wrap
                        maximumLineCount: panel.stacked ? 4 : 2
                        elide: Text.ElideRight
                    }

                    readonly property real tableTop: (source.visible
                                                      ? Math.max(actions.height, source.y + source.height)
                                                      : actions.height) + 10

                    // Kept with its column locks once made: the page opens on the choice of a
                    // section without making the table's columns in that turn.
                    Loader {
                        width: panel.width
                        y: panel.tableTop
                        height: Math.max(0, panel.height - panel.tableTop)
                        active: page.tableMade
                        sourceComponent: HistoryTable {
                            controller: page.controller
                        }
                    }
                }

                AppStartupLoadingPage {
                    objectName: "history-generating-loading"
                    anchors.fill: parent
                    visible: page.controller.generating
                    message: "common.generating.history.records"
                    backAction: () => page.handleBack()
                }
            }
        }
    }
}
