import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.Profile

// WeChat binding by QR code, as the dialog offered after an e-mail login (title, skip and
// "don't ask again") or embedded in the WeChat page (no title, no buttons; the bound state
// shows that the account is bound). The state decides; this file only lays it out.
Item {
    id: root
    objectName: root.embedded ? "wechat-binding-page-content" : "wechat-binding-dialog"

    // The LoginUser to bind.
    property var user
    property bool embedded: false
    // The dialog around the content (set by the dialog); `done(result)` closes it.
    property var dialog: null

    // The page form: the user after a binding.
    signal userUpdated(var user)

    implicitWidth: root.embedded ? embeddedCard.implicitWidth : 320
    implicitHeight: root.embedded ? embeddedCard.implicitHeight : dialogColumn.implicitHeight

    function close(result) {
        if (root.dialog)
            root.dialog.done(result)
    }

    WechatBindingDialogState {
        id: bindingState
        user: root.user
        onBound: function(user) { if (root.embedded) root.userUpdated(user) }
        onCloseRequested: root.close(undefined)
    }

    Component.onCompleted: bindingState.attach(root)

    Component {
        id: bindingContent
        ColumnLayout {
            spacing: 14

            Text {
                objectName: "wechat-binding-description"
                // On the page its header card already says it.
                visible: !root.embedded
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: UiTexts.tr("wechat.description")
                color: AppDesignTheme.textSecondary
                font.pixelSize: AppFontSizes.s14
            }
            PQrScanPanel {
                objectName: "wechat-binding-qr"
                cardKey: "wechat-binding-qr-card"
                Layout.alignment: Qt.AlignHCenter
                size: 210
                loading: bindingState.loading
                expired: bindingState.expired
                refreshable: bindingState.refreshable
                showCountdown: bindingState.ready
                countdownSeconds: bindingState.remainingSeconds
                caption: UiTexts.tr("common.microsystems.linked")
                qrBuilder: function(size) {
                    if (bindingState.loading)
                        return spinner
                    if (bindingState.expired)
                        return null
                    return bindingState.qrCodeUrl === "" ? placeholder : qrImage
                }
                onRefresh: bindingState.refresh()
            }
            Text {
                objectName: "wechat-binding-failure"
                visible: bindingState.failed
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: bindingState.failed ? bindingState.failureText : ""
                color: AppDesignTheme.danger
                font.pixelSize: AppFontSizes.s13
                font.weight: Font.Bold
            }
        }
    }

    component CheckMark: Rectangle {
        property color tint: AppDesignTheme.success
        property bool filled: true
        implicitWidth: 64
        implicitHeight: 64
        radius: 32
        color: filled ? tint : Qt.rgba(tint.r, tint.g, tint.b, 0.14)
        PIcon {
            anchors.centerIn: parent
            glyph: "check"
            size: 36
            color: parent.filled ? "white" : parent.tint
        }
    }

    Component {
        id: spinner
        Item {
            Item {
                anchors.centerIn: parent
                width: 28
                height: 28
                PProgressSpinner {
                    objectName: "wechat-binding-qr-loading"
                    anchors.centerIn: parent
                    size: 24
                    strokeWidth: 2.5
                }
            }
        }
    }
    Component {
        id: placeholder
        Item {
            PIcon {
                objectName: "wechat-binding-qr-placeholder"
                anchors.centerIn: parent
                glyph: "qr_code_2"
                size: 96
                color: AppDesignTheme.textMuted
            }
        }
    }
    Component {
        id: qrImage
        Item {
            WechatQrImage {
                objectName: "wechat-binding-qr-image"
                anchors.centerIn: parent
                size: parent.width
                source: bindingState.qrCodeUrl
            }
        }
    }

    // The dialog form.
    ColumnLayout {
        id: dialogColumn
        visible: !root.embedded
        width: root.width
        spacing: 16

        RowLayout {
            spacing: 10
            Layout.fillWidth: true
            Image {
                Layout.preferredWidth: 24
                Layout.preferredHeight: 24
                source: AppAssetPaths.assetUrl("assets/app_images/account_center/wechat.svg")
                sourceSize: Qt.size(48, 48)
                fillMode: Image.PreserveAspectFit
            }
            Text {
                objectName: "wechat-binding-title"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: bindingState.wechatBound ? UiTexts.tr("wechat.success")
                                               : UiTexts.tr("common.connecting.microsoft")
                color: AppDesignTheme.textPrimary
                font.pixelSize: AppFontSizes.s18
                font.weight: Font.Bold
            }
        }

        Loader {
            Layout.preferredWidth: 320
            Layout.alignment: Qt.AlignHCenter
            active: !root.embedded
            sourceComponent: bindingState.wechatBound ? successContent : bindingContent
        }

        Item {
            Layout.fillWidth: true
            implicitHeight: Math.max(complete.implicitHeight, skip.implicitHeight)

            PButton {
                id: complete
                objectName: "wechat-binding-complete"
                visible: bindingState.wechatBound
                anchors.right: parent.right
                icon: "check"
                label: UiTexts.tr("common.finish")
                onPressed: root.close(bindingState.boundUser)
            }
            PButton {
                objectName: "wechat-binding-suppress"
                visible: !bindingState.wechatBound
                anchors.left: parent.left
                severity: PSeverity.Danger
                disabled: bindingState.loading
                label: UiTexts.tr("common.do.not.showAgain")
                onPressed: bindingState.neverShowAgain()
            }
            PButton {
                id: skip
                objectName: "wechat-binding-skip"
                visible: !bindingState.wechatBound
                anchors.right: parent.right
                disabled: bindingState.loading
                label: UiTexts.tr("wechat.skip")
                onPressed: root.close(undefined)
            }
        }
    }

    Component {
        id: successContent
        ColumnLayout {
            spacing: 14
            CheckMark {
                Layout.alignment: Qt.AlignHCenter
            }
            Text {
                objectName: "wechat-binding-success"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: UiTexts.tr("common.microscope.connects.successfullyLogCode")
                color: AppDesignTheme.textPrimary
                font.pixelSize: AppFontSizes.s15
            }
        }
    }

    // The embedded form: one bordered card.
    Rectangle {
        id: embeddedCard
        visible: root.embedded
        width: root.width
        implicitWidth: embeddedLoader.implicitWidth + 48
        implicitHeight: embeddedLoader.implicitHeight + 48
        height: implicitHeight
        radius: 16
        color: AppDesignTheme.surface
        border.width: 1
        border.color: AppDesignTheme.border

        Loader {
            id: embeddedLoader
            x: 24
            y: 24
            width: parent.width - 48
            active: root.embedded
            sourceComponent: bindingState.wechatBound ? alreadyBound : bindingContent
        }
    }

    Component {
        id: alreadyBound
        ColumnLayout {
            spacing: 14
            CheckMark {
                Layout.alignment: Qt.AlignHCenter
                filled: false
                tint: AppDesignTheme.primary
            }
            Text {
                objectName: "wechat-binding-bound"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: UiTexts.tr("common.wechat.bound")
                color: AppDesignTheme.textPrimary
                font.pixelSize: TesseraThemeProvider.textScaler.px(18)
                font.weight: Font.Bold
            }
        }
    }
}
