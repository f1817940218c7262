import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.LearningPlan

// Today's practice: one card per section scheduled today, each able to start its dictation,
// play it for listening or open its editor.
PlanScaffold {
    id: root
    objectName: "today-practice-plan-page"

    property var pageController: null

    title: UiTexts.tr("common.exercise.plan.today")
    backButtonKey: "today-practice-plan-back"

    TodayPracticePageModel {
        id: todayModel
        pageController: root.pageController
    }

    body: Item {
        id: bodyItem
        PEmptyState {
            objectName: "today-practice-plan-empty"
            visible: todayModel.sections.length === 0
            anchors.centerIn: parent
            width: Math.min(parent.width - 40, 360)
            iconCodePoint: TesseraIcons.lucideCodePoint("calendar-check")
            message: UiTexts.tr("common.there.exercise.planToday")
        }
        ListView {
            id: list
            visible: todayModel.sections.length > 0
            anchors.fill: parent
            anchors.margins: 16
            spacing: 10
            clip: true
            footer: Item { width: 1; height: 100 }
            model: todayModel.sections
            readonly property bool compact: width < 600
            delegate: PVocabularySectionCard {
                required property var modelData
                required property int index
                objectName: "today-practice-section-" + modelData.key
                width: list.width
                offeredWidth: list.width
                collapseActions: list.compact
                title: modelData.title
                subtitle: modelData.subtitle
                editLabel: "common.mark.correctness.andFavorites"
                leading: Component {
                    PButton {
                        objectName: "today-practice-section-ordinal-" + modelData.ordinal
                        iconOnly: true
                        size: PSize.Large
                        rounded: true
                        severity: modelData.completedOnDate ? PSeverity.Success : PSeverity.Secondary
                        icon: modelData.completedOnDate ? "check_circle" : "radio_button_unchecked"
                        semanticLabel: modelData.completedOnDate
                                       ? UiTexts.tr("common.completed")
                                       : UiTexts.tr("common.point", [modelData.ordinal])
                    }
                }
                onStartDictation: todayModel.start(index, root)
                onListening: todayModel.listen(index, root)
                onEdit: todayModel.edit(index, root)
            }
        }
    }
}
