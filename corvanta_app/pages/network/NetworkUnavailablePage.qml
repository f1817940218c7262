import QtQuick
import QtQuick.Controls
import Tessera
import Corvanta.Shell
import Corvanta.Startup

// "/404": a stored session could not be verified. The learner may retry or go back to login.
Rectangle {
    id: root
    objectName: "network-unavailable-page"
    color: AppDesignTheme.canvas

    // Where "back to login" goes once the session is abandoned; the router sets it.
    property var goToLogin: null

    function tr(key) { return UiTexts.tr(key) }

    AppSessionActions {
        id: session
        item: root
        onReturnedToLogin: if (typeof root.goToLogin === "function") root.goToLogin("/login")
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        readonly property real padX: AppLayoutConstants.pageHorizontal(root.width)
        readonly property real padY: AppLayoutConstants.pageVertical(root.width)
        contentWidth: width
        contentHeight: Math.max(height, card.height + 2 * padY)
        clip: true

        PDropShadow {
            anchors.fill: card
            source: card
            horizontalOffset: 0
            verticalOffset: 12
            radius: 28
            samples: 57
            color: AppDesignTheme.shadow
            transparentBorder: true
        }

        Rectangle {
            id: card
            objectName: "network-unavailable-card"
            width: Math.min(560, Math.max(0, scroller.width - 2 * scroller.padX))
            height: column.implicitHeight + 34 + 30
            x: (scroller.width - width) / 2
            y: Math.max(scroller.padY, (scroller.height - height) / 2)
            radius: 16
            color: AppDesignTheme.surface

            Column {
                id: column
                x: 28
                y: 34
                width: card.width - 56
                spacing: 14

                PIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    glyph: "wifi_off"
                    size: 64
                    color: AppDesignTheme.primary
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    font.bold: true
                    font.pixelSize: AppFontSizes.s22
                    color: AppDesignTheme.textPrimary
                    text: root.tr("common.unusual.network.connection")
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    font.pixelSize: AppFontSizes.s15
                    lineHeight: 1.55
                    color: AppDesignTheme.textSecondary
                    text: root.tr(session.verificationFailureMessage)
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    lineHeight: 1.5
                    color: AppDesignTheme.textSecondary
                    text: root.tr("login.verification.service.respondedApplicationStopped")
                }
                // Side by side and centred when both fit, else one above the other.
                Grid {
                    id: actions
                    readonly property bool sideBySide:
                        retry.implicitWidth + 12 + back.implicitWidth <= column.width
                    anchors.horizontalCenter: parent.horizontalCenter
                    columns: sideBySide ? 2 : 1
                    spacing: 12
                    horizontalItemAlignment: Grid.AlignHCenter
                    PButton {
                        id: retry
                        objectName: "network-unavailable-retry"
                        icon: "refresh"
                        label: root.tr("common.reverified")
                        disabled: session.restoring
                        onPressed: session.retrySessionVerification()
                    }
                    PButton {
                        id: back
                        objectName: "network-unavailable-return-login"
                        outlined: true
                        label: root.tr("common.return.login")
                        onPressed: session.returnToLogin()
                    }
                }
            }
        }
    }
}
