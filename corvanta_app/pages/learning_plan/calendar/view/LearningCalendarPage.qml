import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.LearningPlan

// The study calendar of the plan page's calendar stage.
PlanScaffold {
    id: root
    objectName: "learning-calendar-page"

    property var pageController: null

    title: UiTexts.tr("study.calendar")
    backButtonKey: "learning-calendar-back"
    fillHeight: true
    safeAreaBottom: false

    body: Flickable {
        id: scroller
        contentHeight: calendar.height + 106
        clip: true
        LearningCalendarSection {
            id: calendar
            width: Math.min(scroller.width, 640) - 40
            x: (scroller.width - width) / 2
            y: 6
            planController: root.pageController ? root.pageController.planController : null
            showDailyOverview: true
            showMonthNavigator: true
        }
    }
}
