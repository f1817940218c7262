import QtQuick
import QtQuick.Layouts
import Tessera

// The compact processing card: spinner, message, percentage and the close control.
Item {
    id: root

    property string message
    property string progressText
    property bool closeVisible: true
    property real maxWidth: 700
    property color surfaceColor
    property color shadowColor
    property color borderColor
    property color primaryColor
    property color textColor
    property color mutedColor

    signal closeRequested()

    width: Math.min(root.maxWidth, row.implicitWidth + 28)
    height: Math.max(50, row.implicitHeight + 16)

    Accessible.role: Accessible.AlertMessage
    Accessible.name: root.message

    PDropShadow {
        anchors.fill: surface
        source: surface
        verticalOffset: 6
        radius: 12
        samples: 25
        color: Qt.rgba(root.shadowColor.r, root.shadowColor.g, root.shadowColor.b, 0.18)
    }

    Rectangle {
        id: surface
        anchors.fill: parent
        radius: height / 2
        color: root.surfaceColor
        border.width: 1
        border.color: root.borderColor
        clip: true

        RowLayout {
            id: row
            anchors.verticalCenter: parent.verticalCenter
            x: 16
            width: Math.min(implicitWidth, surface.width - 28)
            spacing: 0

            PProgressSpinner {
                objectName: "global-processing-spinner"
                size: 20
                strokeWidth: 2.2
                color: root.primaryColor
                semanticLabel: root.message
                semanticValue: root.progressText !== "" ? root.progressText : undefined
            }
            Item { implicitWidth: 12 }
            Text {
                id: messageText
                objectName: "global-processing-message"
                text: root.message
                textFormat: Text.PlainText
                color: root.textColor
                font.pixelSize: TesseraThemeProvider.textScaler.px(16)
                font.weight: Font.Bold
                lineHeight: 1.2
                maximumLineCount: 1
                elide: Text.ElideRight
                // Measured apart from the item: once elided, a Text's implicit width lags a
                // longer message, and the card kept the shorter width.
                Layout.fillWidth: true
                Layout.preferredWidth: Math.ceil(messageMetrics.advanceWidth)
                Layout.maximumWidth: Math.ceil(messageMetrics.advanceWidth)
                TextMetrics {
                    id: messageMetrics
                    font: messageText.font
                    text: messageText.text
                }
            }
            Item { implicitWidth: 10; visible: root.progressText !== "" }
            Text {
                objectName: "global-processing-percent"
                visible: root.progressText !== ""
                text: root.progressText
                textFormat: Text.PlainText
                color: root.primaryColor
                font.pixelSize: TesseraThemeProvider.textScaler.px(14)
                font.weight: Font.Bold
            }
            Item { implicitWidth: 12; visible: root.closeVisible }
            PButton {
                objectName: "global-processing-close"
                visible: root.closeVisible
                icon: "close"
                iconOnly: true
                rounded: true
                text: true
                severity: PSeverity.Secondary
                size: PSize.Small
                iconSize: 20
                foregroundColor: root.mutedColor
                label: "common.close"
                Layout.preferredWidth: 32
                Layout.preferredHeight: 32
                onPressed: root.closeRequested()
            }
        }
    }
}
