import QtQuick
import Tessera
import Corvanta.Shell

// The kit's dialog body in a popup, for showAppTesseraDialog. Content and footer are built
// with the dialog handed to their `dialog` property.
AppDialogFrame {
    id: root

    property var header: undefined
    property Component contentComponent: null
    property Component footerComponent: null
    property bool closable: true

    barrierDismissible: root.closable

    contentItem: AppOverlayPointerInterceptor {
        PDialog {
            id: kitDialog
            objectName: "app-tessera-dialog"
            header: root.header
            closable: root.closable
            availableWidth: root.parent ? root.parent.width : 500
            content: contentLoader
            footer: root.footerComponent !== null ? footerLoader : null
            onClose: root.done(undefined)
        }
    }

    Loader {
        id: contentLoader
        sourceComponent: root.contentComponent
        height: item ? item.implicitHeight : 0
        onLoaded: if (item.hasOwnProperty("dialog")) item.dialog = root
    }
    Loader {
        id: footerLoader
        active: root.footerComponent !== null
        sourceComponent: root.footerComponent
        height: item ? item.implicitHeight : 0
        onLoaded: if (item.hasOwnProperty("dialog")) item.dialog = root
    }
}
