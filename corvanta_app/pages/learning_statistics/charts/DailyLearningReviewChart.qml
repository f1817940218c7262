import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.LearningStatistics

// All, new and reviewed words per day as bars; on the page in a kit panel with a header and a
// legend, in the statistics panel bare with the picked day's summary instead of the legend.
Item {
    id: root

    property LearningStatisticsChartDays chartDays: null
    property real chartHeight: 260
    property bool showHeader: true
    property bool showPanel: true
    // When set, the summary row replaces the legend.
    property var summaryItems: null
    signal selected(int index)

    implicitHeight: showPanel ? panel.implicitHeight : column.implicitHeight

    // Framed on the page: the column becomes the panel's content.
    PChartPanel {
        id: panel
        visible: root.showPanel
        width: root.width
        child: root.showPanel ? column : null
    }

    ColumnLayout {
        id: column
        width: root.showPanel ? root.width - 2 * panel.padding : root.width
        spacing: 0

        PChartHeader {
            visible: root.showHeader
            Layout.fillWidth: true
            icon: "bar_chart"
            title: UiTexts.tr("learning.daily.words")
            subtitle: UiTexts.tr("common.nearby.three.dayStudyDescription")
            color: TesseraThemeProvider.data.primaryColor
        }
        Item { visible: root.showHeader; Layout.preferredHeight: 14 }
        LearningStatisticsScrollableChart {
            objectName: "tools-learning-statistics-words-scroll-chart"
            Layout.fillWidth: true
            Layout.preferredHeight: root.chartHeight
            chartDays: root.chartDays
            initialIndex: root.chartDays ? root.chartDays.todayDateIndex : -1
            painter: Component { LearningStatisticsBarChartPainter {} }
            onSelected: index => root.selected(index)
        }
        Item { Layout.preferredHeight: 18 }
        Flow {
            visible: root.summaryItems === null
            Layout.fillWidth: true
            spacing: 20
            Repeater {
                model: LearningStatisticsGeometry.barLegend()
                Row {
                    required property var modelData
                    spacing: 8
                    Rectangle {
                        width: 10; height: 10; radius: 5
                        color: parent.modelData.color
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    UiText {
                        sourceText: parent.modelData.label
                        color: ThemeController.design.isDark ? "#B5C0D5" : "#66738F"
                        font.pixelSize: root.width < 600 ? AppFontSizes.s11 : AppFontSizes.s13
                        font.weight: Font.Medium
                    }
                }
            }
        }
        LearningStatisticsCompactSummaryRow {
            visible: root.summaryItems !== null
            Layout.fillWidth: true
            items: root.summaryItems || []
        }
    }
}
