import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.LearningPlan

// One book's plan settings: the daily target, the start date and the primary action (create
// the plan or save it), clearing an existing plan's records and deleting the book.
Rectangle {
    id: root
    objectName: "plan-settings-page"

    property var pageController: null
    property var onBack: null

    color: AppDesignTheme.canvas

    PlanSettingsPageModel {
        id: model
        pageController: root.pageController
    }

    Flickable {
        anchors.fill: parent
        contentHeight: body.height + 40
        clip: true

        Column {
            id: body
            width: Math.min(root.width - 40, 640)
            x: (root.width - width) / 2
            y: 20
            spacing: 20

            Row {
                spacing: 8
                PButton {
                    objectName: "plan-settings-back"
                    icon: "arrow_back"
                    visible: root.onBack !== null
                    onPressed: root.onBack()
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        text: UiTexts.tr("plan.settings")
                        color: AppDesignTheme.textPrimary
                        font.pixelSize: AppFontSizes.s18
                        font.bold: true
                    }
                    Text {
                        objectName: "plan-settings-book-title"
                        text: model.bookTitle
                        color: AppDesignTheme.textSecondary
                        font.pixelSize: AppFontSizes.s13
                    }
                }
            }

            Card {
                objectName: "daily-target-editor"
                Column {
                    width: parent.width
                    spacing: 12
                    Row {
                        spacing: 12
                        PButton {
                            objectName: "daily-target-decrease"
                            icon: "remove"
                            disabled: model.dailySections <= 1
                            onPressed: model.setDailySections(model.dailySections - 1)
                        }
                        Text {
                            objectName: "daily-target-value"
                            anchors.verticalCenter: parent.verticalCenter
                            text: model.dailySectionsLabel
                            color: AppDesignTheme.textPrimary
                            font.pixelSize: AppFontSizes.s18
                            font.bold: true
                        }
                        PButton {
                            objectName: "daily-target-increase"
                            icon: "add"
                            onPressed: model.setDailySections(model.dailySections + 1)
                        }
                    }
                    Text {
                        objectName: "plan-settings-start-date"
                        text: UiTexts.tr("common.start.date") + ": " + model.startDateText
                        color: AppDesignTheme.textSecondary
                        font.pixelSize: AppFontSizes.s15
                    }
                    Text {
                        text: UiTexts.tr("common.estimated.days") + ": "
                              + UiTexts.tr("common.value.days", [model.estimatedDays])
                        color: AppDesignTheme.textSecondary
                        font.pixelSize: AppFontSizes.s15
                    }
                }
            }

            Card {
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
                        label: UiTexts.tr(model.primaryState === "save" ? "common.save.settings"
                                          : model.primaryState === "loading" ? "loading.page.data"
                                          : model.primaryState === "retry" ? "common.read.chapter.index"
                                          : "common.confirmation.plan")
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

            Card {
                visible: !model.protectedBook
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

    component Card: Rectangle {
        default property alias content: inner.data
        width: body.width
        height: inner.childrenRect.height + 28
        radius: 16
        color: AppDesignTheme.surface
        border.color: AppDesignTheme.border
        Item {
            id: inner
            x: 14
            y: 14
            width: parent.width - 28
        }
    }
}
