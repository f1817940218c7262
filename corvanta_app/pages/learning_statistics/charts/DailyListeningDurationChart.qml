import QtQuick
import QtQuick.Layouts
import Corvanta.Shell
import Corvanta.LearningStatistics

// Practice minutes per day; the longest and shortest items (second and third) select their days.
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
        objectName: "tools-learning-statistics-duration-scroll-chart"
        Layout.fillWidth: true
        Layout.preferredHeight: root.chartHeight
        chartDays: root.chartDays
        handle: root.handle
        initialIndex: root.chartDays ? root.chartDays.todayLabelIndex : -1
        painter: Component { LearningStatisticsDurationChartPainter {} }
    }
    Item { Layout.preferredHeight: 18 }
    LearningStatisticsCompactSummaryRow {
        Layout.fillWidth: true
        items: root.chartDays ? root.chartDays.durationSummaryTargets(root.summaryItems) : []
        onDayRequested: index => root.handle.selectIndex(index)
    }
}
