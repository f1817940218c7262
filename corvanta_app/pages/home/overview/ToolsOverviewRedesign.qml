import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.Router
import Corvanta.AppUpdate
import Corvanta.Home
import Corvanta.LearningPlan
import Corvanta.LearningStatistics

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
        anchor: root
    }

    ToolsOverviewReloadState {
        id: reloadState
        onSummaryLoadRequested: summaryState.reload()
        accountIdentity: summaryState.accountIdentity
        learningPlanController: summaryState.learningPlanController
        shown: root.visible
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

    Component {
        id: learningDataCardComponent
        ToolsOverviewRedesignFeatureLearningDataCard {
            learningData: root.learningData
            completedSections: summaryState.completedSections
            targetSections: summaryState.targetSections
            progress: summaryState.progress
            compact: responsive.isMobileNav
            onOpen: AppShellNavigation.go("/study")
            onPractise: AppShellNavigation.go("/study")
            onPractisedWords: AppShellNavigation.go("/study")
            onVocabulary: AppShellNavigation.go("/vocabulary")
            onTool: destination => root.openTool(destination)
        }
    }

    Component {
        id: practiceZoneComponent
        ToolsOverviewRedesignFeatureLifeFitMealsSection {
            // No counts while a signed-in learner's summary loads: the cards show "???".
            wordCount: root.loading ? undefined : root.learningData.studyWordTotal
            articleCount: root.loading ? undefined : root.learningData.articleCount
            bookCount: root.loading ? undefined : root.learningData.bookCount
            onWordDictation: AppShellNavigation.go("/study")
            onArticleListening: root.openTool(ToolDestination.ArticleListening)
            onPlayback: root.startFloatingPlayback()
        }
    }

    // The statistics over every book, from the summary's statistics; signed in, it may also load
    // the calendar days and the review calendar.
    property Component statisticsPanel: Component {
        LearningStatisticsPanel {
            statistics: summaryState.statisticsState
            showReviewCalendar: root.signedIn
            loadData: root.signedIn
            edgeToEdgeCalendar: true
            practiceDaysCalendar: true
            refreshRevision: reloadState.dataRevision
            onStartReview: function(record, index, dayKey) {
                root.startReviewPlanDictation({ record: record, index: index }, "")
            }
            onMetricChanged: function() { reloadState.handleLocalDataChanged() }
        }
    }

    function startFloatingPlayback() {
        playback.start(root)
    }
    // The statistics panel's way into a review section; its text is not used.
    function startReviewPlanDictation(row, text) {
        playback.startReviewPlanDictation(root, row, text || "")
    }

    ToolsOverviewFloatingPlayback {
        id: playback
        session: root.session
        onLoginRequired: AppShellNavigation.go("/login")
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
            learningDataCard: learningDataCardComponent
            practiceZone: practiceZoneComponent
            statisticsPanel: root.statisticsPanel
            onAccountAction: action => accountActions.handle(action, root)
            onGuestProfile: accountActions.openAccountCentreForGuest()
        }
    }

    Component {
        id: mobileLayout
        ToolsOverviewRedesignFeatureMobileOverview {
            windowWidth: responsive.width
            modulesCard: modulesCardComponent
            learningDataCard: learningDataCardComponent
            practiceZone: practiceZoneComponent
            statisticsPanel: root.statisticsPanel
        }
    }
}
