import QtQuick
import Corvanta.Shell

// One table page: the heading row and one row per word, with the document's column weights.
Column {
    id: root
    property var rows: []
    readonly property real mm: 96 / 25.4
    readonly property var weights: [0.5, 1.5, 1.6, 0.5, 1.6, 0.5, 1.6, 0.5]
    readonly property real totalWeight: 8.3
    readonly property color line: "#CBD5E1"
    readonly property string serif: "Times New Roman"

    function columnWidth(column) { return root.width * root.weights[column] / root.totalWeight }

    Row {
        Repeater {
            model: ["common.table.index", "word.label", "pdfWordBook.preview.meaningWord", "",
                    "pdfWordBook.preview.wordMeaning", "", "pdfWordBook.preview.meaningWord", ""]
            delegate: Rectangle {
                required property string modelData
                required property int index
                width: root.columnWidth(index)
                height: 8 * root.mm
                color: "#CAF1D8"
                border.width: 1
                border.color: root.line
                Text {
                    anchors.fill: parent
                    anchors.margins: 1.1 * root.mm
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: parent.index === 0 ? Text.AlignHCenter : Text.AlignLeft
                    textFormat: Text.PlainText
                    text: parent.modelData === "" ? "" : UiTexts.tr(parent.modelData)
                    font.family: root.serif
                    font.pixelSize: AppFontSizes.s4 * root.mm
                    font.bold: true
                    font.italic: true
                    color: "#334155"
                    elide: Text.ElideRight
                }
            }
        }
    }

    Repeater {
        model: root.rows
        delegate: Row {
            id: row
            required property var modelData
            readonly property real rowHeight: Math.max(15 * root.mm, wordColumn.height + 2.2 * root.mm,
                                                       meaning.implicitHeight + 2.2 * root.mm)

            Cell {
                column: 0
                height: row.rowHeight
                Text {
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: row.modelData.number
                    font.family: root.serif
                    font.pixelSize: AppFontSizes.s4 * root.mm
                    color: "#334155"
                }
            }
            Cell {
                column: 1
                height: row.rowHeight
                Column {
                    id: wordColumn
                    x: 1.1 * root.mm
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 2.2 * root.mm
                    Text {
                        width: parent.width
                        wrapMode: Text.WrapAnywhere
                        textFormat: Text.PlainText
                        text: row.modelData.word
                        font.family: root.serif
                        font.pixelSize: row.modelData.wordMm * root.mm
                        font.bold: true
                        lineHeight: 1.1
                        color: "#334155"
                    }
                    Text {
                        width: parent.width
                        visible: row.modelData.phonetic !== ""
                        wrapMode: Text.WrapAnywhere
                        textFormat: Text.PlainText
                        text: row.modelData.phonetic
                        font.family: root.serif
                        font.pixelSize: row.modelData.phoneticMm * root.mm
                        lineHeight: 1.15
                        color: "#334155"
                    }
                }
            }
            Cell { column: 2; height: row.rowHeight }
            Cell { column: 3; height: row.rowHeight; Check {} }
            Cell { column: 4; height: row.rowHeight }
            Cell { column: 5; height: row.rowHeight; Check {} }
            Cell {
                column: 6
                height: row.rowHeight
                Text {
                    id: meaning
                    x: 1.1 * root.mm
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 2.2 * root.mm
                    wrapMode: Text.WrapAnywhere
                    textFormat: Text.PlainText
                    text: row.modelData.meaning
                    font.family: root.serif
                    font.pixelSize: Math.max(1, row.modelData.meaningMm) * root.mm
                    color: "#334155"
                }
            }
            Cell { column: 7; height: row.rowHeight; Check {} }
        }
    }

    component Cell: Rectangle {
        property int column: 0
        width: root.columnWidth(column)
        color: "transparent"
        border.width: 1
        border.color: root.line
    }

    component Check: Rectangle {
        anchors.centerIn: parent
        width: 5 * root.mm
        height: 5 * root.mm
        radius: 0.7 * root.mm
        color: "transparent"
        border.width: 1
        border.color: root.line
    }
}
