import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.LearningPlan

// One plan book's chapters and sections. Its load starts once the page is in place (in the
// detail pane at once); until then the list shows the empty state.
PlanScaffold {
    id: root
    objectName: "learning-plan-book-detail-page"

    property var pageController: null

    title: UiTexts.tr("view.dictionary")
    backButtonKey: "learning-plan-book-detail-back"

    BookDetailPageModel {
        id: detailModel
        pageController: root.pageController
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
