import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.LearningPlan

// The daily target of the plan under edit on a slider over its nine steps, and the schedule it
// gives: estimated days, start date (opens the picker), expected finish and daily minutes.
PlanCard {
    id: root
    objectName: "daily-target-editor"

    property PlanSettingsPageModel settings: null
    property string startDateText: ""
    signal pickStartDateRequested()

    padding: ({left: 20, top: 14, right: 20, bottom: 14})

    Column {
        width: parent.width
        spacing: 10

        PLabeledSlider {
            id: slider
            objectName: "daily-target-slider-field"
            width: parent.width
            title: root.settings ? root.settings.dailyTargetTitle : ""
            titleStyle: ({pixelSize: 18, weight: Font.Bold})
            valueText: root.settings ? root.settings.dailyTargetValueText : ""
            valueTextStyle: ({pixelSize: 18, weight: Font.Bold, color: AppDesignTheme.primary})
            readonly property var steps: root.settings ? root.settings.dailyTargetSteps : []
            min: 0.2
            max: 5
            stops: steps.map(s => s.value)
            stopLabels: steps.map(s => s.label)
            value: root.settings ? root.settings.dailySections : 1
            label: root.settings ? root.settings.dailySectionsLabel : ""
            sliderKey: "daily-target-slider"
            // The kit hands these the stop's value.
            stopLabelKey: value => {
                const step = slider.steps.find(s => Math.abs(s.value - value) < 1e-9)
                return step ? step.key : ""
            }
            // The kit scales these sizes by the font scale.
            stopLabelStyle: (index, selected) => selected
                ? {pixelSize: 12, weight: Font.Bold, color: AppDesignTheme.primary}
                : {pixelSize: 12, weight: Font.Medium, color: AppDesignTheme.textSecondary}
            onChanged: v => { if (root.settings) root.settings.setDailySections(v) }
        }

        Column {
            width: parent.width
            LearningPlanFeatureDailyTargetInfoLine {
                width: parent.width
                icon: "event_available"
                label: UiTexts.tr("common.estimated.days")
                value: root.settings ? root.settings.estimatedDaysText : ""
            }
            Divider {}
            LearningPlanFeatureDailyTargetInfoLine {
                objectName: "daily-target-start-date-row"
                width: parent.width
                icon: "event"
                label: UiTexts.tr("common.start.date")
                value: root.startDateText
                onTap: () => root.pickStartDateRequested()
            }
            Divider {}
            LearningPlanFeatureDailyTargetInfoLine {
                width: parent.width
                icon: "calendar_month"
                label: UiTexts.tr("common.expected.completion")
                value: root.settings ? root.settings.estimatedFinishText : ""
            }
            Divider {}
            LearningPlanFeatureDailyTargetInfoLine {
                objectName: "daily-target-duration-row"
                width: parent.width
                icon: "schedule"
                label: UiTexts.tr("common.estimated.daily.duration")
                value: root.settings ? root.settings.dailyDurationText : ""
            }
        }
    }

    component Divider: Item {
        width: parent.width
        height: 16
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: 1
            color: AppDesignTheme.border
        }
    }
}
