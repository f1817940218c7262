import QtQuick
import Tessera
import Corvanta.Shell

// The indeterminate loading ring of images, centred in a `size` × `size` box.
Item {
    id: root
    objectName: "app-image-loading-indicator"

    property real size: 24
    property real strokeWidth: 2
    property var color: undefined

    implicitWidth: root.size
    implicitHeight: root.size

    PProgressSpinner {
        anchors.centerIn: parent
        size: root.size
        strokeWidth: root.strokeWidth
        color: root.color !== undefined ? root.color : AppDesignTheme.primary
    }
}
