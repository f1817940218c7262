import QtQuick
import QtQuick.Controls
import Corvanta.Shell
import Corvanta.PdfWordBook

// The printed pages on screen, 1 mm = 96 / 25.4 logical pixels, shrunk to the width when the
// area is narrower than a page: both axes scroll, and from three pages on the pages are built as
// they come into view. After each frame that shows new pages the
// controller hears that the preview has been drawn.
Rectangle {
    id: root
    objectName: "pdf-word-book-preview-surface"

    property var controller: null
    readonly property var pages: root.controller ? root.controller.previewPages : []
    readonly property real mm: 96 / 25.4
    readonly property real pageWidth: 210 * root.mm
    readonly property real pageHeight: 297 * root.mm
    // Below a page's width the pages shrink to fit, their gaps with them.
    readonly property real fit: root.controller ? root.controller.previewScaleFor(root.width) : 1
    readonly property real gap: 22 * root.fit
    readonly property bool lazy: root.pages.length >= 3
    property bool renderPending: true

    color: AppDesignTheme.canvas
    clip: true

    onPagesChanged: root.renderPending = true
    Connections {
        target: root.Window.window
        enabled: root.renderPending && root.visible
        function onFrameSwapped() {
            root.renderPending = false
            if (root.controller)
                root.controller.markPreviewRendered()
        }
    }

    Flickable {
        id: horizontal
        anchors.fill: parent
        contentWidth: root.controller ? root.controller.contentWidthFor(root.width) : root.width
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.horizontal: PreviewScrollBar {}

        ListView {
            id: lazyList
            objectName: "pdf-word-book-preview-list"
            visible: root.lazy
            width: horizontal.contentWidth
            height: horizontal.height
            topMargin: root.gap
            bottomMargin: root.gap
            spacing: root.gap
            cacheBuffer: 2 * root.pageHeight * root.fit
            model: root.lazy ? root.pages : []
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: PreviewScrollBar {}
            delegate: Item {
                required property var modelData
                required property int index
                width: lazyList.width
                height: root.pageHeight * root.fit
                PdfWordBookPreviewPage {
                    anchors.horizontalCenter: parent.horizontalCenter
                    scale: root.fit
                    transformOrigin: Item.Top
                    controller: root.controller
                    pageData: parent.modelData
                    pageIndex: parent.index
                    pageCount: root.pages.length
                }
            }
        }

        Flickable {
            id: eager
            visible: !root.lazy
            width: horizontal.contentWidth
            height: horizontal.height
            contentWidth: width
            contentHeight: root.pages.length * root.pageHeight * root.fit + (root.pages.length + 1) * root.gap
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: PreviewScrollBar {}

            Column {
                y: root.gap
                width: eager.width
                spacing: root.gap
                Repeater {
                    model: root.lazy ? [] : root.pages
                    delegate: Item {
                        required property var modelData
                        required property int index
                        width: eager.width
                        height: root.pageHeight * root.fit
                        PdfWordBookPreviewPage {
                            anchors.horizontalCenter: parent.horizontalCenter
                            scale: root.fit
                            transformOrigin: Item.Top
                            controller: root.controller
                            pageData: parent.modelData
                            pageIndex: parent.index
                            pageCount: root.pages.length
                        }
                    }
                }
            }
        }
    }

    component PreviewScrollBar: ScrollBar {
        policy: ScrollBar.AlwaysOn
        contentItem: Rectangle {
            implicitWidth: 6
            implicitHeight: 6
            radius: 16
            color: AppDesignTheme.primary
        }
        background: Item {}
    }
}
