import QtQuick
import Tessera
import Corvanta.Shell

// An icon and a message filling the page, with the top-bar back button when `onBack` is handled.
ShellEmptyStateBase {
    id: root

    property string message: ""
    property string icon: ""
    property string emptyStateKey: ""
    property string backButtonKey: ""

    PEmptyState {
        objectName: root.emptyStateKey
        anchors.fill: parent
        icon: root.icon
        message: UiTexts.trText(root.message)
    }

    AppTopIconButton {
        objectName: root.backButtonKey
        visible: root.hasBack
        x: 20
        y: 10
        tooltip: "common.back"
        semanticLabel: "common.back"
        onPressed: root.back()
    }
}
