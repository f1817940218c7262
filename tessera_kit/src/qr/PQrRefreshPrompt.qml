import QtQuick
import Tessera

// The expired-code prompt: a greyed, blurred dummy QR code under a blue "刷新二维码" label.
// Passive: taps fall through to the card around it.
Item {
    id: root
    property real size: 200
    property real padding: 20
    property string qrKey: ""

    // The software scene graph has no shader effects: there the dummy code shows unblurred.
    readonly property bool softwareScene: GraphicsInfo.api === GraphicsInfo.Software

    implicitWidth: root.size
    implicitHeight: root.size

    Item {
        anchors.centerIn: parent
        width: root.size
        height: root.size

        PQrCode {
            id: code
            objectName: root.qrKey
            anchors.fill: parent
            text: "INVALID_LOGIN_QR_PLACEHOLDER"
            finderColor: "#FFE4E9EF"
            dataColor: "#FFE4E9EF"
            padding: root.padding
            visible: root.softwareScene
            opacity: root.softwareScene ? 0.78 : 1
            Accessible.role: Accessible.Graphic
            Accessible.name: TesseraLocalization.revision >= 0
                             ? TesseraLocalization.resolve("无效二维码占位图", true) : ""
        }
        PGaussianBlur {
            objectName: "p-qr-refresh-prompt-blur"
            anchors.fill: code
            source: code
            deviation: 1.2
            radius: 4
            samples: 9
            opacity: 0.78
            visible: !root.softwareScene
        }
    }

    Row {
        anchors.centerIn: parent
        spacing: 6
        PIcon {
            anchors.verticalCenter: parent.verticalCenter
            codePoint: PQrPanelRules.refreshGlyph()
            size: 17
            color: "#FF2D73F3"
        }
        PText {
            objectName: "p-qr-refresh-prompt-label"
            anchors.verticalCenter: parent.verticalCenter
            sourceText: "刷新二维码"
            translate: true
            color: "#FF2D73F3"
            font.pixelSize: TesseraThemeProvider.textScaler.px(14)
            font.weight: Font.Bold
        }
    }
}
