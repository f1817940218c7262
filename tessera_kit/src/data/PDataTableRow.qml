import QtQuick
import Tessera

// One row of a PDataTable (its header, or a record): the left-pinned cells, the scrolling
// cells in a Flickable registered with the table's sync group, the right-pinned cells.
Rectangle {
    id: row
    property Item table
    property bool header: false
    property var record: undefined
    property color fill: "transparent"
    signal tapped()

    readonly property var tableModel: table.model
    readonly property var padding: tableModel.insetsOf(header ? table.headerPadding
                                                              : table.cellPadding)
    readonly property var fixedHeight: header ? table.headerHeight : table.rowHeight
    readonly property real naturalHeight: Math.max(left.cellHeight, middle.cellHeight,
                                                   right.cellHeight)
    readonly property bool hasScrollView: table.columns.length > 0 || table.scrollable

    color: row.fill
    height: (row.fixedHeight !== undefined && row.fixedHeight !== null ? row.fixedHeight
                                                                     : row.naturalHeight) + 1

    Cells {
        id: left
        x: 0
        indices: row.tableModel.leftColumns
    }

    Flickable {
        id: scroller
        objectName: row.header ? "p-data-table-header-scroll" : "p-data-table-row-scroll"
        visible: row.hasScrollView
        x: left.width
        width: Math.max(0, row.width - left.width - right.width)
        height: row.height - 1
        contentWidth: middle.width
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Cells {
            id: middle
            indices: row.tableModel.scrollingColumns
        }

        NumberAnimation {
            id: centring
            target: scroller
            property: "contentX"
            easing.type: Easing.OutCubic
        }

        Connections {
            target: scroller.handle
            function onAnimateRequested(to, durationMs) {
                centring.stop()
                centring.to = to
                centring.duration = durationMs
                centring.start()
            }
        }

        property var handle: null
        Component.onCompleted: if (row.hasScrollView) handle = row.table.sync.createAndRegister(scroller)
    }

    Cells {
        id: right
        x: row.width - width
        indices: row.tableModel.rightColumns
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: row.table.theme.surfaceBorder
    }

    component Cells: Row {
        property var indices: []
        readonly property real cellHeight: {
            let tallest = 0
            for (let i = 0; i < repeater.count; ++i) {
                const cell = repeater.itemAt(i)
                if (cell)
                    tallest = Math.max(tallest, cell.naturalHeight)
            }
            return tallest
        }
        height: row.height - 1
        Repeater {
            id: repeater
            model: parent.indices
            delegate: Cell {}
        }
    }

    readonly property var noColumn: ({ width: 0, sortable: false, alignment: 0,
                                       backgroundColor: "transparent", headerBuilder: null,
                                       cellBuilder: null })

    component Cell: Rectangle {
        id: cell
        required property var modelData
        readonly property int columnIndex: modelData
        // A cell of a column just removed lives on until the next layout: it reads no column.
        readonly property var column: row.table.columns[columnIndex] || row.noColumn
        readonly property bool sortable: row.header && column.sortable
        readonly property real naturalHeight: content.implicitHeight + row.padding.top
                                              + row.padding.bottom
        objectName: (row.header ? "p-data-table-header-cell-" : "p-data-table-cell-") + columnIndex
        width: column.width
        height: parent ? parent.height : 0
        color: column.backgroundColor.valid ? column.backgroundColor : "transparent"

        MouseArea {
            anchors.fill: parent
            enabled: !row.header
            onClicked: row.tapped()
        }

        Row {
            id: content
            spacing: 4
            readonly property real innerWidth: cell.width - row.padding.left - row.padding.right
            readonly property int hAlign: cell.column.alignment & Qt.AlignHorizontal_Mask
            readonly property int vAlign: cell.column.alignment & Qt.AlignVertical_Mask
            x: row.padding.left + (hAlign & Qt.AlignRight ? innerWidth - width
                                   : hAlign & Qt.AlignHCenter ? (innerWidth - width) / 2 : 0)
            y: vAlign & Qt.AlignTop ? row.padding.top
               : vAlign & Qt.AlignBottom ? cell.height - row.padding.bottom - height
               : row.padding.top + (cell.height - row.padding.top - row.padding.bottom - height) / 2

            Loader {
                id: loader
                // Header content may shrink to leave room for the sort icon.
                width: row.header ? Math.min(implicitWidth, content.innerWidth
                                             - (cell.sortable ? sortIcon.width + content.spacing
                                                              : 0))
                                  : undefined
                sourceComponent: row.header ? cell.column.headerBuilder : cell.column.cellBuilder
                onLoaded: {
                    if (row.header) {
                        if (item.hasOwnProperty("font")) {
                            item.font.weight = TesseraThemeProvider.components.dataTableHeadingWeight
                            item.color = Qt.binding(
                                () => TesseraThemeProvider.components.dataTableHeadingTextColor)
                        }
                        return
                    }
                    if (item.hasOwnProperty("record"))
                        item.record = Qt.binding(() => row.record)
                    if (item.hasOwnProperty("wrapMode")) {
                        item.wrapMode = Text.Wrap
                        if (item.elide !== Text.ElideNone) {
                            // An elided text's natural width follows its width: it takes the
                            // column and aligns itself.
                            item.width = Qt.binding(() => content.innerWidth)
                            item.horizontalAlignment = content.hAlign & Qt.AlignRight ? Text.AlignRight
                                                     : content.hAlign & Qt.AlignHCenter ? Text.AlignHCenter
                                                     : Text.AlignLeft
                        } else {
                            item.width = Qt.binding(() => Math.min(item.implicitWidth,
                                                                   content.innerWidth))
                        }
                    }
                }
            }

            PIcon {
                id: sortIcon
                objectName: "p-data-table-sort-" + cell.columnIndex
                visible: cell.sortable
                anchors.verticalCenter: parent.verticalCenter
                size: 16
                glyph: row.tableModel.revision >= 0 ? row.tableModel.sortIcon(cell.columnIndex) : ""
                color: row.tableModel.revision >= 0 && row.tableModel.isSortColumn(cell.columnIndex)
                       ? row.table.theme.primaryColor : row.table.theme.textSecondaryColor
                MouseArea {
                    anchors.fill: parent
                    enabled: cell.sortable
                    onClicked: row.tableModel.toggleSort(cell.columnIndex)
                }
            }
        }

        Rectangle {
            visible: !row.tableModel.isLastColumn(cell.columnIndex)
            anchors.right: parent.right
            width: 1
            height: parent.height
            color: row.table.theme.surfaceBorder
        }
    }
}
