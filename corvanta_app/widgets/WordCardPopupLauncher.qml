import QtQuick
import Corvanta.Shell

// Hands the card's state to the popup that the dialog builds.
QtObject {
    id: launcher

    property WordCardPopupState popupState: null
    property color barrierColor: "transparent"

    readonly property Component builder: Component {
        WordCardPopup {
            popupState: launcher.popupState
            barrierColor: launcher.barrierColor
        }
    }
}
