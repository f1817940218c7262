import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.Startup

// The full-window splash with the current start-up stage or processing message and its
// progress: the "/loading" route, the full-screen processing page and the loading view of
// feature pages. Each page, once drawn, tells the host the module is ready.
Rectangle {
    id: root
    objectName: "app-startup-loading-page"

    property string message: ""
    property var progress: undefined
    property bool followProcessingOverlay: false
    property bool showBrandName: false
    property var backAction: null
    property var tapAction: null
    property var signInAgainAction: null

    color: AppDesignTheme.canvas

    // Read only when followed, so a task shown elsewhere never changes an unfollowing page.
    readonly property bool processingCounts: root.followProcessingOverlay
        && AppProcessingController.visible
        && (AppProcessingController.showInStartupLoadingPage
            || AppProcessingController.showInFullScreenLoadingPage)
    readonly property string stageMessage: AppStartupProgress.active
        ? AppStartupProgress.message.trim() : ""
    readonly property string processingMessage: root.processingCounts
        ? AppProcessingController.message.trim() : ""
    // The page's own message is an interface-text key or a text already looked up.
    readonly property string ownMessage: root.message ? UiTexts.tr(root.message.trim()) : ""
    readonly property string shownMessage: root.processingMessage !== "" ? root.processingMessage
        : (root.stageMessage !== "" ? root.stageMessage
            : (!root.processingCounts ? root.ownMessage : ""))
    readonly property var shownProgress: root.processingCounts ? AppProcessingController.progress
                                                               : root.progress
    readonly property bool hasProgress: root.shownProgress !== undefined && root.shownProgress !== null

    function tr(key) { return UiTexts.tr(key) }
    readonly property var shownMessages: root.shownMessage !== "" ? [root.shownMessage]
        : (root.showBrandName && AppStartupBrand.name !== "" ? [AppStartupBrand.name] : [])
    readonly property bool diagnosticsVisible: typeof root.signInAgainAction === "function"
        && AppStartupProgress.shouldShowDiagnostics

    MouseArea {
        anchors.fill: parent
        onClicked: if (typeof root.tapAction === "function") root.tapAction()
    }

    PSplashAnimated {
        id: splash
        objectName: "app-startup-loading-splash"
        anchors.centerIn: parent
        messages: root.shownMessages
        progress: root.hasProgress ? root.shownProgress : undefined
        showSubtitle: root.showBrandName && AppStartupBrand.name === ""
        showProgress: root.hasProgress
        logoFirst: AppStartupBrand.logoFirst
        logoSecond: AppStartupBrand.logoSecond
    }

    // The back button and the diagnostic banner are loaded by URL when shown: this page is the
    // first frame's, and their imports (controls, layouts, shadows) would load with it.
    Loader {
        x: 20
        y: 10
        active: typeof root.backAction === "function"
        source: "qrc:/Corvanta/Shell/AppTopIconButton.qml"
        onLoaded: {
            item.objectName = "app-startup-loading-back-button"
            item.tooltip = Qt.binding(() => root.tr("common.back"))
            item.pressed.connect(() => root.backAction())
        }
    }

    Loader {
        active: root.diagnosticsVisible
        anchors.top: parent.top
        anchors.topMargin: 8
        anchors.right: parent.right
        anchors.rightMargin: 12
        source: "qrc:/Corvanta/Startup/AppStartupDiagnosticBanner.qml"
        onLoaded: item.signInAgainAction = Qt.binding(() => root.signInAgainAction)
    }

    // After this page's first frame; the call may fail, which changes nothing.
    property bool announced: false
    function announceReady() {
        if (root.announced)
            return
        root.announced = true
        NativeStartup.notifyReady()
    }
    Connections {
        target: root.Window.window
        enabled: !root.announced
        function onFrameSwapped() { root.announceReady() }
    }
    Component.onCompleted: {
        if (root.Window.window)
            root.Window.window.update()
    }
}
