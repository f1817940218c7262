import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.Login

// The e-mail form: the address, and unless a saved record is shown, the code with its get-code
// button. Enter in the address asks for a code; Enter in the code signs in. A tap outside both
// inputs takes the keyboard focus away.
Column {
    id: root

    required property LoginPageState pageState
    readonly property var view: root.pageState.view
    readonly property var metrics: root.pageState.metrics

    function tr(key) { return UiTexts.tr(key) }
    function removeFocus() {
        if (emailField.field.activeFocus || (codeLoader.item && codeLoader.item.field.activeFocus))
            root.forceActiveFocus()
    }

    spacing: 0

    // One tap region for both inputs: focus goes only when a press lands outside both.
    property int outsideReports: 0
    function reportOutside() {
        root.outsideReports += 1
        if (root.outsideReports === 1)
            Qt.callLater(root.settleOutside)
    }
    function settleOutside() {
        const watched = codeLoader.item ? 2 : 1
        if (root.outsideReports >= watched)
            root.removeFocus()
        root.outsideReports = 0
    }
    readonly property bool anyFieldFocused: emailField.field.activeFocus
                                            || (codeLoader.item !== null && codeLoader.item.field.activeFocus)
    PTapOutsideWatcher {
        item: emailField
        active: root.anyFieldFocused
        onTappedOutside: root.reportOutside()
    }
    PTapOutsideWatcher {
        item: codeLoader.item ? codeLoader.item.field : null
        active: root.anyFieldFocused && codeLoader.item !== null
        onTappedOutside: root.reportOutside()
    }
    Connections {
        target: root.pageState.controller
        function onFocusRemovalRequested() { root.removeFocus() }
    }

    PInputGroup {
        objectName: "login-email-input"
        width: root.width
        height: 45
        PInputText {
            id: emailField
            objectName: "login-email-field"
            PInputGroup.flex: 1
            implicitHeight: 45
            controller: root.pageState.emailController
            size: PSize.Medium
            fillColor: LoginPalette.inputFill
            placeholder: "login.email.hint"
            icon: "mail_outline"
            keyboardType: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
            inputFormatters: LoginInputFilter { mode: LoginInputFilter.NoWhiteSpace }
            disabled: !root.view.emailFieldEnabled
            onChanged: text => root.pageState.handleLoginEmailChanged(text)
            onSubmitted: root.pageState.requestVerifyCode()
        }
    }

    Loader {
        id: codeLoader
        width: root.width
        active: root.view.showCodeInput
        visible: active
        sourceComponent: Column {
            readonly property alias field: codeField
            width: codeLoader.width
            spacing: 0
            Item { width: 1; height: root.metrics.fieldGap }
            PInputGroup {
                objectName: "login-code-input"
                width: parent.width
                height: 45
                PInputText {
                    id: codeField
                    objectName: "login-code-field"
                    PInputGroup.flex: 1
                    implicitHeight: 45
                    controller: root.pageState.codeController
                    size: PSize.Medium
                    fillColor: LoginPalette.inputFill
                    placeholder: "login.code.hint"
                    icon: "vpn_key"
                    keyboardType: Qt.ImhDigitsOnly
                    inputFormatters: LoginInputFilter { mode: LoginInputFilter.VerificationCode }
                    disabled: !root.view.codeFieldEnabled
                    onChanged: text => root.pageState.handleCodeChanged(text)
                    onSubmitted: root.pageState.emailLoginSubmit()
                }
                PButton {
                    objectName: "login-get-code-button"
                    implicitHeight: 45
                    size: PSize.Normal
                    label: root.pageState.getCodeLabel
                    severity: root.view.getCodeCountingDown ? PSeverity.Secondary : PSeverity.Primary
                    padding: ({ horizontal: 14, vertical: 0 })
                    constraints: ({ minWidth: 104, minHeight: 45 })
                    disabled: !root.view.getCodeEnabled
                    onPressed: root.pageState.requestVerifyCode()
                }
            }
        }
    }
}
