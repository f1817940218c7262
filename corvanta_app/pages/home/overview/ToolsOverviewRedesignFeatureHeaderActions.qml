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

    // The button anchors its own popup, opened by a press only: the download choices in their
    // in-popup form, narrower over the mobile banner.
    AppAnchoredPopupMenu {
        id: downloadMenu
        objectName: "home-client-download-popup"
        width: downloadButton.implicitWidth
        height: 36
        label: "common.download.app"
        openOnTap: false
        openOnHover: false
        popupWidth: root.compact ? 360 : 500
        maxHeight: 640
        screenMargin: 12
        controller: AppAnchoredPopupMenuController { id: downloadController }
        // Opaque over the banner, so that the button reads on any picture.
        Rectangle {
            anchors.fill: parent
            visible: root.compact
            z: -1
            radius: height / 2
            color: AppDesignTheme.isDark ? "#1F2937" : "#FFFFFF"
        }
        child: PButton {
            id: downloadButton
            objectName: "home-client-download-button"
            height: 36
            label: UiTexts.tr("common.download.app")
            icon: "computer"
            iconOnly: root.compact
            tooltip: root.compact ? UiTexts.tr("common.download.app") : ""
            severity: PSeverity.Secondary
            onPressed: downloadController.open()
        }
        items: [
            AppPopupMenuContent {
                objectName: "home-client-download-popup-content"
                content: downloadContent
            }
        ]
    }

    Component {
        id: downloadContent
        ClientDownloadDialogContent {
            compact: root.compact ? true : undefined
        }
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
