import QtQuick
import Corvanta.Shell
import Corvanta.Startup
import Corvanta.DictationPage

// Loading, load error, listen-only or practice, following the state on every rebuild; the
// shortcut table on top of the last two.
FocusScope {
    id: root
    objectName: "dictation-page-shell"

    property DictationPageScope scope

    Keys.onPressed: event => {
        if (root.scope && root.scope.handleKey(event.key, event.modifiers, event.isAutoRepeat))
            event.accepted = true
    }

    // The one-shot settings requests: taken at the rebuild, acted on after the frame.
    function takeSettingsRequests() {
        if (!root.scope || root.scope.loading || root.scope.loadError !== "")
            return
        if (root.scope.takeSectionModeSettingsRequest()) {
            Qt.callLater(function() {
                if (root.scope && !root.scope.loading) root.scope.openSettingsTab(1, true)
            })
        } else if (!root.scope.listenOnly && root.scope.takeVocabularyRangeSettingsRequest()) {
            Qt.callLater(function() { if (root.scope) root.scope.openSettingsTab(1, false) })
        }
    }
    Connections {
        target: root.scope
        function onPageChanged() { root.takeSettingsRequests() }
    }

    Loader {
        anchors.fill: parent
        focus: true
        sourceComponent: !root.scope || root.scope.loading ? loadingPage
                         : root.scope.loadError !== "" ? errorPage
                         : root.scope.listenOnly ? listeningPage : practicePage
    }

    Component {
        id: loadingPage
        AppStartupLoadingPage {
            objectName: "dictation-loading-page"
            message: root.scope ? root.scope.loadingLabel : ""
            progress: root.scope ? root.scope.loadingProgress : undefined
            backAction: function() { if (root.scope) root.scope.exit() }
        }
    }
    Component {
        id: errorPage
        AppErrorEmptyState {
            objectName: "dictation-load-error"
            error: root.scope ? root.scope.loadError : ""
            onRetry: root.scope.reloadChapter()
            onBack: root.scope.exit()
        }
    }
    Component {
        id: listeningPage
        DictationListeningView { scope: root.scope }
    }
    Component {
        id: practicePage
        Rectangle {
            objectName: "dictation-page-scaffold"
            color: AppDesignTheme.isDark ? AppDesignTheme.canvas : "white"
            DictationPageChrome {
                anchors.fill: parent
                scope: root.scope
            }
        }
    }
}
