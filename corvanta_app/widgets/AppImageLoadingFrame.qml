import QtQuick
import Corvanta.Shell

// An image with the loading ring (24, stroke 2) over it until its first frame is there; the
// frame takes the image's own size.
Item {
    id: root

    required property Image image

    implicitWidth: root.image ? root.image.implicitWidth : 0
    implicitHeight: root.image ? root.image.implicitHeight : 0
    data: root.image ? [root.image] : []

    AppImageLoadingIndicator {
        anchors.centerIn: parent
        visible: root.image !== null && root.image.status === Image.Loading
        size: 24
        strokeWidth: 2
    }
}
