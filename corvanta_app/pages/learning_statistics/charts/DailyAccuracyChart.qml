import QtQuick
import QtQuick.Layouts
import Corvanta.Shell
import Corvanta.LearningStatistics

// Accuracy per day on a 0–100 % axis; the highest and lowest items select their days.
ColumnLayout {
    id: root

    property LearningStatisticsChartDays chartDays: null
    property real chartHeight: 260
    property var summaryItems: []

    spacing: 0

    // A new handle for every set of items clears the selection, as a rebuild does.
    readonly property LearningStatisticsChartHandle handle: summaryItems, newHandle()
    function newHandle() { return handleComponent.createObject(root) }
    Component { id: handleComponent; LearningStatisticsChartHandle {} }

    LearningStatisticsScrollableChart {
        objectName: "tools-learning-statistics-accuracy-scroll-chart"
        Layout.fillWidth: true
        Layout.preferredHeight: root.chartHeight
        chartDays: root.chartDays
        handle: root.handle
        initialIndex: root.chartDays ? root.chartDays.todayLabelIndex : -1
        painter: Component { LearningStatisticsAccuracyChartPainter {} }
    }
    Item { Layout.preferredHeight: 18 }
    LearningStatisticsCompactSummaryRow {
        Layout.fillWidth: true
        items: root.chartDays ? root.chartDays.accuracySummaryTargets(root.summaryItems) : []
        onDayRequested: index => root.handle.selectIndex(index)
    }
}
