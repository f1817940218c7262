import QtQuick
import Qt5Compat.GraphicalEffects
import Tessera
import Corvanta.Shell

// A QR or help picture from the app's assets or from an http(s) address, fitted inside
// `size` × `height` with rounded corners. A network picture shows a spinner while it loads; a
// picture that fails, or an address that is refused, shows the load-error box in its place.
// Without a `height` the picture is square.
Item {
    id: root

    property string source: ""
    property real size: 0

    implicitWidth: root.size
    implicitHeight: root.size

    readonly property bool softwareScene: GraphicsInfo.api === GraphicsInfo.Software
    readonly property bool failed: rule.refused || image.status === Image.Error
    readonly property bool loadingNetwork: rule.network && image.status === Image.Loading

    component WechatQrLoadError: Item {
        id: errorBox
        objectName: "wechat-qr-load-error"

        Column {
            anchors.centerIn: parent
            spacing: 8
            PIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                codePoint: 0xF46E
                size: 64
                color: "#FFDC2626"
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, errorBox.width)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: UiTexts.tr("client.list.load.failed")
                color: "#FFB91C1C"
                font.pixelSize: TesseraThemeProvider.textScaler.px(12)
                font.weight: Font.Bold
            }
        }
    }

    WechatQrImageSource {
        id: rule
        source: root.source
    }

    // Image.progress moves only once the expected total is known.
    property bool progressKnown: false

    Rectangle {
        id: cornerMask
        anchors.fill: parent
        radius: 8
        visible: false
    }

    Item {
        id: pictureFrame
        anchors.fill: parent
        visible: !root.failed
        // The software scene graph has no shader effects: there it clips to the box instead.
        clip: root.softwareScene
        layer.enabled: !root.softwareScene
        layer.smooth: true
        layer.effect: OpacityMask {
            maskSource: cornerMask
        }

        Image {
            id: image
            objectName: "wechat-qr-image-picture"
            anchors.fill: parent
            source: rule.url
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
            asynchronous: true
            sourceSize.width: Math.ceil(root.width * 2)
            sourceSize.height: Math.ceil(root.height * 2)
            onSourceChanged: root.progressKnown = false
            onProgressChanged: root.progressKnown = true
        }
    }

    Item {
        objectName: "wechat-qr-image-loading"
        anchors.centerIn: parent
        width: 28
        height: 28
        visible: root.loadingNetwork
        PProgressSpinner {
            anchors.centerIn: parent
            size: 24
            strokeWidth: 2.5
            value: rule.imageProgressValue(root.progressKnown, image.progress)
        }
    }

    Loader {
        anchors.fill: parent
        active: root.failed
        sourceComponent: WechatQrLoadError {}
    }
}
