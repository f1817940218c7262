import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.Startup
import Corvanta.LearningStatistics

// The learning statistics ("/home/learning-statistics"): today's four tiles, the words around
// today and the last seven days' dictation time, and what is counted.
Rectangle {
    id: page
    objectName: "learning-statistics-page"

    property var router: null
    property var routeState: null
    // A controller made elsewhere (the view tests); else the page's own.
    property var givenController: null

    readonly property var controller: page.givenController ? page.givenController : ownController
    readonly property int status: page.controller.status

    color: AppDesignTheme.canvas

    LearningStatisticsPageController {
        id: ownController
        routeName: page.routeState && page.routeState.location ? page.routeState.location : ""
        Component.onCompleted: if (!page.givenController) refresh()
    }
    Component.onDestruction: ownController.dispose()

    function handleBack() {
        if (page.router && page.router.canPopAppPage())
            page.router.popAppPage()
        else if (page.router)
            page.router.go(ToolDestination.route(ToolDestination.Overview))
    }

    ToolNavigationShell {
        anchors.fill: parent
        destination: ToolDestination.LearningStatistics

        Item {
            anchors.fill: parent

            ToolPageAppBar {
                id: appBar
                objectName: "learning-statistics-primary-toolbar"
                width: parent.width
                title: UiTexts.tr("learning.statistics")
                backButtonKey: "learning-statistics-back-button"
                showRefresh: true
                refreshButtonKey: "learning-statistics-refresh-button"
                refreshTooltip: UiTexts.tr("common.refresh.statistics")
                onBack: page.handleBack()
                onRefresh: page.controller.refresh()
            }

            Item {
                id: body
                anchors.top: appBar.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom

                AppStartupLoadingPage {
                    objectName: "learning-statistics-loading"
                    anchors.fill: parent
                    visible: page.status === LearningStatisticsPageController.Loading
                    message: "loading.page.data"
                }

                AppErrorEmptyState {
                    objectName: "learning-statistics-error"
                    anchors.fill: parent
                    visible: page.status === LearningStatisticsPageController.Failed
                    error: page.status === LearningStatisticsPageController.Failed ? page.controller.errorText : ""
                    message: "client.list.load.failed"
                    action: Component {
                        PButton {
                            objectName: "learning-statistics-reload"
                            label: "common.reload"
                            icon: "refresh"
                            severity: PSeverity.Primary
                            onPressed: page.controller.refresh()
                        }
                    }
                }

                Flickable {
                    id: content
                    objectName: "learning-statistics-content"
                    anchors.fill: parent
                    visible: page.status === LearningStatisticsPageController.Ready
                    clip: true
                    contentHeight: column.height + 14 + 28
                    readonly property real columnWidth: Math.min(1240, width - 40)

                    Column {
                        id: column
                        x: (content.width - width) / 2
                        y: 14
                        width: content.columnWidth
                        spacing: 12

                        // Today's tiles: one row from 760 on, else two by two.
                        Grid {
                            id: summary
                            objectName: page.controller.summaryInOneRow(width)
                                        ? "learning-statistics-summary-row" : "learning-statistics-summary-grid"
                            readonly property bool oneRow: page.controller.summaryInOneRow(width)
                            width: parent.width
                            columns: oneRow ? 4 : 2
                            spacing: 10
                            Repeater {
                                model: page.controller.tiles
                                delegate: StatisticsMetric {
                                    required property var modelData
                                    required property int index
                                    objectName: "learning-statistics-metric-" + index
                                    width: (summary.width - (summary.columns - 1) * summary.spacing) / summary.columns
                                    height: summary.oneRow ? implicitHeight : 138
                                    tile: modelData
                                }
                            }
                        }

                        // The two charts: side by side from 960 on, else stacked.
                        Grid {
                            id: charts
                            objectName: page.controller.chartsSideBySide(width)
                                        ? "learning-statistics-charts-row" : "learning-statistics-charts-column"
                            readonly property bool sideBySide: page.controller.chartsSideBySide(width)
                            width: parent.width
                            columns: sideBySide ? 2 : 1
                            spacing: 12
                            readonly property real chartWidth: sideBySide ? (width - spacing) / 2 : width
                            DailyLearningReviewChart {
                                objectName: "learning-statistics-words-chart"
                                width: charts.chartWidth
                                chartDays: page.controller.daysAroundToday
                                chartHeight: 260
                                showHeader: true
                                showPanel: true
                            }
                            DailyDictationDurationChart {
                                objectName: "learning-statistics-duration-chart"
                                width: charts.chartWidth
                                chartDays: page.controller.lastSevenDays
                                chartHeight: 260
                            }
                        }

                        ToolChartPanel {
                            objectName: "learning-statistics-explanation"
                            width: parent.width
                            inset: 14
                            contentHeight: explanation.implicitHeight
                            Row {
                                spacing: 10
                                width: parent.width
                                PIcon {
                                    glyph: "info"
                                    size: 18
                                    color: AppDesignTheme.isDark ? AppDesignTheme.primary : "#3B82F6"
                                }
                                Text {
                                    id: explanation
                                    width: parent.width - 28
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    lineHeight: 1.5
                                    text: UiTexts.tr("common.number.words.studiedReviewedRecords")
                                    color: AppDesignTheme.textSecondary
                                    font.pixelSize: AppFontSizes.s12
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // A framed surface: 8-pixel corners, a border, a soft shadow in the light theme.
    component ToolChartPanel: Rectangle {
        property real inset: 13
        property real contentHeight: 0
        default property alias data: holder.data
        implicitHeight: contentHeight + 2 * inset
        radius: 8
        color: AppDesignTheme.surface
        border.width: 1
        border.color: AppDesignTheme.border
        Item {
            id: holder
            x: parent.inset
            y: parent.inset
            width: parent.width - 2 * parent.inset
            height: parent.height - 2 * parent.inset
        }
    }

    // One of today's tiles.
    component StatisticsMetric: ToolChartPanel {
        id: metric
        property var tile: ({})
        inset: 13
        contentHeight: metricColumn.implicitHeight
        Column {
            id: metricColumn
            width: parent.width
            anchors.verticalCenter: parent.verticalCenter
            Row {
                spacing: 9
                width: parent.width
                Rectangle {
                    width: 32
                    height: 32
                    radius: 8
                    color: Qt.rgba(metric.tile.accent.r, metric.tile.accent.g, metric.tile.accent.b, 0.1)
                    PIcon {
                        anchors.centerIn: parent
                        glyph: metric.tile.icon || ""
                        size: 17
                        color: metric.tile.accent
                    }
                }
                Text {
                    width: parent.width - 41
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: metric.tile.title || ""
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    font.bold: true
                    font.pixelSize: AppFontSizes.s12
                    color: AppDesignTheme.textSecondary
                }
            }
            Item { width: 1; height: 10 }
            Text {
                objectName: "learning-statistics-metric-value"
                width: parent.width
                textFormat: Text.PlainText
                text: metric.tile.value || ""
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 10
                horizontalAlignment: Text.AlignLeft
                font.bold: true
                font.pixelSize: AppFontSizes.s22
                color: AppDesignTheme.textPrimary
            }
            Item { width: 1; height: 4 }
            Text {
                width: parent.width
                textFormat: Text.PlainText
                text: metric.tile.caption || ""
                elide: Text.ElideRight
                font.pixelSize: AppFontSizes.s10
                color: AppDesignTheme.textMuted
            }
        }
    }
}
