import QtQuick
import Corvanta.Shell

// The root view's wrappers around the routed page, from outside in: the message host, then
// the processing overlay. Messages are therefore drawn above the processing overlay.
AppInfoMessageHost {
    id: root

    property Item page: null
    readonly property alias processingOverlay: overlay
    // The application's full-screen loading page and start-up diagnostic banner, which live
    // above this layer.
    property alias fullScreenPage: overlay.fullScreenPage
    property alias diagnosticBanner: overlay.diagnosticBanner
    property alias diagnosticsVisible: overlay.diagnosticsVisible

    content: GlobalProcessingOverlay {
        id: overlay
        content: root.page
    }
}
