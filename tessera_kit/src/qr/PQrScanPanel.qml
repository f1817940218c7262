import QtQuick
import Qt5Compat.GraphicalEffects
import Tessera

// A QR sign-in panel: countdown line, the caller's square QR picture with the expired
// overlay, and a caption. It holds no state: the caller passes every value, and `refresh`
// fires on a tap only while not loading and refreshable.
Item {
    id: root
    property string cardKey: ""
    property bool loading: false
    property bool expired: false
    property bool refreshable: false
    property bool showCountdown: false
    property int countdownSeconds: 0
    property string caption: ""
    property real size: 200
    // Called with the size; returns the Component that fills the card.
    property var qrBuilder: null

    signal refresh()

    readonly property bool softwareScene: GraphicsInfo.api === GraphicsInfo.Software
    readonly property bool tapEnabled: PQrPanelRules.tapEnabled(root.loading, root.refreshable)

    implicitWidth: Math.max(root.size, captionText.implicitWidth)
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: root.width
        spacing: 0

        Item {
            width: parent.width
            height: countdown.implicitHeight
            PText {
                id: countdown
                objectName: "p-qr-scan-panel-countdown"
                anchors.horizontalCenter: parent.horizontalCenter
                // Hidden, it keeps its size so that the card never moves.
                opacity: PQrPanelRules.countdownVisible(root.showCountdown, root.expired) ? 1 : 0
                sourceText: PQrPanelRules.countdownText(root.countdownSeconds)
                translate: true
                color: "#FF2D73F3"
                font.pixelSize: TesseraThemeProvider.textScaler.px(14)
                font.weight: Font.Bold
            }
        }
        Item { width: 1; height: 10 }
        Item {
            id: card
            objectName: root.cardKey
            anchors.horizontalCenter: parent.horizontalCenter
            width: root.size
            height: root.size

            Rectangle {
                id: mask
                anchors.fill: parent
                radius: 20
                visible: false
            }
            // Clipped to the rounded square, anti-aliased. The software scene graph has no
            // shader effects, and a masked layer would draw nothing there: it clips to the square.
            Item {
                id: cardContent
                anchors.fill: parent
                clip: root.softwareScene
                layer.enabled: !root.softwareScene
                layer.smooth: true
                layer.effect: OpacityMask {
                    maskSource: mask
                }
                Rectangle {
                    anchors.fill: parent
                    color: Qt.rgba(1, 1, 1, 0.9)
                }
                Loader {
                    objectName: "p-qr-scan-panel-content"
                    anchors.fill: parent
                    sourceComponent: root.qrBuilder ? root.qrBuilder(root.size) : null
                }
                Rectangle {
                    objectName: "p-qr-scan-panel-expired"
                    anchors.fill: parent
                    visible: root.expired
                    color: Qt.rgba(1, 1, 1, 0.68)
                    PQrRefreshPrompt {
                        anchors.centerIn: parent
                        size: root.size
                        padding: 20
                    }
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: 20
                color: "transparent"
                border.width: 1
                border.color: "white"
            }
            MouseArea {
                objectName: "p-qr-scan-panel-tap"
                anchors.fill: parent
                enabled: root.tapEnabled
                cursorShape: root.tapEnabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: root.refresh()
            }
        }
        Item { width: 1; height: 14 }
        Item {
            width: parent.width
            height: 22
            PText {
                id: captionText
                objectName: "p-qr-scan-panel-caption"
                anchors.fill: parent
                text: root.caption
                color: "#FF71809C"
                font.pixelSize: TesseraThemeProvider.textScaler.px(15)
                font.weight: Font.DemiBold
                lineHeight: 1.0
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                maximumLineCount: 1
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
            }
        }
    }
}
