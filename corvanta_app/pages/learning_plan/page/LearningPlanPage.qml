import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.Router
import Corvanta.Startup
import Corvanta.Corpus
import Corvanta.LearningPlan

// The study branch's page: the plan in its stages, the book selection, a book's detail and
// today's plan, in one pane below 700 pixels and two panes from there. It keeps the router and
// its controller in step both ways.
Rectangle {
    id: page
    objectName: "learning-plan-page"

    property var router: null
    property var routeState: null

    readonly property var controller: binding.controller
    readonly property var plan: controller ? controller.planController : null
    readonly property bool wide: width >= 700
    readonly property string pagePath: routeState ? routeState.location : "/study"
    readonly property bool onPlanSurface: router !== null
                                          && (router.location === "/study"
                                              || router.location.indexOf("/study/plan/") === 0)
    readonly property string renderedStage: onPlanSurface ? routeStage() : (controller ? controller.stage : "hub")
    // The views wait for the page's first route, so that the stage they are first made in
    // does not change while they are made over frames; the first ones made are kept.
    property bool routeApplied: false
    property bool viewsMade: false
    readonly property bool renderedBookSelection: onPlanSurface
                                                  ? page.pagePath === "/study/plan/book-selection"
                                                  : (controller ? controller.bookSelectionOpen : false)

    color: AppDesignTheme.canvas

    function routeStage() {
        const prefix = "/study/plan/"
        if (page.pagePath.indexOf(prefix) !== 0)
            return "hub"
        const name = page.pagePath.substring(prefix.length)
        return ["hub", "target", "active", "sections", "calendar", "settings"].indexOf(name) >= 0
                ? name : "hub"
    }

    // A back action: the controller's next change pops the route instead of navigating.
    function popPlanRoute(action) {
        binding.requestPop()
        action()
    }

    AppResponsiveContext {
        id: responsive
        width: page.width
    }

    LearningPlanPageBinding {
        id: binding
        router: page.router
        scopeAnchor: page
        pageLocation: page.pagePath
        compactWindow: page.Window.width > 0 ? page.Window.width < 700 : page.width < 700
        bookDetailPage: pushedBookDetail
        todayPlanPage: pushedTodayPlan
    }

    // The narrow layout's pushed pages.
    Component {
        id: pushedBookDetail
        LearningPlanBookDetailPage {
            pageController: page.controller
            onBack: function() {
                if (page.router)
                    page.router.pop()
                if (page.controller)
                    page.controller.closeBookDetail()
            }
        }
    }
    Component {
        id: pushedTodayPlan
        TodayPracticePlanPage {
            pageController: page.controller
            onBack: function() {
                if (page.controller)
                    page.controller.refreshProgressOnPlanSurfaceEntry()
                if (page.router)
                    page.router.pop()
            }
        }
    }

    // Views inside the page that are not handed the controller find it here.
    LearningPlanScope {
        controller: page.controller
    }

    onWideChanged: if (controller) controller.wideLayout = wide
    onControllerChanged: if (controller) controller.wideLayout = wide

    // Controller to router, after the frame of the change.
    Connections {
        target: page.controller
        function onChanged() { routeSync.restart() }
    }
    Timer {
        id: routeSync
        interval: 0
        onTriggered: binding.syncRoute()
    }

    // Router to controller, once this page's route is the current one.
    Connections {
        target: page.router
        function onLocationChanged() { routeApply.restart() }
    }
    Timer {
        id: routeApply
        interval: 0
        onTriggered: {
            binding.applyRoute()
            page.routeApplied = true
        }
    }
    Component.onCompleted: routeApply.restart()

    // A change of the dictation font scale builds the page's views again at the new sizes; the
    // controller and the route bindings above stay.
    DictationFontScaleScope {
        objectName: "learning-plan-font-scale-scope"
        anchors.fill: parent
        Loader {
            anchors.fill: parent
            // The first views are made over the next frames, not in the navigation's turn, and
            // show once whole (the cards still come after them); later ones, at a new font scale
            // or width or once the plan has loaded, come at once as before.
            asynchronous: !page.viewsMade
            visible: status === Loader.Ready
            onLoaded: if (item && item.objectName !== "learning-plan-loading")
                          page.viewsMade = true
            // Nothing until the route's host has sized the page and handed it the router: before
            // that the page built the narrow views, then those of the controller's own stage,
            // then the wide ones, all in the turn that opened it. One binding reads the width, so
            // that no stale layout is built on the way.
            sourceComponent: page.router === null || page.width <= 0 || !page.routeApplied ? null
                             : page.controller && page.controller.planLoading ? loadingView
                             : page.controller && page.controller.planLoadFailed ? failedView
                             : page.width >= 700 ? wideView : narrowView
        }
    }

    Component {
        id: loadingView
        AppStartupLoadingPage {
            objectName: "learning-plan-loading"
            color: AppDesignTheme.canvas
            message: UiTexts.tr("loading.page.data")
            backAction: function() { if (page.router) page.router.go("/") }
        }
    }

    // After a failed load the page offers to load again.
    Component {
        id: failedView
        AppErrorEmptyState {
            objectName: "learning-plan-load-failed"
            onRetry: page.controller.retryLoad()
        }
    }

    Component {
        id: wideView
        Row {
            Item {
                id: master
                objectName: "learning-plan-master-pane"
                width: responsive.rightPaneMasterPaneWidth
                height: page.height
                LearningPlanPaneContent {
                    anchors.fill: parent
                    content: page.controller && page.controller.hasDetailBook ? page.renderedStage
                             : page.renderedStage === "sections" || page.renderedStage === "calendar"
                               || page.renderedStage === "settings" ? "active" : "hub"
                    pageView: page
                }
            }
            Rectangle {
                width: 1
                height: page.height
                color: AppDesignTheme.border
            }
            Item {
                objectName: "learning-plan-detail-pane"
                width: page.width - master.width - 1
                height: page.height
                LearningPlanPaneContent {
                    anchors.fill: parent
                    content: page.controller && page.controller.todayPlanOpen ? "today"
                             : page.controller && page.controller.hasDetailBook ? "book-detail"
                             : page.renderedBookSelection ? "book-selection"
                             : page.renderedStage === "hub" ? "empty" : page.renderedStage
                    pageView: page
                }
            }
        }
    }

    Component {
        id: narrowView
        LearningPlanPaneContent {
            content: page.controller && page.controller.todayPlanOpen ? "today"
                     : page.renderedBookSelection ? "book-selection" : page.renderedStage
            pageView: page
        }
    }
}
