import QtQuick
import Tessera

// The device QR panel: the login ticket's code drawn on the spot, a spinner while a ticket is
// fetched, or the placeholder until one is asked for.
PQrScanPanel {
    id: root

    property bool compact: false
    property string payload: ""
    property bool hasRequest: false

    cardKey: "device-login-qr-prompt"
    size: 200
    qrBuilder: function(size) {
        if (root.hasRequest)
            return codeComponent
        return root.loading ? spinnerComponent : placeholderComponent
    }

    Component {
        id: codeComponent
        Item {
            PQrCode {
                id: code
                objectName: "device-login-qr-image"
                anchors.fill: parent
                text: root.payload
                padding: root.compact ? 16 : 20
                finderColor: "#FF0F172A"
                dataColor: "#FF0F172A"
                opacity: root.expired ? 0.16 : 1
                visible: !root.expired || root.softwareScene
            }
            PGaussianBlur {
                objectName: "device-login-qr-blur"
                anchors.fill: code
                source: code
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
