import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.LearningPlan

// One plan book's chapters and sections. Its load starts once the page is in place: route
// changes here have no entrance animation, so on the first turn after it is built, pushed or in
// the detail pane; until then the list shows the empty state.
PlanScaffold {
    id: root
    objectName: "learning-plan-book-detail-page"

    property var pageController: null
    // Set by the route host when the page is pushed; in the detail pane, the plan page's route.
    property var routeState: null
    property string hostRouteName: ""

    title: UiTexts.tr("view.dictionary")
    backButtonKey: "learning-plan-book-detail-back"

    BookDetailPageModel {
        id: detailModel
        pageController: root.pageController
        routeName: root.routeState ? root.routeState.location : root.hostRouteName
        view: root
    }

    Component.onCompleted: startLoad.restart()
    Timer {
        id: startLoad
        interval: 0
        onTriggered: detailModel.start()
    }

    body: LearningPlanBookSectionList {
        model: detailModel
        context: root
    }
}
