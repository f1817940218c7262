import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.LearningPlan

// The active plan: the hero card of the current plan book and its statistics panel, whose study
// calendar opens the picked day's plan in a popup anchored at that day.
PlanScaffold {
    id: root
    objectName: "active-plan-home"

    property var pageController: null

    title: UiTexts.tr("plan.details")
    backButtonKey: "active-plan-back-button"

    ActivePlanHomeModel {
        id: homeModel
        pageController: root.pageController
    }

    body: Flickable {
        id: scroller
        objectName: "active-plan-scroll"
        readonly property bool wide: width >= 800
        readonly property real sidePadding: wide ? 34 : 20
        contentHeight: column.height + 40
        clip: true

        Column {
            id: column
            x: scroller.sidePadding
            y: 16
            width: scroller.width - 2 * scroller.sidePadding
            spacing: 25

            ActivePlanHeroCard {
                width: parent.width
                model: homeModel
                wide: scroller.wide
                availableWidth: parent.width
                startLabel: UiTexts.tr("common.continued")
                pageController: root.pageController
            }

            LearningStatisticsPanel {
                objectName: "active-plan-learning-statistics-" + homeModel.bookId
                width: parent.width
                planController: root.pageController ? root.pageController.planController : null
                corpusIds: homeModel.bookId !== "" ? [homeModel.bookId] : undefined
                studyCalendarLabel: UiTexts.tr("plan.calendar")
                selectedDateCallback: function(date) { homeModel.selectDate(date) }
                dayTappedCallback: function(date, dayItem) {
                    homeModel.selectDate(date)
                    if (!dayItem || dayItem.width <= 0)
                        return
                    dayPlanPopup.anchorItem = dayItem
                    dayPlanPopup.open()
                }
            }
        }
    }

    // The picked day's plan, anchored at its day.
    ActivePlanDayPlanPopup {
        id: dayPlanPopup
        model: homeModel
    }
}
