import QtQuick
import Tessera
import Corvanta.Corpus

// The body of the book-index update dialog; its state comes from the prompt that opened it.
Item {
    id: root

    property var dialog: null
    property CorpusBookIndexUpdateDialogState dialogState:
        typeof corpusBookIndexUpdateState !== "undefined" ? corpusBookIndexUpdateState : null
    readonly property color errorColor: "#e24c4c"

    objectName: "corpus-book-index-update-dialog"
    implicitWidth: 420
    implicitHeight: frame.implicitHeight
    width: implicitWidth
    height: implicitHeight

    Connections {
        target: root.dialogState
        function onCloseRequested() { if (root.dialog) root.dialog.done(true) }
    }
    Connections {
        target: root.dialog
        ignoreUnknownSignals: true
        function onClosed() { if (root.dialogState) root.dialogState.dismissed() }
    }

    PDialog {
        id: frame
        closable: false
        availableWidth: root.width
        header: title
        content: body
        footer: actions
    }

    PText {
        id: title
        objectName: "corpus-book-index-update-title"
        text: root.dialogState ? root.dialogState.titleText : ""
        textFormat: Text.PlainText
        translate: false
        font.pixelSize: TesseraThemeProvider.textScaler.px(18)
        font.weight: Font.Bold
        wrapMode: Text.Wrap
    }

    Column {
        id: body
        height: implicitHeight
        PText {
            objectName: "corpus-book-index-update-changed"
            width: parent.width
            text: root.dialogState ? root.dialogState.changedText : ""
            textFormat: Text.PlainText
            translate: false
            font.pixelSize: TesseraThemeProvider.textScaler.px(16)
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 10 }
        PText {
            objectName: "corpus-book-index-update-notice"
            width: parent.width
            text: root.dialogState ? root.dialogState.noticeText : ""
            textFormat: Text.PlainText
            translate: false
            color: TesseraThemeProvider.data.textSecondaryColor
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 18; visible: progress.visible }
        Row {
            id: progress
            objectName: "corpus-book-index-update-progress"
            visible: root.dialogState !== null && root.dialogState.updating
            spacing: 10
            PProgressSpinner {
                size: 18
                strokeWidth: 2
                anchors.verticalCenter: parent.verticalCenter
            }
            PText {
                text: root.dialogState ? root.dialogState.updatingText : ""
                textFormat: Text.PlainText
                translate: false
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        Item { width: 1; height: 12; visible: errorLine.visible }
        PText {
            id: errorLine
            objectName: "corpus-book-index-update-error"
            width: parent.width
            visible: root.dialogState !== null && root.dialogState.errorText.length > 0
            text: root.dialogState ? root.dialogState.errorText : ""
            textFormat: Text.PlainText
            translate: false
            color: root.errorColor
            wrapMode: Text.Wrap
        }
    }

    // The buttons sit at the end of the row and wrap under each other when they do not fit.
    Item {
        id: actions
        height: buttons.implicitHeight
        Flow {
            id: buttons
            width: parent.width
            layoutDirection: Qt.RightToLeft
            spacing: 16
            PButton {
                objectName: "corpus-book-index-update-now"
                label: root.dialogState ? root.dialogState.nowText : ""
                severity: PSeverity.Primary
                raised: true
                disabled: root.dialogState !== null && root.dialogState.updating
                onPressed: if (root.dialogState) root.dialogState.confirmUpdate()
            }
            PButton {
                objectName: "corpus-book-index-update-later"
                label: root.dialogState ? root.dialogState.laterText : ""
                severity: PSeverity.Primary
                text: true
                disabled: root.dialogState !== null && root.dialogState.updating
                onPressed: if (root.dialog) root.dialog.done(false)
            }
        }
    }
}
