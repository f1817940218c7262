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
            default:
                // Screens of the hub, the active plan, its sections, calendar and today's plan
                // and the book detail come with their own pages.
                return pending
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
        id: pending
        AppPendingPage {}
    }
}
