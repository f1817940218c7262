import QtQuick
import Corvanta.Shell

// Hands the selector's state to the panel that the dialog or the bottom sheet builds.
QtObject {
    id: launcher

    property WordBookDataSelectorState selectorState: null
    property color barrierColor: "transparent"

    readonly property Component builder: Component {
        WordBookDataSelectorPanel {
            selectorState: launcher.selectorState
            barrierColor: launcher.barrierColor
        }
    }
}
