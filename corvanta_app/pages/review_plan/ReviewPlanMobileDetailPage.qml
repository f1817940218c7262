import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.WrongWords
import Corvanta.ReviewPlan

// The narrow layout's page of one day plan's words, or of the removed words: its own ticks, one
// action over them, and the page closes once the action went through.
Rectangle {
    id: page
    objectName: "review-plan-mobile-detail-page"

    property var router: null
    property var routeState: null
    property var picked: ({})
    readonly property var pickedWords: Object.keys(page.picked)

    color: AppDesignTheme.canvas

    ReviewPlanMobileDetailBinding {
        id: binding
        pageKey: page.routeState && page.routeState.pageKey ? page.routeState.pageKey : ""
        onFinished: done => { if (done && page.router) page.router.maybePopAppPage() }
    }

    ToolPageAppBar {
        id: bar
        width: parent.width
        plainTitle: binding.title
        backButtonKey: "review-plan-mobile-detail-back"
        onBack: if (page.router) page.router.maybePopAppPage()
    }

    ReviewPlanWordListPanel {
        id: panel
        objectName: "review-plan-mobile-detail-" + (binding.plan && binding.plan.id ? binding.plan.id : "")
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 12
        words: binding.words
        selectedWords: page.picked
        actionLabel: UiTexts.tr(binding.removed ? "common.restore.selected" : "common.delete.selected")
        actionEnabled: page.pickedWords.length > 0
        emptyText: UiTexts.tr("common.program.does.yetActualAutomatically")
        showBorder: true
        showDividers: true
        inset: 12
        onWordSelected: (word, ticked) => {
            const next = Object.assign({}, page.picked)
            if (ticked) next[word] = true
            else delete next[word]
            page.picked = next
            if (binding.controller)
                binding.controller.manager.setWordChecked(word, ticked)
        }
        onActionRequested: binding.apply(page.pickedWords)
        onPlayRequested: (entry, generation) => { if (binding.controller) binding.controller.playWord(entry, generation) }
    }

    Connections {
        target: binding.controller
        function onPlayFinished(token) { panel.playEnded(token) }
    }
}
