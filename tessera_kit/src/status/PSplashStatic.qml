import QtQuick
import Tessera

// The brand splash without motion: logo, three still bars, and the product name or the first
// message. Used as a placeholder in empty panes and behind pictures.
Item {
    id: root
    property var messages
    property bool showSubtitle: false
    property string logoFirst: "Corv"
    property string logoSecond: "anta"
    property real windowWidth: Window.width
    property color onSurfaceColor: TesseraThemeProvider.data.textColor
    property color onSurfaceVariantColor: TesseraThemeProvider.data.textSecondaryColor

    readonly property string message: PSplashLogic.staticMessage(root.messages)
    readonly property bool subtitleVisible: PSplashLogic.staticSubtitleVisible(root.showSubtitle,
                                                                               root.messages)

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    component StillBar: Rectangle {
        height: 18
        radius: height / 2
    }

    Column {
        id: column
        anchors.centerIn: parent

        PSplashLogo {
            objectName: "p-splash-logo"
            anchors.horizontalCenter: parent.horizontalCenter
            logoFirst: root.logoFirst
            logoSecond: root.logoSecond
            fontSize: PSplashLogic.staticLogoSize(root.windowWidth, root.logoFirst,
                                                  root.logoSecond)
            maxWidth: root.width
        }
        Item {
            width: 1
            height: 20
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10

            StillBar {
                width: 18
                color: PSplashLogic.blue
            }
            StillBar {
                width: 18
                color: PSplashLogic.green
            }
            StillBar {
                width: 36
                color: PSplashLogic.orange
            }
        }
        Item {
            width: 1
            height: 30
            visible: root.subtitleVisible
        }
        PText {
            objectName: "p-splash-subtitle"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.subtitleVisible
            text: PSplashLogic.productName
            color: root.onSurfaceColor
            font.pixelSize: TesseraThemeProvider.textScaler.px(
                PSplashLogic.staticSubtitleSize(root.windowWidth, root.logoFirst, root.logoSecond))
            font.weight: Font.Bold
            font.letterSpacing: PSplashLogic.productNameLetterSpacing
            lineHeight: 1.1
        }
        Item {
            width: 1
            height: 16
            visible: root.message.length > 0
        }
        PText {
            objectName: "p-splash-status"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.message.length > 0
            text: root.message
            color: root.onSurfaceVariantColor
            font.pixelSize: TesseraThemeProvider.textScaler.px(PSplashLogic.statusTextSize)
        }
    }
}
