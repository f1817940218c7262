import QtQuick
import Tessera
import Corvanta.Shell

// What a location shows when it has no page: a card on the canvas with one line of text. A stale
// secondary page ("go back and open it again") keeps the shell around it; a location that no
// route matches replaced the whole stack, so its card also leads home.
Rectangle {
    id: root
    objectName: "app-route-notice-page"

    property string messageKey: "app.route.error"
    property bool offersHome: false
    property var router: null
    property var routeState: null

    color: AppDesignTheme.canvas

    Rectangle {
        id: card
        objectName: "app-route-notice-card"
        anchors.centerIn: parent
        width: Math.min(480, Math.max(0, root.width - 48))
        height: column.implicitHeight + 56
        radius: 16
        color: AppDesignTheme.surface

        Column {
            id: column
            x: 28
            y: 28
            width: card.width - 56
            spacing: 20

            Text {
                objectName: "app-route-notice-text"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                textFormat: Text.PlainText
                color: AppDesignTheme.textSecondary
                font.pixelSize: AppFontSizes.s15
                text: UiTexts.tr(root.messageKey)
            }
            PButton {
                objectName: "app-route-notice-home"
                visible: root.offersHome
                anchors.horizontalCenter: parent.horizontalCenter
                icon: "home"
                label: UiTexts.tr("common.first.page.text")
                onPressed: if (root.router) root.router.go("/")
            }
        }
    }
}
