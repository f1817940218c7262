import QtQuick
import Tessera

// The kit's table: a header row and one row per record from PColumn definitions, columns pinned
// left or right, the middle of every row scrolling sideways in step. Rules live in
// PDataTableModel and PSyncScrollController.
Item {
    id: root
    property var value: []
    property list<PColumn> columns
    property var headerPadding: 8
    property var cellPadding: 8
    property bool scrollable: false
    property var headerHeight: undefined
    property var rowHeight: undefined
    property real borderRadius: TesseraThemeProvider.components.dataTableRadius
    property color headerBackground: TesseraThemeProvider.components.dataTableHeadingBackground
    property string headerKey: ""
    property var rowKey: null
    property var rowColor: null
    property Component footer: null
    property var scrollHeight: undefined
    property var maxHeight: undefined
    property int selectedColumnIndex: -1
    readonly property alias model: model
    readonly property alias sync: sync

    signal rowTap(var record)

    readonly property var theme: TesseraThemeProvider.data
    implicitWidth: 400
    implicitHeight: header.height + body.height

    PSyncScrollController { id: sync }

    PDataTableModel {
        id: model
        value: root.value
        columns: Array.from(root.columns)
        sync: sync
        table: root
        selectedColumnIndex: root.selectedColumnIndex
    }

    Component.onCompleted: model.scheduleCenterSelectedColumn()

    Rectangle {
        anchors.fill: parent
        radius: root.borderRadius
        color: TesseraThemeProvider.components.dataTableBackground
    }

    Item {
        id: frame
        anchors.fill: parent
        clip: true

        PDataTableRow {
            id: header
            objectName: root.headerKey
            width: parent.width
            table: root
            header: true
            fill: root.headerBackground
        }

        Flickable {
            id: body
            y: header.height
            width: parent.width
            height: model.bodyHeight(root.scrollable, bodyColumn.implicitHeight,
                                     root.scrollHeight, root.maxHeight, header.height)
            contentWidth: width
            contentHeight: bodyColumn.implicitHeight
            interactive: root.scrollable && contentHeight > height
            boundsBehavior: Flickable.StopAtBounds
            flickableDirection: Flickable.VerticalFlick
            clip: true

            Column {
                id: bodyColumn
                width: body.width

                PText {
                    objectName: "p-data-table-empty"
                    visible: model.processedValue.length === 0
                    width: parent.width
                    padding: 16
                    horizontalAlignment: Text.AlignHCenter
                    sourceText: "No records found"
                    translate: true
                    color: root.theme.textSecondaryColor
                }

                Repeater {
                    model: model.processedValue
                    delegate: PDataTableRow {
                        required property var modelData
                        required property int index
                        objectName: root.rowKey ? String(root.rowKey(modelData))
                                                : "p-data-table-row-" + index
                        width: bodyColumn.width
                        table: root
                        record: modelData
                        fill: model.revision >= 0 && model.isSelected(modelData)
                              ? TesseraThemeProvider.components.dataTableSelectedRowColor
                              : (root.rowColor && root.rowColor(modelData)
                                 ? root.rowColor(modelData)
                                 : TesseraThemeProvider.components.dataTableRowColor)
                        onTapped: {
                            model.toggleSelection(modelData)
                            root.rowTap(modelData)
                        }
                    }
                }

                Loader {
                    active: root.footer !== null
                    width: parent.width
                    sourceComponent: root.footer
                }
            }
        }
    }

    // The frame's border, over the clipped content.
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        radius: root.borderRadius
        border.width: 1
        border.color: TesseraThemeProvider.components.dataTableBorder
    }
}
