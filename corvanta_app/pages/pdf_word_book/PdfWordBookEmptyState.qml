import QtQuick
import Tessera
import Corvanta.Shell

// An empty area of the word book screen with its message.
Item {
    id: root
    property string message: ""

    PEmptyState {
        anchors.centerIn: parent
        width: Math.min(460, parent.width - 40)
        icon: "inbox"
        message: UiTexts.tr(root.message)
    }
}
