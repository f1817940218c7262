import QtQuick
import Corvanta.Shell

// Stands until the shell's root view replaces it: the message host and the processing overlay
// around a placeholder page.
AppRootOverlays {
    id: root
    objectName: "corvanta-root-view"
    anchors.fill: parent

    page: Rectangle {
        color: AppDesignTheme.canvas

        UiText {
            anchors.centerIn: parent
            sourceText: "app.title"
            translate: true
            color: AppDesignTheme.textPrimary
            font.pixelSize: 32
        }
    }
}
