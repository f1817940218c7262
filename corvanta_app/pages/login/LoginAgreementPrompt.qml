import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.Login

// The agreement prompt before a login step: the terms' title, the two document links and the
// continue button. Agreeing closes its dialog with true; a link closes it with the document
// chosen, and the page opens that document afterwards.
Item {
    id: root

    property bool asSheet: false
    // The dialog or sheet that shows the prompt; it hands itself in once the prompt is built.
    property var dialog: null
    property color barrierColor: "transparent"
    property real maxWidth: Number.POSITIVE_INFINITY

    signal agreed()
    // 0 for the user agreement, 1 for the privacy policy.
    signal openDocument(int type)

    function tr(key) { return UiTexts.tr(key) }

    onDialogChanged: if (root.dialog) root.dialog.barrierColor = root.barrierColor
    onAgreed: if (root.dialog) root.dialog.done(true)
    onOpenDocument: type => { if (root.dialog) root.dialog.done({ document: type }) }

    // As a dialog: 24 from every window edge and at most the given width.
    readonly property real windowWidth: root.Window.width > 0 ? root.Window.width : 400
    implicitWidth: root.asSheet ? windowWidth : Math.min(root.maxWidth, root.windowWidth - 48)
    implicitHeight: box.implicitHeight

    Rectangle {
        id: box
        objectName: "login-agreement-prompt"
        width: root.width > 0 ? root.width : root.implicitWidth
        implicitHeight: column.implicitHeight + 16 + 12
        color: LoginPalette.surface
        radius: 12
        // A sheet rounds only its top corners.
        Rectangle {
            visible: root.asSheet
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 12
            color: LoginPalette.surface
        }

        Column {
            id: column
            x: 20
            y: 16
            width: box.width - 40
            spacing: 0

            Text {
                width: parent.width
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                text: root.tr("common.read.agree.followingConditions")
                color: LoginPalette.title
                font.pixelSize: AppFontSizes.s14
                font.weight: Font.Bold
            }
            Item { width: 1; height: 18 }
            FontMetrics {
                id: separatorMetrics
                font.pixelSize: AppFontSizes.s14
            }
            Flow {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width,
                                userLink.implicitWidth + spacing + privacyLink.implicitWidth)
                spacing: separatorMetrics.advanceWidth(UiTexts.wordSeparator())
                PButton {
                    id: userLink
                    label: "user.agreement"
                    size: PSize.Small
                    severity: PSeverity.Primary
                    text: true
                    padding: 0
                    onPressed: root.openDocument(0)
                }
                PButton {
                    id: privacyLink
                    label: "privacy.policy"
                    size: PSize.Small
                    severity: PSeverity.Primary
                    text: true
                    padding: 0
                    onPressed: root.openDocument(1)
                }
            }
            Item { width: 1; height: 18 }
            PButton {
                objectName: "agreement-continue-button"
                width: parent.width
                expand: true
                label: "common.agree.continue"
                severity: PSeverity.Primary
                size: PSize.Normal
                onPressed: root.agreed()
            }
        }
    }
}
