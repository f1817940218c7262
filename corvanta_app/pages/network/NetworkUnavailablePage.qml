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

    function tr(key) { return UiI18n.catalogRevision >= 0 ? UiI18n.tr(key) : key }

    AppSessionActions {
        id: session
        item: root
        onReturnedToLogin: if (typeof root.goToLogin === "function") root.goToLogin("/login")
    }

    Flickable {
        anchors.fill: parent
        contentHeight: Math.max(height, card.height + 2 * padding)
        readonly property real padding: root.width < 600 ? 16 : 24
        clip: true

        Rectangle {
            id: card
            objectName: "network-unavailable-card"
            width: Math.min(560, root.width - 2 * parent.parent.padding)
            height: column.implicitHeight + 34 + 30
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(parent.parent.padding, (root.height - height) / 2)
            radius: 16
            color: AppDesignTheme.surface
            border.color: AppDesignTheme.shadow
            border.width: 0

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
                    font.bold: true
                    font.pixelSize: AppFontSizes.s22
                    color: AppDesignTheme.textPrimary
                    text: root.tr("common.unusual.network.connection")
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font.pixelSize: AppFontSizes.s15
                    lineHeight: 1.55
                    color: AppDesignTheme.textSecondary
                    text: root.tr(session.verificationFailureMessage)
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    lineHeight: 1.5
                    color: AppDesignTheme.textSecondary
                    text: root.tr("login.verification.service.respondedApplicationStopped")
                }
                Flow {
                    width: parent.width
                    spacing: 12
                    layoutDirection: Qt.LeftToRight
                    PButton {
                        objectName: "network-unavailable-retry"
                        icon: "refresh"
                        label: root.tr("common.reverified")
                        disabled: session.restoring
                        onPressed: session.retrySessionVerification()
                    }
                    PButton {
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
