import QtQuick
import Corvanta.Shell

// A dialog whose whole body the caller builds; the body gets the dialog in `dialog`.
AppDialogFrame {
    id: root

    property Component bodyComponent: null

    contentItem: AppOverlayPointerInterceptor {
        Loader {
            objectName: "app-custom-dialog-body"
            sourceComponent: root.bodyComponent
            onLoaded: if (item.hasOwnProperty("dialog")) item.dialog = root
        }
    }
}
