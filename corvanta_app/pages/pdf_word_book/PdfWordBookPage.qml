import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.Startup
import Corvanta.PdfWordBook

// The printable word book ("/home/pdf-word-book", or pushed by an opener with its words or
// sections): pick a section, all or wrong words, a layout, look at the pages and download them.
Rectangle {
    id: page
    objectName: "pdf-word-book-scaffold"

    property var router: null
    property var routeState: null
    readonly property alias controller: bookController
    readonly property bool mobile: bookController.mobileAt(page.width)
    readonly property int screen: bookController.screen

    color: AppDesignTheme.canvas

    PdfWordBookController {
        id: bookController
        router: page.router
        pageKey: page.routeState && page.routeState.pageKey ? page.routeState.pageKey : ""
        primaryColor: AppDesignTheme.primary
    }
    Component.onDestruction: bookController.dispose()

    function handleBack() {
        if (page.router && page.router.canPopAppPage())
            page.router.maybePopAppPage()
        else if (page.router)
            page.router.go(ToolDestination.route(ToolDestination.Overview))
    }

    AppStartupLoadingPage {
        objectName: "pdf-word-book-initial-loading"
        anchors.fill: parent
        z: 2
        visible: page.screen === PdfWordBookController.Loading
        message: "loading.page.data"
        backAction: () => page.handleBack()
    }

    ToolNavigationShell {
        anchors.fill: parent
        visible: page.screen !== PdfWordBookController.Loading
        destination: ToolDestination.PdfWordBook

        Item {
            anchors.fill: parent

            ToolPageAppBar {
                id: appBar
                objectName: "pdf-word-book-primary-toolbar"
                width: parent.width
                title: UiTexts.tr("common.exporting.pdf.dictionary")
                backButtonKey: "pdf-word-book-back-button"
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
                    visible: page.screen === PdfWordBookController.Failed
                    error: bookController.errorText
                    message: "common.no.data.temporarilyTryLater"
                }

                PdfWordBookEmptyState {
                    anchors.fill: parent
                    visible: page.screen === PdfWordBookController.NoBooks
                    message: "common.add.book.beforePdf"
                }

                Rectangle {
                    objectName: "pdf-word-book-selection-empty-state"
                    anchors.fill: parent
                    color: AppDesignTheme.canvas
                    visible: page.screen === PdfWordBookController.NoSelection

                    PEmptyState {
                        objectName: "pdf-word-book-selection-empty-hero"
                        anchors.centerIn: parent
                        width: Math.min(460, parent.width - 40)
                        icon: "inbox"
                        message: UiTexts.tr("common.click.page.selectData")
                    }
                    TapHandler { onTapped: bookController.requestDataPicker(page) }
                }

                Item {
                    id: content
                    anchors.fill: parent
                    visible: page.screen === PdfWordBookController.Content

                    // Mobile: the controls in a bar above the preview.
                    Rectangle {
                        id: mobileBar
                        objectName: "pdf-word-book-mobile-bottom-bar"
                        visible: page.mobile
                        x: 12
                        y: 8
                        width: parent.width - 24
                        height: visible ? 56 : 0
                        radius: 12
                        color: AppDesignTheme.surface

                        Flickable {
                            anchors.fill: parent
                            anchors.leftMargin: 10
                            anchors.rightMargin: 10
                            contentWidth: mobileRow.width
                            flickableDirection: Flickable.HorizontalFlick
                            clip: true

                            Row {
                                id: mobileRow
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 10
                                PButton {
                                    objectName: "pdf-word-book-mobile-data-selector"
                                    label: "chapter.text"
                                    icon: "menu_book"
                                    severity: PSeverity.Primary
                                    onPressed: bookController.requestDataPicker(page)
                                }
                                RangeSelect { objectName: "pdf-word-book-mobile-range-select" }
                                PSelectButton {
                                    objectName: "pdf-word-book-layout-bottom"
                                    options: [0, 1]
                                    optionLabel: option => UiTexts.tr(option === 1 ? "pdf.layout.card"
                                                                                   : "pdf.layout.table")
                                    value: bookController.layout
                                    onChanged: option => bookController.layout = option
                                }
                            }
                        }
                    }

                    // Desktop: a side panel with the controls over the mode picker.
                    Item {
                        id: sidePanel
                        visible: !page.mobile
                        x: 16
                        y: 12
                        width: visible ? bookController.sidePanelWidthAt(page.width) - 16 : 0
                        height: parent.height - 24

                        Rectangle {
                            id: controlBox
                            objectName: "pdf-word-book-wrong-only-control"
                            width: parent.width
                            height: controlColumn.height + 24
                            radius: 12
                            color: AppDesignTheme.surface
                            border.width: 1
                            border.color: AppDesignTheme.border

                            Column {
                                id: controlColumn
                                x: 12
                                y: 12
                                width: parent.width - 24
                                spacing: 12
                                PButton {
                                    objectName: "pdf-word-book-desktop-data-selector"
                                    label: "select.chapter"
                                    icon: "menu_book"
                                    severity: PSeverity.Info
                                    onPressed: bookController.requestDataPicker(page)
                                }
                                RangeSelect { objectName: "pdf-word-book-range-select-button" }
                            }
                        }

                        PdfWordBookModePicker {
                            objectName: "pdf-word-book-mode-picker"
                            anchors.top: controlBox.bottom
                            anchors.topMargin: 14
                            anchors.bottom: parent.bottom
                            width: parent.width
                            layout: bookController.layout
                            onLayoutChosen: chosen => bookController.layout = chosen
                        }
                    }

                    Item {
                        id: previewArea
                        anchors.top: page.mobile ? mobileBar.bottom : parent.top
                        anchors.topMargin: page.mobile ? 8 : 0
                        anchors.left: page.mobile ? parent.left : sidePanel.right
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom

                        PdfWordBookPreview {
                            anchors.fill: parent
                            visible: bookController.wordCount > 0
                            controller: bookController
                        }

                        PdfWordBookEmptyState {
                            anchors.fill: parent
                            visible: bookController.wordCount === 0
                            message: "select.other.data.disableWrongOnly"
                        }
                    }
                }
            }
        }
    }

    AppStartupLoadingPage {
        objectName: "pdf-word-book-generating-loading"
        anchors.fill: parent
        z: 3
        visible: bookController.showsGenerating
        message: "common.generating.pdf.book"
        backAction: () => page.handleBack()
    }

    component RangeSelect: PSelectButton {
        options: [0, 1]
        optionLabel: option => UiTexts.tr(option === 1 ? "range.wrong" : "dictation.range.all")
        value: bookController.wordRange
        onChanged: option => bookController.wordRange = option
    }
}
