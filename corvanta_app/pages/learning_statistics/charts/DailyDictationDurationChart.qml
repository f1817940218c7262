import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.LearningStatistics

// The last seven days' dictation minutes on the kit's line chart, in a kit panel; no scrolling
// and no selection.
PChartPanel {
    id: root

    property LearningStatisticsChartDays chartDays: null
    property real chartHeight: 260

    readonly property color primary: TesseraThemeProvider.data.primaryColor
    readonly property bool dark: ThemeController.design.isDark

    ColumnLayout {
        width: root.width - 2 * root.padding
        spacing: 0

        PChartHeader {
            Layout.fillWidth: true
            icon: "timer"
            title: UiTexts.tr("common.daily.dictation.duration")
            subtitle: UiTexts.tr("common.recent.seven.dayDictationDuration")
            color: root.primary
        }
        Item { Layout.preferredHeight: 14 }
        PChartLegend {
            Layout.fillWidth: true
            items: [ PChartLegendItem { label: UiTexts.tr("learning.duration.minutes"); color: root.primary } ]
        }
        Item { Layout.preferredHeight: 10 }
        PLineChartPainter {
            objectName: "tools-learning-statistics-dictation-duration-chart"
            Layout.fillWidth: true
            Layout.preferredHeight: root.chartHeight
            data: root.chartDays ? root.chartDays.minutePoints : []
            gridColor: root.dark ? TesseraThemeProvider.data.surfaceBorder : "#E2E8F0"
            axisColor: root.dark ? TesseraThemeProvider.data.textSecondaryColor : "#94A3B8"
            labelColor: root.dark ? TesseraThemeProvider.data.textSecondaryColor : "#64748B"
            lineColor: root.primary
            pointFillColor: root.dark ? TesseraThemeProvider.data.surfaceCard : "white"
        }
    }
}
