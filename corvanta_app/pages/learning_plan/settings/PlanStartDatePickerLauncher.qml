import QtQuick
import Corvanta.LearningPlan

// Hands the picker's state to the dialog body that the app's dialog builds.
QtObject {
    id: launcher

    property PlanStartDatePickerState pickerState: null

    readonly property Component builder: Component {
        PlanStartDatePickerDialog {
            pickerState: launcher.pickerState
        }
    }
}
