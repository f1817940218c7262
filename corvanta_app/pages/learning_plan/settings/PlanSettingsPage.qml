import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.LearningPlan

// One book's plan settings: the section order, the daily target with its schedule, the primary
// action (create the plan or save it), clearing an existing plan's records and deleting the book.
PlanScaffold {
    id: root
    objectName: "plan-settings-page"

    property var pageController: null

    title: UiTexts.tr("plan.settings")
    backButtonKey: "plan-settings-back"

    PlanSettingsPageModel {
        id: model
        pageController: root.pageController
    }

    body: Flickable {
        id: scroller
        contentHeight: column.height + 40
        clip: true

        Column {
            id: column
            width: Math.min(scroller.width - 40, 640)
            x: (scroller.width - width) / 2
            y: 20
            spacing: 20

            Text {
                objectName: "plan-settings-book-title"
                width: parent.width
                text: model.bookTitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: AppDesignTheme.textSecondary
                font.pixelSize: AppFontSizes.s13
            }

            PlanOrderCard {
                width: parent.width
                planController: model.planController
            }

            DailyTargetEditorCard {
                width: parent.width
                settings: model
                startDateText: model.startDateText
                onPickStartDateRequested: model.pickStartDate(root)
            }

            PlanCard {
                objectName: "plan-settings-action-card"
                width: parent.width
                padding: 14
                Row {
                    width: parent.width
                    spacing: 12
                    readonly property real buttonWidth: model.isNewPlan ? width : (width - 12) / 2
                    PButton {
                        objectName: "daily-target-primary-action"
                        width: parent.buttonWidth
                        icon: model.primaryState === "retry" ? "refresh" : "check_circle"
                        loading: model.primaryState === "loading"
                        disabled: model.primaryState === "loading"
                        label: model.primaryLabel
                        onPressed: model.primaryAction()
                    }
                    PButton {
                        objectName: "plan-settings-clear-records-button"
                        visible: !model.isNewPlan
                        width: parent.buttonWidth
                        icon: "clear"
                        severity: PSeverity.Success
                        label: UiTexts.tr("common.clear.records")
                        onPressed: model.clearRecords(root)
                    }
                }
            }

            PlanCard {
                objectName: "plan-settings-delete-card"
                visible: !model.protectedBook
                width: parent.width
                padding: 14
                PButton {
                    objectName: "plan-settings-delete-button"
                    width: parent.width
                    icon: "delete"
                    severity: PSeverity.Danger
                    outlined: true
                    label: UiTexts.tr("common.delete.plan")
                    onPressed: model.deleteBook(root)
                }
            }
        }
    }
}
