import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.LearningPlan
import Corvanta.ReviewPlan

// The calendar tab: the month with each day's review status, and the month's chapter table.
Item {
    id: root
    objectName: "review-plan-calendar-view"

    property var controller: null
    // The location of the route the page sits on: the card reloads when a page above it is popped.
    property string routeName: ""
    property bool wide: true
    property real masterPaneWidth: 375
    property Component appBar: null

    readonly property var calendar: controller ? controller.calendar : null

    Component {
        id: monthCard
        ReviewPlanTabCard {
            width: parent ? parent.width : 0
            selectedIndex: root.controller ? root.controller.tabIndex : 2
            onSelectTab: index => root.controller.selectTab(index)

            Column {
                width: parent.width
                padding: 12
                spacing: 12
                LearningCalendarMonthNavigator {
                    width: parent.width - 24
                    keyPrefix: "calendar"
                    month: root.calendar ? new Date(root.calendar.year, root.calendar.month - 1, 1) : new Date()
                    onPreviousMonth: () => root.calendar.previousMonth()
                    onNextMonth: () => root.calendar.nextMonth()
                }
                ReviewPlanMonthCalendarGrid {
                    objectName: "review-plan-month-grid"
                    width: parent.width - 24
                    monthKey: root.calendar ? root.calendar.monthKey : ""
                    selectedDate: root.controller ? root.controller.effectiveDate : ""
                    summaries: root.controller ? root.controller.daySummaries : ({})
                    onDaySelected: dayKey => root.calendar.selectDate(dayKey)
                }
                ReviewPlanCalendarLegend {
                    objectName: "review-plan-calendar-legend"
                    width: parent.width - 24
                }
            }
        }
    }

    Component {
        id: chapterCard
        Rectangle {
            width: parent ? parent.width : 0
            implicitHeight: card.implicitHeight + 24
            height: root.wide && parent ? parent.height : implicitHeight
            radius: 12
            color: AppDesignTheme.surface
            border.width: 1
            border.color: AppDesignTheme.border
            ChapterReviewCalendarCard {
                id: card
                x: 12
                y: 12
                width: parent.width - 24
                pageController: root.controller
                routeName: root.routeName
                monthKey: root.calendar ? root.calendar.monthKey : ""
                selectedDate: root.controller ? root.controller.effectiveDate : ""
                refreshToken: root.controller ? root.controller.tabIndex : 0
                phone: !root.wide
                fixedHeight: root.wide ? parent.height - 24 : undefined
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: root.wide
        sourceComponent: ReviewPlanWorkspaceView {
            tabCard: monthCard
            detail: chapterCard
            masterPaneWidth: root.masterPaneWidth
            appBar: root.appBar
        }
    }

    Loader {
        anchors.fill: parent
        active: !root.wide
        sourceComponent: ReviewPlanFeatureResponsiveScrollView {
            Loader { width: parent.width; sourceComponent: monthCard }
            Loader { width: parent.width; sourceComponent: chapterCard }
        }
    }
}
