import QtQuick
import Corvanta.Shell
import Corvanta.Router
import Corvanta.Startup

// The application's one root view: the message host and the processing overlay around the
// routed pages. The routed view is built anew whenever a setting that affects every screen
// changes (locale, theme mode, theme family, primary colour, catalogue revision); the router
// itself stays, so the location survives. The text scale is applied without a rebuild.
AppRootOverlays {
    id: root
    objectName: "corvanta-root-view"
    anchors.fill: parent

    // Set once by the module entry before the view completes.
    property QtObject routerController: null
    readonly property var router: root.routerController ? root.routerController.router : null

    readonly property var appSettings: [
        LocaleController.localeTag,
        ThemeController.themeMode,
        ThemeController.themeFamily.name,
        ThemeController.primaryColor.toString(),
        UiI18n.catalogRevision
    ]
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
    diagnosticBanner: Component {
        AppStartupDiagnosticBanner {
            signInAgainAction: function() { root.session.returnToLogin() }
        }
    }
    diagnosticsVisible: root.session.available && AppStartupProgress.shouldShowDiagnostics
    readonly property AppSessionActions session: AppSessionActions { item: root }

    property int buildRevision: 0
    onAppSettingsChanged: root.buildRevision += 1

    page: Item {
        Repeater {
            model: [root.buildRevision]
            delegate: AppRouterView {
                objectName: "app-routed-view"
                width: parent ? parent.width : 0
                height: parent ? parent.height : 0
                router: root.router
            }
        }
    }
}
