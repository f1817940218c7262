import QtQuick
import Corvanta.Shell

// The root view's wrappers around the routed page, from outside in: the message host, then
// the processing overlay. Messages are therefore drawn above the processing overlay.
AppInfoMessageHost {
    id: root

    property Item page: null
    readonly property alias processingOverlay: overlay

    content: GlobalProcessingOverlay {
        id: overlay
        content: root.page
    }
}
