import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.LearningPlan

// The plan's start date: a month of days (weeks from Sunday), a month grid with year steps, or
// a typed date. "Confirm" closes the dialog with true; cancelling or dismissing gives nothing.
Rectangle {
    id: root
    objectName: "plan-start-date-picker-dialog"

    property PlanStartDatePickerState pickerState: null
    // The app's dialog, set when the body is built.
    property var dialog: null

    readonly property size windowSize: root.pickerState ? root.pickerState.windowSize : Qt.size(800, 700)
    readonly property real available: root.windowSize.width - 30
    readonly property bool wide: available >= 700
    readonly property real contentWidth: Math.min(available - 40, wide ? 700 : 480)
    readonly property real contentHeight: Math.max(420, Math.min(700,
        root.windowSize.height - 90))

    width: contentWidth + 40
    height: body.height + 40
    implicitWidth: width
    implicitHeight: height
    radius: 12
    color: AppDesignTheme.surface

    function close(value) {
        if (root.dialog) root.dialog.done(value)
    }

    // Only the layout in use is built, so every key names one item.
    Loader {
        id: body
        objectName: "plan-start-date-picker-padding"
        x: 20
        y: 20
        // Sized by its item: a Loader given a size would impose it on the layout.
        sourceComponent: root.wide ? wideLayout : compactLayout
    }

    Component {
        id: wideLayout
        Row {
            width: root.contentWidth
            height: 400
            spacing: 0
            Column {
                width: 200
                height: parent.height
                Text {
                    text: UiTexts.tr("select.start.date.plan")
                    textFormat: Text.PlainText
                    color: AppDesignTheme.textPrimary
                    font.pixelSize: AppFontSizes.s18
                    font.weight: Font.DemiBold
                }
                Item { width: 1; height: 30 }
                Text {
                    id: selectedText
                    objectName: "plan-start-date-selected"
                    width: 190
                    text: root.pickerState ? root.pickerState.selectedDateMultilineText : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    lineHeight: 1.35
                    color: AppDesignTheme.textPrimary
                    font.pixelSize: 30
                    font.bold: true
                }
                Item { width: 1; height: parent.height - 100 - selectedText.height }
                InputModeButton {}
            }
            Rectangle { width: 1; height: parent.height; color: AppDesignTheme.border }
            Item { width: 15; height: 1 }
            CalendarPanel {
                width: root.contentWidth - 216
                height: parent.height
            }
        }
    }

    Component {
        id: compactLayout
        Column {
            width: root.contentWidth
            spacing: 12
            Row {
                width: parent.width
                Column {
                    width: parent.width - compactInput.width
                    spacing: 4
                    Text {
                        text: UiTexts.tr("select.start.date.plan")
                        textFormat: Text.PlainText
                        color: AppDesignTheme.textPrimary
                        font.pixelSize: AppFontSizes.s16
                        font.weight: Font.DemiBold
                    }
                    Text {
                        objectName: "plan-start-date-selected"
                        text: root.pickerState ? root.pickerState.selectedDateText : ""
                        textFormat: Text.PlainText
                        color: AppDesignTheme.textPrimary
                        font.pixelSize: AppFontSizes.s18
                        font.bold: true
                    }
                }
                InputModeButton { id: compactInput }
            }
            CalendarPanel {
                width: parent.width
                height: 440
            }
        }
    }

    component InputModeButton: PButton {
        objectName: "plan-start-date-input-mode"
        severity: PSeverity.Secondary
        icon: root.pickerState && root.pickerState.inputMode ? "calendar_month" : "edit"
        tooltip: UiTexts.tr(root.pickerState && root.pickerState.inputMode
                            ? "common.switch.to.calendar" : "input.date")
        onPressed: root.pickerState.toggleInputMode()
    }

    component CalendarPanel: Column {
        id: panel
        spacing: 0

        Item {
            width: panel.width
            height: panel.height - actions.height
            DayCalendar {
                visible: root.pickerState && !root.pickerState.inputMode
                         && !root.pickerState.monthSelectorMode
                width: parent.width
            }
            MonthGrid {
                visible: root.pickerState && !root.pickerState.inputMode
                         && root.pickerState.monthSelectorMode
                width: parent.width
            }
            TypedDate {
                visible: root.pickerState && root.pickerState.inputMode
                width: parent.width
            }
        }
        Row {
            id: actions
            anchors.right: parent.right
            spacing: 20
            PButton {
                objectName: "plan-start-date-cancel"
                severity: PSeverity.Secondary
                icon: "close"
                label: UiTexts.tr("common.cancel")
                onPressed: root.close(false)
            }
            PButton {
                objectName: "plan-start-date-confirm"
                icon: "check"
                label: UiTexts.tr("common.confirm")
                onPressed: if (root.pickerState.confirmSelection()) root.close(true)
            }
        }
    }

    component NavButton: PButton {
        severity: PSeverity.Secondary
        text: true
        iconSize: 24
    }

    component DayCalendar: Column {
        id: days
        spacing: 0
        Row {
            width: days.width
            spacing: 6
            PButton {
                objectName: "plan-start-date-month-selector"
                width: days.width - previousMonth.width - nextMonth.width - 12
                contentAlignment: Qt.AlignLeft | Qt.AlignVCenter
                severity: PSeverity.Secondary
                text: true
                icon: "arrow_drop_down"
                iconPos: PIconPos.Right
                label: root.pickerState ? root.pickerState.monthTitle : ""
                onPressed: root.pickerState.openMonthSelector()
            }
            NavButton {
                id: previousMonth
                objectName: "plan-start-date-previous-month"
                icon: "chevron_left"
                tooltip: UiTexts.tr("common.previous.month")
                disabled: !root.pickerState || !root.pickerState.canShowPreviousMonth
                onPressed: root.pickerState.shiftMonth(-1)
            }
            NavButton {
                id: nextMonth
                objectName: "plan-start-date-next-month"
                icon: "chevron_right"
                tooltip: UiTexts.tr("common.next.month")
                disabled: !root.pickerState || !root.pickerState.canShowNextMonth
                onPressed: root.pickerState.shiftMonth(1)
            }
        }
        Item { width: 1; height: 10 }
        Row {
            Repeater {
                model: root.pickerState ? root.pickerState.weekdayHeaders : []
                delegate: Text {
                    required property string modelData
                    width: days.width / 7
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData
                    textFormat: Text.PlainText
                    color: AppDesignTheme.textSecondary
                    font.pixelSize: AppFontSizes.s13
                    font.bold: true
                }
            }
        }
        Item { width: 1; height: 4 }
        Grid {
            objectName: "plan-start-date-calendar-grid"
            columns: 7
            Repeater {
                model: root.pickerState ? root.pickerState.dayCells : []
                delegate: Item {
                    id: cell
                    required property var modelData
                    width: days.width / 7
                    height: 42
                    PButton {
                        objectName: cell.modelData.key || ""
                        visible: cell.modelData.day > 0
                        anchors.centerIn: parent
                        width: 38
                        height: 38
                        rounded: true
                        padding: 0
                        severity: cell.modelData.selected ? PSeverity.Primary : PSeverity.Secondary
                        text: !cell.modelData.selected
                        label: String(cell.modelData.day)
                        tooltip: cell.modelData.tooltip || ""
                        disabled: !cell.modelData.enabled
                        onPressed: root.pickerState.selectDate(cell.modelData.date)
                    }
                    Rectangle {
                        visible: cell.modelData.today === true && !cell.modelData.selected
                        anchors.centerIn: parent
                        width: 38
                        height: 38
                        radius: 19
                        color: "transparent"
                        border.width: 1
                        border.color: AppDesignTheme.primary
                    }
                }
            }
        }
    }

    component MonthGrid: Column {
        id: months
        spacing: 12
        Row {
            width: months.width
            spacing: 6
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: months.width - 2 * 48 - 12
                text: root.pickerState ? root.pickerState.yearTitle : ""
                textFormat: Text.PlainText
                color: AppDesignTheme.textSecondary
                font.pixelSize: AppFontSizes.s16
                font.bold: true
            }
            NavButton {
                objectName: "plan-start-date-previous-year"
                icon: "chevron_left"
                tooltip: UiTexts.tr("common.previous.year")
                disabled: !root.pickerState || !root.pickerState.canShowPreviousYear
                onPressed: root.pickerState.shiftYear(-1)
            }
            NavButton {
                objectName: "plan-start-date-next-year"
                icon: "chevron_right"
                tooltip: UiTexts.tr("common.next.year")
                disabled: !root.pickerState || !root.pickerState.canShowNextYear
                onPressed: root.pickerState.shiftYear(1)
            }
        }
        Grid {
            columns: 4
            spacing: 4
            Repeater {
                model: root.pickerState ? root.pickerState.months : []
                delegate: PButton {
                    required property var modelData
                    objectName: modelData.key
                    width: (months.width - 12) / 4
                    height: 52
                    severity: modelData.current ? PSeverity.Primary : PSeverity.Secondary
                    text: !modelData.current
                    label: modelData.label
                    disabled: !modelData.enabled
                    onPressed: root.pickerState.selectMonth(modelData.month)
                }
            }
        }
    }

    component TypedDate: Column {
        spacing: 6
        Rectangle {
            width: parent.width
            height: 44
            radius: 8
            color: "transparent"
            border.width: input.activeFocus ? 1.5 : 1
            border.color: input.activeFocus ? AppDesignTheme.primary : AppDesignTheme.border
            TextInput {
                id: input
                objectName: "plan-start-date-input"
                anchors.fill: parent
                anchors.margins: 10
                verticalAlignment: TextInput.AlignVCenter
                inputMethodHints: Qt.ImhDate
                text: root.pickerState ? root.pickerState.inputText : ""
                color: AppDesignTheme.textPrimary
                font.pixelSize: AppFontSizes.s16
                onTextEdited: root.pickerState.inputText = text
                Text {
                    visible: input.text.length === 0
                    anchors.verticalCenter: parent.verticalCenter
                    text: UiTexts.tr("date.picker.hint")
                    textFormat: Text.PlainText
                    color: AppDesignTheme.textSecondary
                    font.pixelSize: AppFontSizes.s16
                }
            }
        }
        Text {
            objectName: "plan-start-date-input-error"
            visible: root.pickerState && root.pickerState.inputError !== ""
            width: parent.width
            text: root.pickerState ? root.pickerState.inputError : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppDesignTheme.danger
            font.pixelSize: AppFontSizes.s12
        }
    }
}
