import QtQuick
import Tessera

// The full-area placeholder for empty lists, errors and pages not yet loaded: a large icon, a
// message, an optional action, and retry and back buttons when their handlers are connected.
PEmptyStateItem {
    id: root
    // A Material glyph name, or a Lucide code point in iconCodePoint.
    property string icon: ""
    property int iconCodePoint: 0
    property string iconKey: ""
    property string message: ""
    property Component action: null

    implicitWidth: column.implicitWidth + 48
    implicitHeight: column.implicitHeight

    // Below the content so that the buttons keep their own presses.
    MouseArea {
        objectName: "p-empty-state-area"
        anchors.fill: parent
        enabled: root.areaTappable
        onClicked: root.tapArea()
    }

    Column {
        id: column
        anchors.centerIn: parent

        PIcon {
            objectName: root.iconKey
            anchors.horizontalCenter: parent.horizontalCenter
            glyph: root.icon
            codePoint: root.iconCodePoint
            size: root.iconSize
            color: root.iconColorFor(TesseraThemeProvider.data.primaryColor)
        }
        Item {
            width: 1
            height: 40
            visible: root.message.length > 0
        }
        PText {
            objectName: "p-empty-state-message"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.message.length > 0
            width: Math.min(implicitWidth, Math.max(0, root.availableWidth - 48))
            text: root.message
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: TesseraThemeProvider.data.textSecondaryColor
            font.pixelSize: TesseraThemeProvider.textScaler.px(14)
            font.weight: Font.Medium
        }
        Item {
            width: 1
            height: 8
            visible: root.action !== null
        }
        Loader {
            anchors.horizontalCenter: parent.horizontalCenter
            active: root.action !== null
            visible: active
            sourceComponent: root.action
        }
        Item {
            width: 1
            height: 8
            visible: root.hasRetry
        }
        Loader {
            anchors.horizontalCenter: parent.horizontalCenter
            active: root.hasRetry
            visible: active
            sourceComponent: PButton {
                objectName: "p-empty-state-retry"
                label: "重新加载"
                severity: PSeverity.Help
                text: true
                size: PSize.Medium
                onPressed: root.retry()
            }
        }
    }

    Loader {
        x: 20
        y: 20
        active: root.hasBack
        sourceComponent: PButton {
            objectName: "p-empty-state-back"
            label: "返回"
            tooltip: "返回"
            icon: "arrow_back"
            iconOnly: true
            severity: PSeverity.Secondary
            rounded: true
            size: PSize.Large
            onPressed: root.back()
        }
    }
}
