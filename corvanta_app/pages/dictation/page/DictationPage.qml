import QtQuick
import QtQuick.Controls.Basic
import Corvanta.Router
import Corvanta.DictationPage
import Corvanta.DictationSettings
import Corvanta.WordErrorReport

// One dictation: its state creates the session; the page never pops by itself, a system back
// or the narrow edge swipe starts the session's exit instead.
FocusScope {
    id: root
    objectName: "dictation-page"

    property DictationRoutePageState routePage
    property string routeName
    readonly property DictationPageScope scope: pageState.scope
    readonly property alias pageState: pageState

    DictationPageState {
        id: pageState
        routePage: root.routePage
        routeName: root.routeName
    }
    Binding {
        target: pageState.scope
        property: "windowWidth"
        value: root.Window.width > 0 ? root.Window.width : root.width
    }

    Component.onCompleted: pageState.start()
    Component.onDestruction: pageState.dispose()

    Shortcut {
        sequences: [StandardKey.Back]
        onActivated: pageState.requestExit()
    }

    AppEdgeBackSwipe {
        anchors.fill: parent
        edgeWidth: 24
        active: root.scope.edgeSwipeActive
        onBack: pageState.requestExit()

        DictationPageShell {
            anchors.fill: parent
            focus: true
            scope: root.scope
        }
    }

    Connections {
        target: pageState.completionDialog
        function onOpenRequested(model) {
            const dialog = completionDialog.createObject(root, { model: model })
            dialog.open()
        }
    }
    Component {
        id: completionDialog
        DictationCompletionDialog {}
    }

    WordErrorReportHost {
        anchors.fill: parent
        report: root.scope.wordErrorReport
    }

    DictationSettingsPanel {
        objectName: "dictation-settings-panel"
        layout: root.scope.settingsPanel
        session: root.scope.session
        music: root.scope.backgroundMusic
    }
}
