import QtQuick
import Corvanta.Shell
import Corvanta.Router
import Corvanta.Startup

// The application's one root view: the message host and the processing overlay around the
// routed pages. The routed view is built once. A change of locale, theme mode, theme family,
// primary colour or catalogue revision reaches every screen through bindings on the texts and
// the theme, so the pages, what they hold (typed text, a running dictation) and the location
// stay; the text scale is applied the same way.
AppRootOverlays {
    id: root
    objectName: "corvanta-root-view"
    anchors.fill: parent

    // Set once by the module entry before the view completes.
    property QtObject routerController: null
    readonly property var router: root.routerController ? root.routerController.router : null

    // The full-screen processing page is the start-up loading page on the surface colour, showing
    // the processing task's own message and progress; the diagnostic banner offers the way back
    // to login once start-up has run for 30 s.
    fullScreenPage: Component {
        AppStartupLoadingPage {
            color: AppDesignTheme.surface
            message: AppProcessingController.message
            progress: AppProcessingController.progress
        }
    }
    // By URL, so that the banner's imports stay off the first frame.
    diagnosticBanner: Component {
        Loader {
            Component.onCompleted: setSource("qrc:/Corvanta/Startup/AppStartupDiagnosticBanner.qml",
                { signInAgainAction: function() { root.session.returnToLogin() } })
        }
    }
    diagnosticsVisible: root.session.available && AppStartupProgress.shouldShowDiagnostics
    readonly property AppSessionActions session: AppSessionActions { item: root }

    page: AppRouterView {
        objectName: "app-routed-view"
        router: root.router
    }
}
