import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.PdfWordBook

// One A4 page: its header with the download button, then its table or its cards.
Item {
    id: root
    objectName: "pdf-word-book-preview-page-frame-" + root.pageIndex

    property var controller: null
    property var pageData: ({})
    property int pageIndex: 0
    property int pageCount: 1
    readonly property real mm: 96 / 25.4
    readonly property real f4: AppFontSizes.s4 * root.mm
    readonly property real f10: AppFontSizes.s10 * root.mm
    readonly property string serif: "Times New Roman"

    width: 210 * root.mm
    height: 297 * root.mm

    PDropShadow {
        anchors.fill: sheet
        source: sheet
        verticalOffset: 8
        radius: 24
        samples: 33
        color: Qt.rgba(40 / 255, 52 / 255, 100 / 255, 0.12)
    }

    Rectangle {
        id: sheet
        objectName: "pdf-word-book-preview-page-" + root.pageIndex
        anchors.fill: parent
        radius: root.mm
        color: "white"

        Item {
            id: header
            x: 10 * root.mm
            y: 15 * root.mm
            width: parent.width - 20 * root.mm
            height: 35 * root.mm

            Column {
                width: parent.width
                spacing: 1.2 * root.mm

                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    Repeater {
                        model: root.controller ? root.controller.brand.split("") : []
                        delegate: Text {
                            required property string modelData
                            required property int index
                            textFormat: Text.PlainText
                            text: modelData
                            color: ["#2491f6", "#f63434", "#f69534", "#2491f6", "#07a280",
                                    "#f63434", "#2491f6", "#f69534", "#f63434"][index % 9]
                            font.family: root.serif
                            font.pixelSize: root.f10
                            font.bold: true
                            lineHeight: 1.0
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: " " + (root.controller ? root.controller.layoutTitle : "")
                        color: root.controller ? root.controller.layoutColor : "#07a280"
                        font.family: root.serif
                        font.pixelSize: root.f10
                        font.bold: true
                    }
                }

                Item {
                    width: parent.width
                    height: Math.max(origin.height, download.height)
                    Text {
                        id: origin
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        text: root.controller ? root.controller.webAppOrigin : ""
                        color: root.controller ? root.controller.layoutColor : "#07a280"
                        font.family: root.serif
                        font.pixelSize: root.f4
                        font.bold: true
                    }
                    PButton {
                        id: download
                        objectName: "pdf-word-book-download-" + root.pageIndex
                        anchors.verticalCenter: parent.verticalCenter
                        label: "common.download.pdf"
                        icon: "download"
                        disabled: !root.controller || root.controller.exporting
                        onPressed: root.controller.requestExport()
                    }
                }
            }

            Item {
                anchors.bottom: parent.bottom
                width: parent.width
                height: root.f4 * 1.4
                Text {
                    width: parent.width / 2
                    anchors.left: parent.left
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 6
                    text: root.controller ? root.controller.corpusLabel + " >> "
                                            + root.controller.previewChapterName + " >> "
                                            + root.controller.previewTestName : ""
                    color: "black"
                    font.family: root.serif
                    font.pixelSize: root.f4
                    font.bold: true
                }
                Text {
                    width: parent.width / 2
                    anchors.right: parent.right
                    horizontalAlignment: Text.AlignRight
                    textFormat: Text.PlainText
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 6
                    text: root.controller ? root.controller.pageCountText(root.pageIndex + 1,
                                                                          root.pageCount) : ""
                    color: "black"
                    font.family: root.serif
                    font.pixelSize: root.f4
                    font.bold: true
                }
            }
        }

        Loader {
            x: header.x
            y: header.y + header.height + 3 * root.mm
            width: header.width
            height: parent.height - y - 5 * root.mm
            sourceComponent: root.pageData.kind === "cards" ? cardsPage : tablePage
        }
    }

    Component {
        id: tablePage
        PdfWordBookTablePreview { rows: root.pageData.rows || [] }
    }
    Component {
        id: cardsPage
        PdfWordBookCardPreview { rows: root.pageData.rows || [] }
    }
}
