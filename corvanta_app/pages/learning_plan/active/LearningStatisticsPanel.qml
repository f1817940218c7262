import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.LearningPlan

// Stand-in for the statistics panel until the statistics arrive: only its study-calendar tab,
// the embedded learning calendar of the given books with the panel's two date callbacks.
Column {
    id: panel
    objectName: "learning-statistics-panel"

    property var planController: null
    property var corpusIds: undefined
    property string studyCalendarLabel: UiTexts.tr("study.calendar")
    property var selectedDateCallback: null
    property var dayTappedCallback: null
    property bool practiceActivityMode: false

    spacing: 14

    Text {
        objectName: "learning-statistics-tab-study-calendar"
        textFormat: Text.PlainText
        text: panel.studyCalendarLabel
        color: AppDesignTheme.textPrimary
        font.bold: true
        font.pixelSize: AppFontSizes.s16
    }

    PlanCard {
        width: panel.width
        height: calendar.height + 28
        LearningCalendarSection {
            id: calendar
            x: 14
            y: 14
            width: panel.width - 28
            planController: panel.planController
            embedded: true
            showMonthNavigator: true
            bookIds: panel.corpusIds
            practiceActivityMode: panel.practiceActivityMode
            selectedDateCallback: panel.selectedDateCallback
            dayTappedCallback: panel.dayTappedCallback
        }
    }
}
