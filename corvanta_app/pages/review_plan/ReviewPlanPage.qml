import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.Router
import Corvanta.Startup
import Corvanta.ReviewPlan

// The review plan page of the home tools' three review routes: the guide, the plan manager and
// the review calendar, one tab each; the route names the tab it opens on.
Rectangle {
    id: page
    objectName: "review-plan-page"

    property var router: null
    property var routeState: null
    readonly property string pagePath: routeState && routeState.location ? routeState.location : ""
    readonly property real windowWidth: page.width
    readonly property bool wide: ReviewPlanLayoutRules.isWide(page.windowWidth)
    readonly property real masterPaneWidth: ReviewPlanLayoutRules.masterPaneWidth(page.windowWidth)
    readonly property var controller: pageController

    color: AppDesignTheme.canvas

    ReviewPlanPageController {
        id: pageController
        router: page.router
        view: page
        initialTab: ReviewPlanLayoutRules.initialTabFor(page.pagePath)
    }

    // A tab's view is made the first time the tab shows, over the frames after it: the page opens
    // on one tab without making the other two, and none of them in the opening frame.
    component ReviewPlanTabLoader: Loader {
        required property int tab
        readonly property bool shows: pageController.hasState && pageController.tabIndex === tab
        property bool made: false
        anchors.fill: parent
        visible: shows
        active: shows || made
        asynchronous: true
        onShowsChanged: if (shows) made = true
    }

    Component {
        id: appBarComponent
        ToolPageAppBar {
            width: parent ? parent.width : 0
            title: UiTexts.tr("reviewPlan.label")
            backButtonKey: "review-plan-mobile-back-button"
            onBack: pageController.handleBack()
        }
    }

    AppStartupLoadingPage {
        objectName: "review-plan-loading"
        anchors.fill: parent
        visible: pageController.loading && !pageController.hasState
        message: "loading.page.data"
        backAction: () => pageController.handleBack()
    }

    ToolNavigationShell {
        anchors.fill: parent
        visible: !(pageController.loading && !pageController.hasState)
        mobileNavigation: false
        destination: pageController.tabIndex === 1 ? ToolDestination.ReviewManager
                     : pageController.tabIndex === 2 ? ToolDestination.ReviewCalendar
                     : ToolDestination.ReviewGuide

        Item {
            anchors.fill: parent

            Loader {
                id: topBar
                width: parent.width
                active: !page.wide
                sourceComponent: appBarComponent
            }

            Item {
                id: body
                anchors.top: topBar.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom

                AppErrorEmptyState {
                    objectName: "review-plan-load-failed"
                    anchors.fill: parent
                    visible: pageController.loadError !== "" && !pageController.hasState
                    error: pageController.loadError
                    message: "common.no.review.plansAvailable"
                    onRetry: pageController.retry()
                }

                ReviewPlanTabLoader {
                    tab: 0
                    sourceComponent: ReviewPlanGuideView {
                        controller: pageController
                        wide: page.wide
                        masterPaneWidth: page.masterPaneWidth
                        appBar: page.wide ? appBarComponent : null
                    }
                }
                ReviewPlanTabLoader {
                    tab: 1
                    sourceComponent: ReviewPlanManagerView {
                        controller: pageController
                        wide: page.wide
                        masterPaneWidth: page.masterPaneWidth
                        appBar: page.wide ? appBarComponent : null
                    }
                }
                ReviewPlanTabLoader {
                    tab: 2
                    sourceComponent: ReviewPlanCalendarView {
                        controller: pageController
                        routeName: page.pagePath
                        wide: page.wide
                        masterPaneWidth: page.masterPaneWidth
                        appBar: page.wide ? appBarComponent : null
                    }
                }
            }
        }
    }
}
