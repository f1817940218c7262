import QtQuick
import Tessera

// The brand splash while the application starts: logo, three pulsing bars, and the Chinese
// product name or the rotating status line.
Item {
    id: root
    property var messages
    property var progress
    property bool showSubtitle: false
    property bool showProgress: false
    property string logoFirst: "Corv"
    property string logoSecond: "anta"
    property real windowWidth: Window.width
    property color onSurfaceColor: TesseraThemeProvider.data.textColor
    property color onSurfaceVariantColor: TesseraThemeProvider.data.textSecondaryColor

    readonly property alias messageIndex: splashState.messageIndex
    readonly property alias statusLine: splashState.statusLine

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    PSplashAnimatedState {
        id: splashState
        messages: root.messages
        progress: root.progress
        showSubtitle: root.showSubtitle
        showProgress: root.showProgress
    }

    Column {
        id: column
        anchors.centerIn: parent

        PSplashLogo {
            objectName: "p-splash-logo"
            anchors.horizontalCenter: parent.horizontalCenter
            logoFirst: root.logoFirst
            logoSecond: root.logoSecond
            fontSize: PSplashLogic.animatedLogoSize(root.windowWidth, root.logoFirst,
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

            PSplashBrandSegment {
                objectName: "p-splash-segment-blue"
                color: PSplashLogic.blue
                running: splashState.blueRunning
            }
            PSplashBrandSegment {
                objectName: "p-splash-segment-green"
                color: PSplashLogic.green
                running: splashState.greenRunning
            }
            PSplashBrandSegment {
                objectName: "p-splash-segment-orange"
                color: PSplashLogic.orange
                running: splashState.orangeRunning
            }
        }
        Item {
            width: 1
            height: 30
            visible: splashState.subtitleVisible
        }
        PText {
            objectName: "p-splash-subtitle"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: splashState.subtitleVisible
            text: PSplashLogic.productName
            color: root.onSurfaceColor
            font.pixelSize: TesseraThemeProvider.textScaler.px(
                PSplashLogic.animatedSubtitleSize(root.windowWidth, root.logoFirst, root.logoSecond))
            font.weight: Font.Bold
            font.letterSpacing: PSplashLogic.productNameLetterSpacing
            lineHeight: 1.1
        }
        Item {
            width: 1
            height: 16
            visible: splashState.statusLine.length > 0
        }
        PText {
            objectName: "p-splash-status"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: splashState.statusLine.length > 0
            text: splashState.statusLine
            color: root.onSurfaceVariantColor
            font.pixelSize: TesseraThemeProvider.textScaler.px(PSplashLogic.statusTextSize)
        }
    }
}
