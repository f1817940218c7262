import QtQuick
import Corvanta.PersonalVocabulary

// Hands the panel's state to the panel that the dialog or the bottom sheet builds.
QtObject {
    id: launcher

    property PersonalVocabularyFavoritePanelState panelState: null
    property color barrierColor: "transparent"

    readonly property Component builder: Component {
        PersonalVocabularyFavoritePanel {
            panelState: launcher.panelState
            barrierColor: launcher.barrierColor
        }
    }
}
