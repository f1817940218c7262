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
    // Changes only with the book, so the panel below is made again only for another book.
    readonly property string panelBookId: homeModel.bookId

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

            // The statistics panel of the plan's book, a fresh one for each book. Its module
            // sits above the plan pages, so it is loaded by the file the shell names.
            Repeater {
                model: homeModel.statisticsPanelSource.toString() !== "" ? [root.panelBookId] : []
                delegate: Loader {
                    id: panelLoader
                    required property string modelData
                    objectName: "active-plan-learning-statistics-" + modelData
                    width: column.width
                    Component.onCompleted: setSource(homeModel.statisticsPanelSource, {
                        learningPlanController: root.pageController ? root.pageController.planController : null,
                        corpusIds: [modelData],
                        showReviewCalendar: true,
                        loadData: true,
                        calendarTabLabel: UiTexts.tr("plan.calendar"),
                        reviewCorpusId: modelData,
                        onStartReview: function(record, index) { homeModel.startReview(panelLoader, record, index) },
                        onSelectDate: function(date) { homeModel.selectDate(date) },
                        onShowDatePlan: function(date, dayItem) {
                            homeModel.selectDate(date)
                            if (!dayItem || dayItem.width <= 0)
                                return
                            dayPlanPopup.anchorItem = dayItem
                            dayPlanPopup.open()
                        }
                    })
                    Binding {
                        target: panelLoader.item
                        when: panelLoader.item !== null
                        property: "refreshRevision"
                        value: root.pageController && root.pageController.planController
                               ? root.pageController.planController.planDataRevision : 0
                    }
                    Binding {
                        target: panelLoader.item
                        when: panelLoader.item !== null
                        property: "width"
                        value: panelLoader.width
                    }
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
