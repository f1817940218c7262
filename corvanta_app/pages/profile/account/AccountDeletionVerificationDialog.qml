import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.Profile

// The e-mailed code dialog of an account deletion: neither a tap outside nor Escape closes it.
Rectangle {
    id: root
    objectName: "settings-delete-account-dialog"

    property var dialog: null
    readonly property var dialogState: typeof deletionDialog !== "undefined" ? deletionDialog : null

    implicitWidth: Math.min(480, (root.Window.width > 0 ? root.Window.width : 480) - 32)
    implicitHeight: column.implicitHeight + 48
    radius: 16
    color: AppDesignTheme.surface

    Connections {
        target: root.dialogState
        function onDeleted() { if (root.dialog) root.dialog.done(true) }
    }

    ColumnLayout {
        id: column
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 12
        RowLayout {
            spacing: 8
            PIcon { glyph: "warning_amber"; size: 22; color: AppDesignTheme.danger }
            Text {
                textFormat: Text.PlainText
                text: UiTexts.tr("common.cancelled.account")
                color: AppDesignTheme.textPrimary
                font.pixelSize: AppFontSizes.s18
                font.bold: true
            }
        }
        Text {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: UiTexts.tr("current.mailbox.account.value", [root.dialogState ? root.dialogState.email : ""])
            color: AppDesignTheme.textPrimary
            font.pixelSize: AppFontSizes.s14
            wrapMode: Text.Wrap
        }
        Text {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: UiTexts.tr("operation.cancel.current.accountCannotVerification")
            color: AppDesignTheme.textSecondary
            font.pixelSize: AppFontSizes.s14
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            PInputText {
                objectName: "settings-delete-account-verification-code"
                Layout.fillWidth: true
                implicitHeight: 42
                placeholder: "common.auth.enterVerificationCode"
                keyboardType: Qt.ImhDigitsOnly
                onChanged: text => { if (root.dialogState) root.dialogState.code = text }
            }
            PButton {
                objectName: "settings-request-delete-account-code"
                implicitHeight: 42
                label: root.dialogState ? root.dialogState.requestLabel : ""
                disabled: !root.dialogState || !root.dialogState.canRequestCode
                onPressed: root.dialogState.requestCode()
            }
        }
        Text {
            objectName: "settings-delete-account-info"
            Layout.fillWidth: true
            visible: root.dialogState !== null && root.dialogState.infoLine !== ""
            textFormat: Text.PlainText
            text: root.dialogState ? root.dialogState.infoLine : ""
            color: AppDesignTheme.primary
            font.pixelSize: AppFontSizes.s13
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "settings-delete-account-error"
            Layout.fillWidth: true
            visible: root.dialogState !== null && root.dialogState.errorLine !== ""
            textFormat: Text.PlainText
            text: root.dialogState ? root.dialogState.errorLine : ""
            color: AppDesignTheme.danger
            font.pixelSize: AppFontSizes.s13
            wrapMode: Text.Wrap
        }
        Text {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: UiTexts.tr("common.verification.code.valid10Accept")
            color: AppDesignTheme.textMuted
            font.pixelSize: AppFontSizes.s12
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            PButton {
                objectName: "settings-cancel-delete-account"
                label: UiTexts.tr("common.cancel")
                severity: PSeverity.Secondary
                text: true
                disabled: root.dialogState !== null && root.dialogState.confirming
                onPressed: if (root.dialog) root.dialog.done(false)
            }
            PButton {
                objectName: "settings-confirm-delete-account"
                label: UiTexts.tr("common.confirmation.cancellation")
                severity: PSeverity.Danger
                loading: root.dialogState !== null && root.dialogState.confirming
                disabled: !root.dialogState || !root.dialogState.hasValidCode || root.dialogState.confirming
                onPressed: root.dialogState.confirm()
            }
        }
    }
}
