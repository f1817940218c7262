import QtQuick

// The six cells of a word row and of its column header: the number 54 fixed, the word, phonetic,
// translation and voice sharing the rest 280 : 220 : 280 : 220, the actions a fixed width.
// Cells are padded 9 on both sides, the actions cell not at all.
Item {
    id: root

    property real actionsWidth: 168
    property Component index: null
    property Component word: null
    property Component phonetic: null
    property Component translation: null
    property Component voice: null
    property Component actions: null

    readonly property real flexUnit: Math.max(0, root.width - 54 - root.actionsWidth) / 1000

    Row {
        anchors.fill: parent
        Cell { width: 54; sourceComponent: root.index }
        Cell { width: 280 * root.flexUnit; sourceComponent: root.word }
        Cell { width: 220 * root.flexUnit; sourceComponent: root.phonetic }
        Cell { width: 280 * root.flexUnit; sourceComponent: root.translation }
        Cell { width: 220 * root.flexUnit; sourceComponent: root.voice }
        Item {
            width: root.actionsWidth
            height: parent.height
            // Its child centres itself.
            Loader {
                anchors.fill: parent
                sourceComponent: root.actions
            }
        }
    }

    component Cell: Item {
        property alias sourceComponent: loader.sourceComponent
        height: parent.height
        Loader {
            id: loader
            anchors.fill: parent
            anchors.leftMargin: 9
            anchors.rightMargin: 9
        }
    }
}
