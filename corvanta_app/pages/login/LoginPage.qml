import QtQuick
import Corvanta.Shell
import Corvanta.Login

// The "/login" route: the background picture (or its fallback gradient), a soft overlay and
// the scrolling login view, centred and at most the width class's content width.
LoginPageState {
    id: page
    objectName: "login-page"

    // Handed in by the route host.
    property var routeState: null
    property var router: null

    Item {
        id: backdrop
        objectName: "login-backdrop"
        anchors.fill: parent

        AppDiagonalGradient {
            objectName: "login-background-fallback"
            anchors.fill: parent
            visible: !background.visible
            from: Qt.point(1, 0)
            to: Qt.point(0, 1)
            startColor: LoginPalette.backgroundStart
            endColor: LoginPalette.backgroundEnd
        }
        Image {
            id: background
            objectName: "login-background"
            anchors.fill: parent
            source: AppAssetPaths.assetUrl("assets/app_images/images/login_background.webp")
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            visible: status === Image.Ready && LoginPalette.showBackgroundPicture
        }
        AppDiagonalGradient {
            anchors.fill: parent
            from: Qt.point(0, 0)
            to: Qt.point(1, 1)
            startColor: Qt.rgba(1, 1, 1, 0.06)
            hasMiddle: true
            middleColor: Qt.rgba(0xFF / 255, 0xF7 / 255, 0xED / 255, 0.04)
            endColor: Qt.rgba(0xDB / 255, 0xEA / 255, 0xFE / 255, 0.04)
        }
    }

    Flickable {
        id: scroller
        objectName: "login-scroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, loginView.implicitHeight + 2 * page.metrics.pagePaddingVertical)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        LoginView {
            id: loginView
            pageState: page
            backdrop: backdrop
            width: Math.min(page.metrics.maxContentWidth,
                            Math.max(0, scroller.width - 2 * page.metrics.pagePaddingHorizontal))
            height: implicitHeight
            x: (scroller.width - width) / 2
            y: Math.max(page.metrics.pagePaddingVertical, (scroller.contentHeight - height) / 2)
        }
    }
}
