import QtQuick
import Tessera
import Corvanta.Shell

// The failed-load state. Each new error, cleaned, is shown once as an error message; the
// state itself shows `message` or the generic "try later" text, with retry and back when
// their handlers are connected.
ShellEmptyStateBase {
    id: root

    property string error: ""
    property string message: ""
    property string icon: "error_outline"
    property Component action: null

    AppErrorEmptyStateReporter {
        error: root.error
    }

    Loader {
        anchors.fill: parent
        sourceComponent: root.hasRetry ? (root.hasBack ? retryAndBack : retryOnly)
                                       : (root.hasBack ? backOnly : plain)
    }

    readonly property string shownMessage: UiTexts.trText(
        root.message !== "" ? root.message : "common.no.data.temporarilyTryLater")

    component ErrorState: PEmptyState {
        objectName: "app-error-empty-state"
        icon: root.icon
        message: root.shownMessage
        action: root.action
    }

    // A kit handler adds its button, so each combination is its own variant.
    Component { id: plain; ErrorState {} }
    Component { id: retryOnly; ErrorState { onRetry: root.retry() } }
    Component { id: backOnly; ErrorState { onBack: root.back() } }
    Component { id: retryAndBack; ErrorState { onRetry: root.retry(); onBack: root.back() } }
}
