import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.Router
import Corvanta.AppUpdate
import Corvanta.Home

// The overview: keeps its summary fresh by the reload rules and feeds the layout the window
// calls for. A tool goes through its destination's route, replacing the location.
Rectangle {
    id: root
    objectName: "tools-overview"

    property var router: null
    readonly property var session: root.router ? root.router.authSession : null
    readonly property bool signedIn: root.session !== null && root.session.isAuthenticated
    readonly property string email: root.signedIn ? root.session.currentEmail : ""
    readonly property var learningData: summaryState.learningData
    readonly property bool loading: summaryState.loading
    readonly property alias reloadState: reloadState
    readonly property alias summaryState: summaryState

    color: AppDesignTheme.isDark ? AppDesignTheme.canvas : "#F3F6FA"

    ToolsOverviewSummaryState {
        id: summaryState
        session: root.session
    }

    ToolsOverviewReloadState {
        id: reloadState
        onSummaryLoadRequested: summaryState.reload()
        accountIdentity: root.email
        homeVisible: root.visible && (!root.router || root.router.location === "/")
        Component.onCompleted: {
            watchPracticeData()
            start()
        }
    }

    AppResponsiveContext {
        id: responsive
        width: root.Window.width > 0 ? root.Window.width : root.width
    }

    MainPageAccountActions {
        id: accountActions
        router: root.router
        onClientDownloadRequested: ClientDownloadDialogs.show(root)
    }

    function openTool(destination) {
        if (destination === ToolsOverviewFeatureModules.OpenStudy)
            AppShellNavigation.go("/study")
        else if (destination === ToolsOverviewFeatureModules.OpenVocabulary)
            AppShellNavigation.go("/vocabulary")
        else
            AppShellNavigation.go(ToolDestination.route(destination))
    }

    Component {
        id: modulesCardComponent
        ToolsOverviewRedesignFeatureModulesCard {
            learningData: root.learningData
            loading: root.loading
            onOpen: destination => root.openTool(destination)
        }
    }

    Loader {
        anchors.fill: parent
        sourceComponent: responsive.isMobileNav ? mobileLayout : desktopLayout
    }

    Component {
        id: desktopLayout
        ToolsOverviewRedesignFeatureDesktopOverview {
            email: root.email
            signedIn: root.signedIn
            windowWidth: responsive.width
            modulesCard: modulesCardComponent
            onAccountAction: action => accountActions.handle(action, root)
            onGuestProfile: accountActions.openAccountCentreForGuest()
        }
    }

    Component {
        id: mobileLayout
        ToolsOverviewRedesignFeatureMobileOverview {
            windowWidth: responsive.width
            modulesCard: modulesCardComponent
        }
    }
}
