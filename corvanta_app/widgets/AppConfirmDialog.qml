import QtQuick
import Tessera
import Corvanta.Shell

// The yes/no question of showAppConfirm: only the confirm button answers true.
AppDialogFrame {
    id: root

    property string titleText
    property var titleArgs: []
    property string messageText
    property var messageArgs: []
    property string confirmLabel
    property string cancelLabel
    property string icon: "warning_amber"

    contentItem: AppOverlayPointerInterceptor {
        PDialog {
            objectName: "app-confirm-dialog"
            closable: true
            availableWidth: root.parent ? root.parent.width : 500
            header: headerRow
            content: messageItem
            footer: footerRow
            onClose: root.done(false)
        }
    }

    Row {
        id: headerRow
        spacing: 8
        height: Math.max(headerIcon.implicitHeight, headerTitle.implicitHeight)
        PIcon {
            id: headerIcon
            glyph: root.icon
            color: TesseraThemeProvider.data.primaryColor
            anchors.verticalCenter: parent.verticalCenter
        }
        PText {
            id: headerTitle
            objectName: "app-confirm-title"
            text: root.titleArgs.length > 0 ? UiTexts.tr(root.titleText, root.titleArgs)
                                            : UiTexts.trText(root.titleText)
            textFormat: Text.PlainText
            translate: false
            font.pixelSize: TesseraThemeProvider.textScaler.px(18)
            font.weight: Font.Bold
            width: headerRow.width - headerIcon.width - 8
            wrapMode: Text.Wrap
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    PText {
        id: messageItem
        objectName: "app-confirm-message"
        text: root.messageArgs.length > 0 ? UiTexts.tr(root.messageText, root.messageArgs)
                                              : UiTexts.trText(root.messageText)
        textFormat: Text.PlainText
        translate: false
        color: TesseraThemeProvider.data.textColor
        wrapMode: Text.Wrap
        height: implicitHeight
    }

    Item {
        id: footerRow
        height: buttons.implicitHeight
        Row {
            id: buttons
            anchors.right: parent.right
            spacing: 16
            PButton {
                objectName: "app-confirm-cancel"
                // A message with one button passes no cancel label.
                visible: root.cancelLabel !== ""
                label: root.cancelLabel
                severity: PSeverity.Primary
                text: true
                onPressed: root.done(false)
            }
            PButton {
                objectName: "app-confirm-confirm"
                label: root.confirmLabel
                severity: PSeverity.Primary
                raised: true
                onPressed: root.done(true)
            }
        }
    }
}
