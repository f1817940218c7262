import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.Router
import Corvanta.LearningPlan

// One pane of the plan page. A new content name builds the pane anew, dropping its view state.
Item {
    id: pane
    objectName: "learning-plan-pane:" + content

    property string content: ""
    property var pageView: null

    Soft3DBackground {
        anchors.fill: parent
    }

    Loader {
        anchors.fill: parent
        sourceComponent: {
            switch (pane.content) {
            case "empty":
                return emptyState
            case "book-selection":
                return bookSelection
            case "target":
            case "settings":
                return planSettings
            case "hub":
                return hub
            case "active":
                return activeHome
            case "sections":
                return sectionList
            case "calendar":
                return calendarPage
            case "today":
                return todayPlan
            case "book-detail":
                return bookDetail
            default:
                // A stage of no known name is the hub, as the route's stage is.
                return hub
            }
        }
    }

    Component {
        id: emptyState
        Rectangle {
            objectName: "learning-plan-wide-empty"
            color: AppDesignTheme.canvas
            PEmptyState {
                anchors.centerIn: parent
                iconCodePoint: 62291
                message: UiTexts.tr("select.left.word.listenWriting")
            }
        }
    }

    Component {
        id: bookSelection
        BookSelectionPage {
            pageController: pane.pageView.controller
            onBack: function() {
                pane.pageView.popPlanRoute(function() { pane.pageView.controller.closeBookSelection() })
            }
        }
    }

    Component {
        id: planSettings
        PlanSettingsPage {
            pageController: pane.pageView.controller
            onBack: function() {
                pane.pageView.popPlanRoute(function() {
                    if (pane.content === "target")
                        pane.pageView.controller.go("hub")
                    else
                        pane.pageView.controller.leavePlanSettings()
                })
            }
        }
    }

    Component {
        id: hub
        PlanHubPage {
            pageController: pane.pageView.controller
        }
    }

    Component {
        id: activeHome
        ActivePlanHome {
            pageController: pane.pageView.controller
            onBack: function() {
                pane.pageView.popPlanRoute(function() { pane.pageView.controller.go("hub") })
            }
        }
    }

    Component {
        id: sectionList
        SectionListPage {
            pageController: pane.pageView.controller
            onBack: function() {
                pane.pageView.popPlanRoute(function() { pane.pageView.controller.go("active") })
            }
        }
    }

    Component {
        id: calendarPage
        LearningCalendarPage {
            pageController: pane.pageView.controller
            onBack: function() {
                pane.pageView.popPlanRoute(function() { pane.pageView.controller.closeCalendar() })
            }
        }
    }

    Component {
        id: todayPlan
        TodayPracticePlanPage {
            pageController: pane.pageView.controller
            onBack: function() { pane.pageView.controller.closeTodayPlan() }
        }
    }

    Component {
        id: bookDetail
        LearningPlanBookDetailPage {
            pageController: pane.pageView.controller
            hostRouteName: pane.pageView.pagePath
            onBack: function() { pane.pageView.controller.closeBookDetail() }
        }
    }
}
