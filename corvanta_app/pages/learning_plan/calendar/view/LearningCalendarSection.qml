import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.LearningPlan

// One month of the plan as round day buttons coloured by status (or by practice in the
// activity mode), with the weekday header (Monday first), the legend and an optional overview.
Column {
    id: section
    objectName: "learning-calendar-section"

    property var planController: null
    property bool showDailyOverview: false
    property bool embedded: false
    property var bookIds: undefined
    property var initialMonth: undefined
    property bool showMonthNavigator: true
    property bool practiceActivityMode: false
    property var selectedDateCallback: null
    property var dayTappedCallback: null

    readonly property alias model: calendarModel

    spacing: 24

    LearningCalendarSectionModel {
        id: calendarModel
        planController: section.planController
        bookIds: section.bookIds
        initialMonth: section.initialMonth instanceof Date ? section.initialMonth : new Date(NaN)
        practiceActivityMode: section.practiceActivityMode
        dark: AppDesignTheme.isDark
    }

    function reportSelectedDate() {
        if (section.selectedDateCallback)
            section.selectedDateCallback(calendarModel.selectedDate)
    }

    Component.onCompleted: reportAfterFrame.restart()
    onInitialMonthChanged: reportAfterFrame.restart()
    Timer {
        id: reportAfterFrame
        interval: 0
        onTriggered: section.reportSelectedDate()
    }

    // The daily overview of the selected day.
    Column {
        visible: section.showDailyOverview
        width: section.width
        spacing: 14
        Text {
            textFormat: Text.PlainText
            text: UiTexts.tr("common.value.day.learningReview", [calendarModel.selectedDay])
            color: AppDesignTheme.textPrimary
            font.bold: true
            font.pixelSize: AppFontSizes.s18
        }
        PlanCard {
            width: parent.width
            height: tiles.height + 28
            padding: 14
            // The card's padding places the row.
            Row {
                id: tiles
                spacing: 10
                readonly property real tileWidth: (section.width - 28 - 20) / 3
                LearningCalendarMetricTile {
                    width: tiles.tileWidth
                    icon: "checklist"
                    value: String(calendarModel.overviewCompletedSections)
                    label: UiTexts.tr("common.complete.section")
                    tint: "#38BE83"
                    lightBackground: "#EFFAF6"
                }
                LearningCalendarMetricTile {
                    objectName: "learning-calendar-metric-minutes"
                    width: tiles.tileWidth
                    icon: "schedule"
                    value: String(calendarModel.overviewMinutes)
                    label: UiTexts.tr("study.minutes")
                    tint: AppDesignTheme.primary
                    lightBackground: "#F0F2FF"
                }
                LearningCalendarMetricTile {
                    objectName: "learning-calendar-metric-words"
                    width: tiles.tileWidth
                    icon: "headphones"
                    value: String(calendarModel.overviewDictations)
                    label: UiTexts.tr("dictation.label")
                    tint: "#9B6CE8"
                    lightBackground: "#F7F1FF"
                }
            }
        }
    }

    PlanCard {
        objectName: "learning-calendar-card"
        width: section.width
        height: card.height + (section.embedded ? 0 : 38)
        flat: section.embedded
        Column {
            id: card
            x: section.embedded ? 0 : 14
            y: section.embedded ? 0 : 18
            width: section.width - (section.embedded ? 0 : 28)
            spacing: 0

            LearningCalendarMonthNavigator {
                visible: section.showMonthNavigator
                width: parent.width
                month: calendarModel.visibleMonth
                keyPrefix: "calendar"
                onPreviousMonth: function() { calendarModel.previousMonth(); section.reportSelectedDate() }
                onNextMonth: function() { calendarModel.nextMonth(); section.reportSelectedDate() }
                onMonthSelected: function(first) { calendarModel.showMonth(first); section.reportSelectedDate() }
            }
            Item { width: 1; height: section.showMonthNavigator ? 22 : 0 }

            Row {
                width: parent.width
                Repeater {
                    model: ["mon", "tue", "wed", "thu", "fri", "sat", "sun"]
                    delegate: Text {
                        required property var modelData
                        width: card.width / 7
                        horizontalAlignment: Text.AlignHCenter
                        text: UiTexts.tr("weekday.short." + modelData)
                        color: AppDesignTheme.textSecondary
                        font.weight: Font.DemiBold
                        font.pixelSize: AppFontSizes.s13
                    }
                }
            }
            Item { width: 1; height: 12 }

            Grid {
                id: grid
                objectName: "calendar-day-grid"
                columns: 7
                spacing: 3
                readonly property real cellWidth: (card.width - 18) / 7
                readonly property real cellHeight: card.width > 480 ? 44 : cellWidth
                Repeater {
                    model: calendarModel.leadingBlanks
                    delegate: Item { width: grid.cellWidth; height: grid.cellHeight }
                }
                Repeater {
                    model: calendarModel.days
                    delegate: Item {
                        id: cell
                        required property var modelData
                        readonly property bool selected: modelData.day === calendarModel.selectedDay
                        width: grid.cellWidth
                        height: grid.cellHeight
                        Accessible.role: Accessible.Button
                        Accessible.name: UiTexts.tr("calendar.day.label", [modelData.day])
                        Accessible.selected: selected
                        Rectangle {
                            objectName: "calendar-day-hit-area-" + cell.modelData.day
                            anchors.centerIn: parent
                            width: Math.min(cell.width, cell.height) * 0.8
                            height: width
                            radius: width / 2
                            color: cell.selected ? AppDesignTheme.primary : cell.modelData.color
                            Behavior on color { ColorAnimation { duration: 180 } }
                            Text {
                                anchors.centerIn: parent
                                textFormat: Text.PlainText
                                text: String(cell.modelData.day)
                                color: cell.selected ? AppDesignTheme.onPrimary : AppDesignTheme.textPrimary
                                font.weight: cell.selected ? Font.Bold : Font.DemiBold
                                font.pixelSize: AppFontSizes.s15
                            }
                            TapHandler {
                                objectName: "calendar-day-button-" + cell.modelData.day
                                onTapped: {
                                    calendarModel.selectDay(cell.modelData.day)
                                    section.reportSelectedDate()
                                    if (section.dayTappedCallback)
                                        section.dayTappedCallback(calendarModel.selectedDate, cell)
                                }
                            }
                        }
                    }
                }
            }
            Item { width: 1; height: 18 }

            // The legend.
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 18
                Repeater {
                    model: section.practiceActivityMode
                           ? [["common.learned", AppDesignTheme.isDark ? "#61D39D" : "#61C49A"]]
                           : [["common.new.plan", AppDesignTheme.isDark ? "#FFC76A" : "#FFB94C"],
                              ["common.incomplete", AppDesignTheme.isDark ? "#9BA8C2" : "#AAB5CC"],
                              ["common.learned", AppDesignTheme.isDark ? "#61D39D" : "#61C49A"]]
                    delegate: Row {
                        required property var modelData
                        spacing: 4
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 8; height: 8; radius: 4
                            color: modelData[1]
                        }
                        Text {
                            textFormat: Text.PlainText
                            text: UiTexts.tr(modelData[0])
                            color: AppDesignTheme.textSecondary
                            font.pixelSize: AppFontSizes.s12
                        }
                    }
                }
            }
        }
    }
}
