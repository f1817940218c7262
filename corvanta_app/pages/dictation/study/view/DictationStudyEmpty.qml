import QtQuick
import Tessera
import Corvanta.Shell

// What every study tab shows when it has nothing to show.
Item {
    id: root
    property string messageKey: ""

    objectName: "dictation-study-empty"
    PEmptyState {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 320)
        icon: "menu_book"
        message: UiTexts.tr(root.messageKey)
    }
}
