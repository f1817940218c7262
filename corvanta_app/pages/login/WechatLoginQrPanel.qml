import QtQuick
import Tessera
import Corvanta.Shell

// The WeChat login QR panel: the code's picture from the backend, a spinner while a code is
// fetched, or the placeholder until one is asked for. An expired code stays, faded and blurred,
// under the panel's refresh overlay.
PQrScanPanel {
    id: root

    property bool compact: false
    property string imageUrl: ""
    property int seconds: 0

    cardKey: "wechat-login-qr-prompt"
    size: 200
    countdownSeconds: root.seconds
    qrBuilder: function(size) {
        if (root.imageUrl !== "")
            return pictureComponent
        return root.loading ? spinnerComponent : placeholderComponent
    }

    Component {
        id: pictureComponent
        Item {
            WechatQrImage {
                id: picture
                objectName: "wechat-login-qr-image"
                anchors.fill: parent
                source: root.imageUrl
                size: root.size
                opacity: root.expired ? 0.16 : 1
                visible: !root.expired || root.softwareScene
            }
            PGaussianBlur {
                objectName: "wechat-login-qr-blur"
                anchors.fill: picture
                source: picture
                visible: root.expired && !root.softwareScene
                opacity: 0.16
                deviation: 4
                radius: 12
                samples: 25
            }
        }
    }
    Component {
        id: spinnerComponent
        Item {
            Item {
                anchors.centerIn: parent
                width: 28
                height: 28
                PProgressSpinner {
                    anchors.centerIn: parent
                    size: 24
                    strokeWidth: 2.5
                }
            }
        }
    }
    Component {
        id: placeholderComponent
        PQrRefreshPrompt {
            size: root.size
            padding: root.compact ? 16 : 20
            qrKey: "invalid-qr-placeholder"
        }
    }
}
