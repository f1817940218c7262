import QtQuick
import Corvanta.Shell

// The canvas-coloured page ground behind its content.
Rectangle {
    objectName: "soft-3d-background-root"
    default property alias content: holder.data
    color: AppDesignTheme.canvas
    Item {
        id: holder
        anchors.fill: parent
    }
}
