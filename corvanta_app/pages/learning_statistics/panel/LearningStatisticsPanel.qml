import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.LearningPlan
import Corvanta.ReviewPlan
import Corvanta.LearningStatistics

// The statistics card the home and the active plan embed: the tabs and the month in its header,
// the selected tab's chart or calendar for that month below.
Rectangle {
    id: panel
    objectName: "tools-learning-statistics-card"

    // Inputs (see the controller).
    property var learningPlanController: null
    property var corpusIds: undefined
    property bool showReviewCalendar: false
    property var calendarTabLabel: undefined
    property bool edgeToEdgeCalendar: false
    property bool practiceDaysCalendar: false
    property string reviewCorpusId: ""
    property bool loadData: false
    property var statistics: null
    property real refreshRevision: 0
    // Callbacks: (record, index, dateId), (date), (date, anchor item), ().
    property var onStartReview: null
    property var onSelectDate: null
    property var onShowDatePlan: null
    property var onMetricChanged: null
    // A controller made elsewhere (the view tests); else the panel's own.
    property var givenController: null

    readonly property var controller: givenController ? givenController : ownController
    readonly property int inset: 20
    readonly property int horizontalInset: controller.horizontalInset

    implicitHeight: column.implicitHeight + 2 * inset
    radius: 16
    color: AppDesignTheme.surface
    border.width: 1
    border.color: AppDesignTheme.border

    LearningStatisticsPanelController {
        id: ownController
        learningPlanController: panel.givenController ? null : panel.learningPlanController
        corpusIds: panel.corpusIds
        showReviewCalendar: panel.showReviewCalendar
        calendarTabLabel: panel.calendarTabLabel
        edgeToEdgeCalendar: panel.edgeToEdgeCalendar
        practiceDaysCalendar: panel.practiceDaysCalendar
        reviewCorpusId: panel.reviewCorpusId
        loadData: panel.givenController ? false : panel.loadData
        statistics: panel.statistics
        refreshRevision: panel.refreshRevision
        onMetricChanged: if (panel.onMetricChanged) panel.onMetricChanged()
        Component.onCompleted: if (!panel.givenController) start()
    }
    Component.onDestruction: ownController.dispose()
    // What the view itself knows, for whichever controller it shows.
    Binding { target: panel.controller; property: "offstage"; value: !panel.visible }
    Binding { target: panel.controller; property: "availableWidth"; value: panel.width }
    Binding {
        target: panel.controller
        property: "windowWidth"
        value: panel.Window.window ? panel.Window.window.width : panel.width
    }

    Column {
        id: column
        x: panel.horizontalInset
        y: panel.inset
        width: panel.width - 2 * panel.horizontalInset
        spacing: 20

        // Header: the tabs (or the compact menu) and the month navigator.
        Item {
            id: header
            objectName: "tools-learning-statistics-header"
            x: panel.inset - panel.horizontalInset
            width: panel.width - 2 * panel.inset
            height: 44

            PTabMenu {
                objectName: "tools-learning-statistics-tabs"
                visible: !panel.controller.compact
                anchors.left: parent.left
                anchors.right: wideNavigator.left
                anchors.rightMargin: 12
                height: parent.height
                activeIndex: panel.controller.selectedIndex
                items: tabNodes.nodes
                onChange: index => panel.controller.selectMetric(index)
            }
            LearningCalendarMonthNavigator {
                id: wideNavigator
                visible: !panel.controller.compact
                anchors.right: parent.right
                width: 230
                height: parent.height
                month: panel.controller.selectedMonth
                keyPrefix: panel.controller.compact ? "tools-learning-statistics-wide" : "tools-learning-statistics"
                smallButtons: true
                onPreviousMonth: () => panel.controller.changeMonth(-1)
                onNextMonth: () => panel.controller.changeMonth(1)
                onMonthSelected: first => panel.controller.setMonth(first)
            }

            AppAnchoredPopupMenu {
                id: compactMenu
                objectName: "tools-learning-statistics-metric-popup"
                visible: panel.controller.compact
                anchors.left: parent.left
                anchors.right: compactNavigator.left
                anchors.rightMargin: 8
                height: parent.height
                label: "select.statistics.item"
                openOnTap: true
                arrowAlignment: AppPopupMenuArrowAlignment.Anchor
                child: PButton {
                    objectName: "tools-learning-statistics-metric-button"
                    width: compactMenu.width
                    size: PSize.Small
                    severity: PSeverity.Secondary
                    label: panel.controller.currentLabel
                    icon: "arrow_drop_down"
                    iconPos: PIconPos.Right
                    enabled: false
                }
                items: [
                    AppPopupMenuContent {
                        objectName: "tools-learning-statistics-metric-options"
                        options: panel.controller.tabLabels.map((label, i) => String(i))
                        optionLabel: v => panel.controller.tabLabels[parseInt(v)] || ""
                        selectedOption: String(panel.controller.selectedIndex)
                    }
                ]
                onSelected: value => panel.controller.chooseMetric(String(value))
            }
            LearningCalendarMonthNavigator {
                id: compactNavigator
                visible: panel.controller.compact
                anchors.right: parent.right
                width: 130
                height: parent.height
                month: panel.controller.selectedMonth
                keyPrefix: panel.controller.compact ? "tools-learning-statistics" : "tools-learning-statistics-compact"
                compact: true
                smallButtons: true
                onPreviousMonth: () => panel.controller.changeMonth(-1)
                onNextMonth: () => panel.controller.changeMonth(1)
                onMonthSelected: first => panel.controller.setMonth(first)
            }
        }

        // The selected tab; a new tab cross-fades in.
        Item {
            id: contentArea
            objectName: "tools-learning-statistics-content-" + panel.controller.selectedIndex
            width: parent.width
            height: contentLoader.item ? contentLoader.item.implicitHeight : 0
            clip: true
            Behavior on height { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }

            Loader {
                id: contentLoader
                width: parent.width
                sourceComponent: panel.controller.view === LearningStatisticsPanelController.Loading ? spinner
                               : panel.controller.view === LearningStatisticsPanelController.Failed ? failure
                               : panel.controller.content === LearningStatisticsPanelController.Words ? wordsChart
                               : panel.controller.content === LearningStatisticsPanelController.ReviewCalendar ? reviewCalendar
                               : panel.controller.content === LearningStatisticsPanelController.Accuracy ? accuracyChart
                               : panel.controller.content === LearningStatisticsPanelController.ListeningTime ? durationChart
                               : panel.controller.content === LearningStatisticsPanelController.LearningCalendar ? learningCalendar
                               : null
                onSourceComponentChanged: fade.restart()
            }
            NumberAnimation {
                id: fade
                target: contentLoader
                property: "opacity"
                from: 0
                to: 1
                duration: 180
            }
        }
    }

    QtObject {
        id: tabNodes
        property list<PMenuNode> nodes
        property Component nodeComponent: null
        function rebuild() {
            if (!nodeComponent)
                nodeComponent = Qt.createComponent("LearningStatisticsTabNode.qml")
            const labels = panel.controller.tabLabels
            const made = []
            for (let i = 0; i < labels.length; ++i)
                made.push(nodeComponent.createObject(tabNodes, { key: "tools-learning-statistics-tab-" + i, label: labels[i] }))
            nodes = made
        }
    }
    Connections {
        target: panel.controller
        function onChanged() {
            const labels = panel.controller.tabLabels
            if (tabNodes.nodes.length !== labels.length
                    || labels.some((label, i) => tabNodes.nodes[i].label !== label))
                tabNodes.rebuild()
        }
    }
    Component.onCompleted: tabNodes.rebuild()

    Component {
        id: spinner
        Item {
            objectName: "tools-learning-statistics-loading"
            implicitHeight: 280
            PProgressSpinner { anchors.centerIn: parent; size: 24; strokeWidth: 4 }
        }
    }
    Component {
        id: failure
        Item {
            implicitHeight: 280
            AppErrorEmptyState {
                objectName: "tools-learning-statistics-error"
                anchors.fill: parent
                error: panel.controller.errorText
                message: "client.list.load.failed"
                action: Component {
                    PButton {
                        objectName: "tools-learning-statistics-reload"
                        label: "common.reload"
                        icon: "refresh"
                        severity: PSeverity.Primary
                        onPressed: panel.controller.reload()
                    }
                }
            }
        }
    }
    Component {
        id: wordsChart
        DailyLearningReviewChart {
            objectName: "tools-learning-statistics-words-chart"
            chartDays: panel.controller.monthDays
            chartHeight: 260
            showHeader: false
            showPanel: false
            summaryItems: panel.controller.wordSummaryItems
            onSelected: index => panel.controller.selectWordDay(index)
        }
    }
    Component {
        id: accuracyChart
        DailyAccuracyChart {
            objectName: "tools-learning-statistics-accuracy-chart"
            chartDays: panel.controller.monthDays
            chartHeight: 260
            summaryItems: panel.controller.accuracySummaryItems
        }
    }
    Component {
        id: durationChart
        DailyListeningDurationChart {
            objectName: "tools-learning-statistics-duration-chart"
            chartDays: panel.controller.monthDays
            chartHeight: 260
            summaryItems: panel.controller.durationSummaryItems
        }
    }
    Component {
        id: reviewCalendar
        ChapterReviewCalendarCard {
            id: reviewCard
            monthKey: panel.controller.monthId
            corpusId: panel.reviewCorpusId
            selectedDate: panel.controller.selectedReviewDateId
            refreshToken: panel.refreshRevision
            showExport: false
            phone: panel.controller.compact
            Connections {
                target: reviewCard.model
                function onPracticeRequested(record, index, dayKey) {
                    if (panel.onStartReview)
                        panel.onStartReview(record, index, dayKey)
                }
                function onDateSelected(dayKey) { panel.controller.selectReviewDate(dayKey) }
            }
        }
    }
    Component {
        id: learningCalendar
        Item {
            implicitHeight: panel.controller.calendarController ? calendarCard.height : 220
            Rectangle {
                objectName: "tools-learning-statistics-calendar-unavailable"
                visible: !panel.controller.calendarController
                width: parent.width
                height: 220
                radius: 16
                color: AppDesignTheme.surfaceMuted
                Text {
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: UiTexts.tr("loading.page.data")
                    color: AppDesignTheme.textSecondary
                    font.pixelSize: AppFontSizes.s14
                }
            }
            PlanCard {
                id: calendarCard
                objectName: "active-plan-calendar-card"
                visible: !!panel.controller.calendarController
                width: parent.width
                height: calendarSection.height
                LearningCalendarSection {
                    id: calendarSection
                    width: parent.width
                    planController: panel.controller.calendarController
                    embedded: true
                    showDailyOverview: false
                    showMonthNavigator: false
                    bookIds: panel.controller.calendarBookIds
                    initialMonth: panel.controller.selectedMonth
                    practiceActivityMode: panel.practiceDaysCalendar
                    selectedDateCallback: panel.onSelectDate
                    dayTappedCallback: panel.onShowDatePlan
                }
            }
        }
    }
}
