import QtQuick
import Tessera

// The row of an AppPopupMenuContent: its item, its option rows, or its column of items.
Item {
    id: root
    required property AppPopupMenuContent entry
    readonly property bool fill: AppPopupMenuLayoutScope.fillWidth
    readonly property real fixedWidth: entry.width
    readonly property real leastHeight: entry.minHeight
    property Item body: entry.mode === AppPopupMenuContent.Options ? optionsColumn
                      : entry.mode === AppPopupMenuContent.Column ? itemsColumn
                      : entry.contentIsComponent ? (loader.item ? loader.item : null)
                      : (entry.content instanceof Item ? entry.content : null)

    objectName: entry.objectName
    implicitWidth: root.fixedWidth >= 0 ? root.fixedWidth : (body ? body.implicitWidth : 0)
    implicitHeight: Math.max(body ? body.implicitHeight : 0, Math.max(root.leastHeight, 0))

    function place() {
        const item = root.entry.mode === AppPopupMenuContent.Plain && !root.entry.contentIsComponent
                   ? root.entry.content : null
        if (item instanceof Item) {
            item.parent = holder
        }
        if (root.entry.mode === AppPopupMenuContent.Column) {
            const items = root.entry.column
            for (let i = 0; i < items.length; ++i) {
                items[i].parent = itemsColumn
            }
        }
    }
    Component.onCompleted: place()

    Item {
        id: holder
        anchors.fill: parent
        // The content fills the row that the surface gives it.
        onChildrenChanged: {
            for (let i = 0; i < children.length; ++i)
                children[i].width = Qt.binding(() => holder.width)
        }
    }
    Loader {
        id: loader
        width: root.width
        active: root.entry.mode === AppPopupMenuContent.Plain && root.entry.contentIsComponent
        sourceComponent: active ? root.entry.content : null
    }
    Column {
        id: optionsColumn
        visible: root.entry.mode === AppPopupMenuContent.Options
        width: root.width
        spacing: 5
        Repeater {
            model: optionsColumn.visible ? root.entry.options : []
            delegate: AppPopupMenuOption {
                required property var modelData
                required property int index
                objectName: "app-popup-menu-option-" + index
                optionValue: modelData
                optionSelected: root.entry.isOptionSelected(index)
                itemHeight: root.entry.itemHeight
                plainLabel: root.entry.optionLabelAt(index)
                width: root.fill ? optionsColumn.width : implicitWidth
            }
        }
    }
    Column {
        id: itemsColumn
        visible: root.entry.mode === AppPopupMenuContent.Column
        width: root.fill ? root.width : implicitWidth
        onChildrenChanged: {
            for (let i = 0; i < children.length; ++i) {
                const child = children[i]
                const align = root.entry.crossAxisAlignment
                child.x = Qt.binding(() => (align & Qt.AlignRight)
                                     ? itemsColumn.width - child.width
                                     : (align & Qt.AlignHCenter)
                                       ? (itemsColumn.width - child.width) / 2 : 0)
            }
        }
    }
}
