import QtQuick
import Corvanta.Shell

// One card page: rows of two cards, 10 mm apart across and 5 mm down, each row as high as its
// taller card.
Column {
    id: root
    property var rows: []
    readonly property real mm: 96 / 25.4
    readonly property string serif: "Times New Roman"

    spacing: 5 * root.mm

    Repeater {
        model: root.rows
        delegate: Row {
            id: row
            required property var modelData
            readonly property real cardWidth: (root.width - 10 * root.mm) / 2
            readonly property real rowHeight: Math.max(left.implicitHeight, right.implicitHeight)
            spacing: 10 * root.mm

            Card { id: left; card: row.modelData.left; width: row.cardWidth; height: row.rowHeight }
            Card { id: right; card: row.modelData.right; width: row.cardWidth; height: row.rowHeight }
        }
    }

    component Card: Rectangle {
        id: cardItem
        property var card: null
        readonly property bool present: cardItem.card !== null && cardItem.card !== undefined
        implicitHeight: present ? body.height + 8 * root.mm : 0
        visible: present
        radius: 8
        color: present ? cardItem.card.background : "transparent"
        border.width: 0.2 * root.mm
        border.color: "white"

        Column {
            id: body
            x: 4 * root.mm
            y: 4 * root.mm
            width: parent.width - 8 * root.mm
            Text {
                width: parent.width - 9 * root.mm
                wrapMode: Text.WrapAnywhere
                textFormat: Text.PlainText
                text: cardItem.present ? cardItem.card.word : ""
                font.family: root.serif
                font.pixelSize: (cardItem.present ? cardItem.card.titleMm : 6) * root.mm
                font.bold: true
                lineHeight: 1.1
                color: "#334155"
            }
            Item {
                width: 1
                height: 1.5 * root.mm
                visible: phonetic.visible
            }
            Text {
                id: phonetic
                width: parent.width
                visible: cardItem.present && cardItem.card.phonetic !== ""
                wrapMode: Text.WrapAnywhere
                textFormat: Text.PlainText
                text: cardItem.present ? cardItem.card.phonetic : ""
                font.family: root.serif
                font.pixelSize: (cardItem.present ? cardItem.card.textMm : 4) * root.mm
                lineHeight: 1.15
                color: "#475569"
            }
            Item { width: 1; height: 2 * root.mm }
            Text {
                width: parent.width
                wrapMode: Text.WrapAnywhere
                textFormat: Text.PlainText
                text: cardItem.present ? cardItem.card.meaning : ""
                font.family: root.serif
                font.pixelSize: (cardItem.present ? cardItem.card.textMm : 4) * root.mm
                lineHeight: 1.35
                color: "#334155"
            }
        }

        Rectangle {
            objectName: cardItem.present ? "pdf-word-card-number-" + (cardItem.card.number - 1) : ""
            x: parent.width - width - 4 * root.mm
            y: 4 * root.mm
            width: 8 * root.mm
            height: 8 * root.mm
            radius: width / 2
            color: "white"
            Text {
                anchors.centerIn: parent
                textFormat: Text.PlainText
                text: cardItem.present ? cardItem.card.number : ""
                font.family: root.serif
                font.pixelSize: AppFontSizes.s4 * root.mm
                font.bold: true
                color: "#334155"
            }
        }
    }
}
