import QtQuick
import Corvanta.Shell

// A destination whose page is not there yet: a calm page with one line of text and nothing
// that touches the session.
Rectangle {
    id: root
    objectName: "app-pending-page"

    property string messageKey: "app.page.pending"
    property var routeState: null

    color: AppDesignTheme.canvas

    Text {
        objectName: "app-pending-page-text"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
        color: AppDesignTheme.textSecondary
        font.pixelSize: AppFontSizes.s15
        text: UiTexts.tr(root.messageKey)
    }
}
