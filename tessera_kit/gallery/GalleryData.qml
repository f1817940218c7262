import QtQuick
import QtQuick.Layouts
import Tessera

// The data components: a table with pinned columns, the paginator, a chart panel, the ring.
Column {
    id: root
    objectName: "gallery-data"
    width: parent ? parent.width : 800
    spacing: 24

    property int pageFirst: 0
    property int pageRows: 20

    PDataTable {
        objectName: "gallery-data-table"
        width: Math.min(root.width, 520)
        height: implicitHeight
        scrollable: true
        scrollHeight: 160
        headerPadding: 8
        cellPadding: 8
        selectedColumnIndex: 3
        value: [
            { word: "apple", meaning: "苹果", day1: "✓", day2: "", day3: "✓", total: 2 },
            { word: "banana", meaning: "香蕉", day1: "", day2: "✓", day3: "", total: 1 },
            { word: "cherry", meaning: "樱桃", day1: "✓", day2: "✓", day3: "✓", total: 3 }
        ]
        columns: [
            PColumn {
                width: 100; frozen: true; sortable: true
                sortKey: r => r.word
                headerBuilder: Component { PText { text: "Word" } }
                cellBuilder: Component { PText { property var record; text: record ? record.word : "" } }
            },
            PColumn {
                width: 120
                headerBuilder: Component { PText { text: "Meaning" } }
                cellBuilder: Component { PText { property var record; text: record ? record.meaning : "" } }
            },
            PColumn {
                width: 120
                headerBuilder: Component { PText { text: "Day 1" } }
                cellBuilder: Component { PText { property var record; text: record ? record.day1 : "" } }
            },
            PColumn {
                width: 120
                headerBuilder: Component { PText { text: "Day 2" } }
                cellBuilder: Component { PText { property var record; text: record ? record.day2 : "" } }
            },
            PColumn {
                width: 120
                headerBuilder: Component { PText { text: "Day 3" } }
                cellBuilder: Component { PText { property var record; text: record ? record.day3 : "" } }
            },
            PColumn {
                width: 70; frozen: true; frozenSide: "right"
                headerBuilder: Component { PText { text: "Total" } }
                cellBuilder: Component { PText { property var record; text: record ? String(record.total) : "" } }
            }
        ]
    }

    PDataTable {
        objectName: "gallery-data-table-empty"
        width: Math.min(root.width, 520)
        height: implicitHeight
        scrollable: false
        value: []
        columns: [
            PColumn {
                width: 200
                headerBuilder: Component { PText { text: "Word" } }
                cellBuilder: Component { PText { text: "" } }
            }
        ]
    }

    PPaginator {
        objectName: "gallery-data-paginator"
        width: Math.min(root.width, 700)
        first: root.pageFirst
        rows: root.pageRows
        totalRecords: 95
        onPageChange: event => {
            root.pageFirst = event.first
            root.pageRows = event.rows
        }
    }

    PPaginator {
        objectName: "gallery-data-paginator-compact"
        width: 400
        first: 40
        rows: 20
        totalRecords: 95
    }

    PChartPanel {
        objectName: "gallery-data-chart-panel"
        width: Math.min(root.width, 560)
        height: implicitHeight
        ColumnLayout {
            spacing: 0
            PChartHeader {
                objectName: "gallery-data-chart-header"
                Layout.fillWidth: true
                icon: "show_chart"
                title: "Daily dictation duration"
                subtitle: "Last seven days"
            }
            Item { implicitHeight: 14 }
            PChartLegend {
                objectName: "gallery-data-chart-legend"
                Layout.fillWidth: true
                items: [ PChartLegendItem { label: "Minutes"; color: TesseraThemeProvider.data.primaryColor } ]
            }
            Item { implicitHeight: 10 }
            PLineChartPainter {
                objectName: "gallery-data-line-chart"
                Layout.fillWidth: true
                implicitHeight: 260
                gridColor: "#E2E8F0"
                axisColor: "#94A3B8"
                labelColor: "#64748B"
                lineColor: TesseraThemeProvider.data.primaryColor
                pointFillColor: "white"
                data: [
                    { label: "01", value: 12 }, { label: "02", value: 7 },
                    { label: "03", value: 0 }, { label: "04", value: 25.5 },
                    { label: "05", value: 18 }, { label: "06", value: 3 },
                    { label: "07", value: 9 }
                ]
            }
        }
    }

    Row {
        spacing: 24
        PProgressRing { objectName: "gallery-data-ring"; value: 86; size: 150; label: "正确率" }
        PProgressRing { objectName: "gallery-data-ring-small"; value: 40; size: 40; label: "" }
        PProgressRing { objectName: "gallery-data-ring-empty"; value: 0; size: 90; label: "正确率" }
    }
}
