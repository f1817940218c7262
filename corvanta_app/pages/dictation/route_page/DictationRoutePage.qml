import QtQuick
import Corvanta.Shell
import Corvanta.Startup
import Corvanta.DictationPage

// "/dictation": the loading page until a learner is signed in, the dictation page for the
// attached request, the restoring page while the stored one is read, or the missing-request view.
Item {
    id: root
    objectName: "dictation-route-page"

    property var routeState: null
    property var router: null
    // The page brings its own narrow edge swipe.
    readonly property bool hasOwnBackSwipe: true
    readonly property alias routeController: routeController

    DictationRoutePageState {
        id: routeController
        router: root.router
        authSession: root.router ? root.router.authSession : null
    }

    function applyRouteState() {
        if (root.routeState && root.routeState.location !== undefined)
            routeController.routeState = root.routeState
    }
    onRouteStateChanged: applyRouteState()
    Component.onCompleted: applyRouteState()

    // Made over several frames (the dictation page is large), the preparing page shown meanwhile.
    Loader {
        id: viewLoader
        anchors.fill: parent
        asynchronous: true
        sourceComponent: {
            switch (routeController.view) {
            case DictationRoutePageState.Page:
                return dictationPage
            case DictationRoutePageState.Missing:
                return missingPage
            case DictationRoutePageState.Restoring:
                return restoringPage
            default:
                return preparingPage
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: viewLoader.status === Loader.Loading
        sourceComponent: preparingPage
    }

    Component {
        id: preparingPage
        AppStartupLoadingPage {
            objectName: "dictation-route-preparing"
            message: UiTexts.tr("common.preparing.files")
            backAction: function() { routeController.leave() }
        }
    }
    Component {
        id: restoringPage
        AppStartupLoadingPage {
            objectName: "dictation-route-restoring"
            message: UiTexts.tr("common.restoring.dictation.content")
            backAction: function() { routeController.leave() }
        }
    }
    Component {
        id: missingPage
        MissingDictationRouteRequestPage {
            onBack: routeController.backToPreviousPage()
        }
    }
    Component {
        id: dictationPage
        DictationPage {
            routePage: routeController
            routeName: root.routeState ? root.routeState.location : ""
        }
    }
}
