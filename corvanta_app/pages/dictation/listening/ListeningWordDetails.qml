import QtQuick
import QtQuick.Layouts

// The detail lines of one row: phonetic, meaning, then (current row only) the wrong inputs and
// the example. The row map comes from the listening view model; empty lines are left out.
ColumnLayout {
    id: root
    property var row: ({})
    property var colors: ({})
    readonly property bool current: root.row.current === true
    readonly property bool longSentence: root.row.long === true
    spacing: 4
    // From the row itself: the lines' own visibility follows this item's.
    visible: (root.row.phonetic || "") !== "" || (root.row.meaning || "") !== ""
             || (root.current && ((root.row.wrongInputs || "") !== "" || (root.row.example || "") !== ""))

    Text {
        id: phonetic
        Layout.fillWidth: true
        visible: text !== ""
        textFormat: Text.PlainText
        text: root.row.phonetic || ""
        color: root.current ? root.colors.accent : root.colors.muted
        font.pixelSize: root.current ? 14 : 12
        font.weight: root.current ? Font.Medium : Font.Normal
        wrapMode: Text.Wrap
        maximumLineCount: root.longSentence ? 1000 : root.current ? 4 : 2
        elide: Text.ElideRight
    }
    Text {
        id: meaning
        Layout.fillWidth: true
        visible: text !== ""
        textFormat: Text.PlainText
        text: root.row.meaning || ""
        color: root.current ? root.colors.secondary : root.colors.muted
        font.pixelSize: root.current ? 14 : 12
        lineHeight: 1.3
        wrapMode: Text.Wrap
        maximumLineCount: root.longSentence ? 1000 : root.current ? 6 : 4
        elide: Text.ElideRight
    }
    Text {
        id: wrong
        objectName: "dictation-listening-wrong-inputs"
        Layout.fillWidth: true
        visible: root.current && text !== ""
        textFormat: Text.PlainText
        text: root.row.wrongInputs || ""
        color: root.colors.wrong
        font.pixelSize: 13
        lineHeight: 1.35
        wrapMode: Text.Wrap
        maximumLineCount: root.longSentence ? 1000 : 4
        elide: Text.ElideRight
    }
    Text {
        id: example
        objectName: "dictation-listening-example"
        Layout.fillWidth: true
        visible: root.current && text !== ""
        textFormat: Text.PlainText
        text: root.row.example || ""
        color: root.colors.primary
        font.pixelSize: 14
        lineHeight: 1.35
        wrapMode: Text.Wrap
    }
    Text {
        objectName: "dictation-listening-example-translation"
        Layout.fillWidth: true
        visible: example.visible && text !== ""
        textFormat: Text.PlainText
        text: root.row.exampleTranslation || ""
        color: root.colors.secondary
        font.pixelSize: 12
        lineHeight: 1.35
        wrapMode: Text.Wrap
    }
}
