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

    // The section's page, listen-only or practice, once it has loaded without an error.
    readonly property bool pageReady: !!root.scope && !root.scope.loading
                                      && root.scope.loadError === ""
    // True from the first time that page is made until the section loads again or fails: a
    // loaded section's page is made over several frames behind the loading page, a switch
    // between listening and practice on a shown page at once.
    property bool pageShown: false
    onPageReadyChanged: if (!root.pageReady) root.pageShown = false

    // The one-shot settings requests: taken at the rebuild, acted on after the frame once the
    // page they open over is made.
    property string settingsRequest: ""
    function takeSettingsRequests() {
        if (!root.scope || root.scope.loading || root.scope.loadError !== "")
            return
        if (root.scope.takeSectionModeSettingsRequest())
            root.settingsRequest = "sectionMode"
        else if (!root.scope.listenOnly && root.scope.takeVocabularyRangeSettingsRequest())
            root.settingsRequest = "vocabularyRange"
        root.actOnSettingsRequest()
    }
    function actOnSettingsRequest() {
        if (root.settingsRequest === "" || !root.pageShown)
            return
        const request = root.settingsRequest
        root.settingsRequest = ""
        if (request === "sectionMode") {
            Qt.callLater(function() {
                if (root.scope && !root.scope.loading) root.scope.openSettingsTab(1, true)
            })
        } else {
            Qt.callLater(function() { if (root.scope) root.scope.openSettingsTab(1, false) })
        }
    }
    Connections {
        target: root.scope
        function onPageChanged() { root.takeSettingsRequests() }
    }

    Loader {
        id: pageLoader
        objectName: "dictation-page-loader"
        anchors.fill: parent
        focus: root.pageShown
        // Made over frames, its items sit in the loader before they are whole: they show once
        // the page is ready, when the loading page goes.
        visible: root.pageShown
        active: root.pageReady
        asynchronous: !root.pageShown
        sourceComponent: root.scope && root.scope.listenOnly ? listeningPage : practicePage
        onStatusChanged: {
            if (pageLoader.status === Loader.Ready && root.pageReady) {
                root.pageShown = true
                root.actOnSettingsRequest()
            }
        }
    }
    // The loading page stays until the loaded section's page is made.
    Loader {
        anchors.fill: parent
        focus: !root.pageShown
        active: !root.pageShown
        sourceComponent: root.scope && !root.scope.loading && root.scope.loadError !== ""
                         ? errorPage : loadingPage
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
