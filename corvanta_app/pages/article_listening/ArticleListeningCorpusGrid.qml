import QtQuick

// One card per book in rows, every card as tall as the tallest.
Grid {
    id: root
    property var books: []
    property real itemWidth: 300
    property int columnCount: 1
    property Component card: null
    // The tallest natural height of the cards now laid out; each card fills it.
    readonly property real measuredHeight: {
        let tallest = 0
        for (let i = 0; i < slots.count; ++i) {
            const slot = slots.itemAt(i)
            if (slot && slot.naturalHeight > tallest)
                tallest = slot.naturalHeight
        }
        return tallest
    }

    columns: Math.max(1, root.columnCount)
    columnSpacing: 18
    rowSpacing: 28

    Repeater {
        id: slots
        model: root.books
        delegate: Item {
            required property var modelData
            readonly property real naturalHeight: loader.item ? loader.item.implicitHeight : 0
            width: root.itemWidth
            height: loader.item ? loader.item.height : 0
            Loader {
                id: loader
                width: parent.width
                sourceComponent: root.card
                onLoaded: {
                    item.book = Qt.binding(() => modelData)
                    item.measuredHeight = Qt.binding(() => root.measuredHeight)
                }
            }
        }
    }
}
