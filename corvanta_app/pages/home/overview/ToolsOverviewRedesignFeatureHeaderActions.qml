import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.AppUpdate
import Corvanta.Home

// The header's controls: the client download button and, when not compact, the account pill.
Row {
    id: root

    property bool compact: false
    property bool signedIn: false
    property string email: ""
    signal accountAction(int action)
    signal guestProfile()

    spacing: 12

    PButton {
        objectName: "home-client-download-button"
        height: 36
        label: UiTexts.tr("common.download.app")
        icon: "computer"
        iconOnly: root.compact
        tooltip: root.compact ? UiTexts.tr("common.download.app") : ""
        severity: PSeverity.Secondary
        onPressed: ClientDownloadDialogs.show(root)
    }

    ToolsOverviewRedesignFeatureProfileControl {
        visible: !root.compact
        anchors.verticalCenter: parent.verticalCenter
        signedIn: root.signedIn
        email: root.email
        onAccountAction: action => root.accountAction(action)
        onGuestTapped: root.guestProfile()
    }
}
