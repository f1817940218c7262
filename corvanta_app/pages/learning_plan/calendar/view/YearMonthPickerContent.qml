import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.LearningPlan

// The year-month picker: a year and a month, confirmed or cancelled.
Column {
    id: picker
    objectName: "calendar-year-month-picker"

    property date month: new Date()
    property var onPicked: null
    property int selectedYear: month.getFullYear()
    property int selectedMonth: month.getMonth() + 1
    readonly property var years: sectionModel.pickerYears(month)

    width: 300
    padding: 16
    bottomPadding: 12
    spacing: 14

    LearningCalendarSectionModel { id: sectionModel }

    function choose(action) { AppPopupMenuLayoutScope.choose(action) }

    Text {
        text: UiTexts.tr("calendar.select.year.month")
        color: AppDesignTheme.textPrimary
        font.bold: true
        font.pixelSize: AppFontSizes.s16
    }
    Text {
        text: UiTexts.tr("calendar.year.label")
        color: AppDesignTheme.textSecondary
        font.pixelSize: AppFontSizes.s13
    }
    Flow {
        objectName: "calendar-year-selector"
        width: picker.width - 32
        spacing: 6
        Repeater {
            model: picker.years
            delegate: PButton {
                required property var modelData
                size: PSize.Small
                label: String(modelData)
                severity: modelData === picker.selectedYear ? PSeverity.Primary : PSeverity.Secondary
                outlined: modelData !== picker.selectedYear
                onPressed: picker.selectedYear = modelData
            }
        }
    }
    Text {
        text: UiTexts.tr("calendar.month.label")
        color: AppDesignTheme.textSecondary
        font.pixelSize: AppFontSizes.s13
    }
    Grid {
        objectName: "calendar-month-selector"
        columns: 4
        spacing: 6
        Repeater {
            model: 12
            delegate: PButton {
                required property int index
                width: (picker.width - 32 - 18) / 4
                size: PSize.Small
                label: UiTexts.tr("common.value.month.text", [index + 1])
                severity: index + 1 === picker.selectedMonth ? PSeverity.Primary : PSeverity.Secondary
                outlined: index + 1 !== picker.selectedMonth
                onPressed: picker.selectedMonth = index + 1
            }
        }
    }
    Row {
        spacing: 10
        PButton {
            width: (picker.width - 32 - 10) / 2
            label: "common.cancel"
            severity: PSeverity.Secondary
            onPressed: picker.choose(null)
        }
        PButton {
            objectName: "calendar-year-month-confirm"
            width: (picker.width - 32 - 10) / 2
            label: "common.confirm"
            onPressed: {
                const first = new Date(picker.selectedYear, picker.selectedMonth - 1, 1)
                picker.choose(null)
                if (picker.onPicked)
                    picker.onPicked(first)
            }
        }
    }
}
