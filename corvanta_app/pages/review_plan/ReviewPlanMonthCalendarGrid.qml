import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.ReviewPlan

// A month's days under the weekday names, Monday first, each coloured by its review status.
Column {
    id: root

    property string monthKey: ""
    property string selectedDate: ""
    property var summaries: ({})
    signal daySelected(string dayKey)

    readonly property var days: ReviewPlanLayoutRules.monthGridDays(root.monthKey)
    readonly property real cellWidth: width / 7
    readonly property real cellHeight: width > 480 ? 44 : cellWidth

    spacing: 4

    Row {
        Repeater {
            model: ["weekday.short.mon", "weekday.short.tue", "weekday.short.wed", "weekday.short.thu",
                    "weekday.short.fri", "weekday.short.sat", "weekday.short.sun"]
            delegate: Text {
                required property var modelData
                width: root.cellWidth
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                text: UiTexts.tr(modelData)
                font.bold: true
                font.pixelSize: AppFontSizes.s12
                color: AppDesignTheme.textMuted
            }
        }
    }

    Grid {
        columns: 7
        Repeater {
            model: root.days
            delegate: Item {
                required property var modelData
                readonly property string dayKey: modelData > 0 ? root.monthKey + (modelData < 10 ? "0" : "") + modelData : ""
                readonly property var summary: root.summaries[dayKey]
                objectName: dayKey !== "" ? "review-calendar-day-" + dayKey : ""
                width: root.cellWidth
                height: root.cellHeight
                ReviewPlanCalendarDayCell {
                    anchors.fill: parent
                    visible: parent.modelData > 0
                    day: parent.modelData
                    status: parent.summary ? parent.summary.status : 0
                    selected: parent.dayKey === root.selectedDate
                    onTapped: root.daySelected(parent.dayKey)
                }
            }
        }
    }
}
