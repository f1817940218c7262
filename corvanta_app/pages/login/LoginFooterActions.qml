import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.Login

// The footer row under the e-mail form or a QR panel: the auto-login toggle at one end, and the
// help button, or the clear-record button with the saved-record retry, at the other.
Item {
    id: root
    objectName: "login-footer-actions"

    required property LoginPageState pageState
    readonly property var view: root.pageState.view
    readonly property var controller: root.pageState.controller

    function tr(key) { return UiTexts.tr(key) }

    // Spread to both ends on one line, or one group a line when they do not fit.
    readonly property bool oneLine: leading.implicitWidth + trailing.implicitWidth + 12 <= root.width
    implicitWidth: leading.implicitWidth + trailing.implicitWidth + 12
    implicitHeight: oneLine ? Math.max(leading.implicitHeight, trailing.implicitHeight)
                            : leading.implicitHeight + (leading.visible ? 4 : 0) + trailing.implicitHeight

    Row {
        id: leading
        visible: root.view.showAutoLoginToggle
        x: 0
        y: root.oneLine ? (root.height - height) / 2 : 0
        PButton {
            objectName: "login-auto-login-toggle"
            size: PSize.Small
            severity: PSeverity.Secondary
            text: true
            padding: ({ horizontal: 4, vertical: 2 })
            disabled: !root.view.autoLoginEnabled
            semanticLabel: "login.auto.login"
            child: Component {
                Row {
                    spacing: 4
                    LoginCheckMark {
                        objectName: "login-auto-login-checkbox"
                        anchors.verticalCenter: parent.verticalCenter
                        checked: root.controller.autoLogin
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: root.tr("login.auto.login")
                        color: LoginPalette.muted
                        font.pixelSize: TesseraThemeProvider.textScaler.px(13)
                        font.weight: Font.DemiBold
                    }
                }
            }
            onPressed: root.pageState.toggleAutoLogin()
        }
    }

    Row {
        id: trailing
        x: root.oneLine ? root.width - width : (leading.visible ? root.width - width : 0)
        y: root.oneLine ? (root.height - height) / 2
                        : (leading.visible ? leading.implicitHeight + 4 : 0)
        spacing: 12
        PButton {
            objectName: "login-help-button"
            visible: root.view.showHelpButton
            anchors.verticalCenter: parent.verticalCenter
            label: "login.no.code"
            severity: PSeverity.Primary
            size: PSize.Normal
            text: true
            disabled: !root.view.helpEnabled
            onPressed: root.pageState.showHelpDialog()
        }
        PButton {
            objectName: "login-token-retry-button"
            visible: root.view.showTokenRetryButton
            anchors.verticalCenter: parent.verticalCenter
            label: "login.record.retry"
            severity: PSeverity.Primary
            size: PSize.Small
            text: true
            loading: root.controller.tokenLoginBusy
            disabled: !root.view.tokenRetryEnabled
            onPressed: root.pageState.tokenLogin()
        }
        PButton {
            objectName: "login-clear-record-button"
            visible: root.view.showClearRecordButton
            anchors.verticalCenter: parent.verticalCenter
            label: "login.clear.record"
            severity: PSeverity.Secondary
            size: PSize.Small
            text: true
            disabled: !root.view.clearRecordEnabled
            onPressed: root.pageState.confirmClearLoginRecord()
        }
    }
}
