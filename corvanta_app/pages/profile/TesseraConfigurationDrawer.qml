import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.Profile

// The configuration's wide form: a window-wide layer that closes on a tap, with the drawer at its
// right edge sliding in over 300 ms.
Item {
    id: root
    objectName: "tessera-configuration-drawer-layer"

    property var dialog: null

    implicitWidth: root.Window.width
    implicitHeight: root.Window.height
    Accessible.name: UiTexts.tr("common.configuration")

    onDialogChanged: if (root.dialog) root.dialog.barrierColor = Qt.rgba(0, 0, 0, 0.54)

    MouseArea {
        anchors.fill: parent
        onClicked: if (root.dialog) root.dialog.done(undefined)
    }

    Rectangle {
        id: drawer
        objectName: "tessera-configuration-drawer"
        width: TesseraConfigurationSidebar.drawerWidthFor(root.width)
        height: root.height
        anchors.right: parent.right
        color: AppDesignTheme.canvas

        // Slides in from beyond the right edge.
        transform: Translate { id: slide }
        NumberAnimation {
            id: slideIn
            target: slide
            property: "x"
            from: drawer.width
            to: 0
            duration: 300
            easing.type: Easing.InOutQuad
        }
        Component.onCompleted: slideIn.start()

        Rectangle {
            width: 1
            height: parent.height
            color: AppDesignTheme.border
        }
        // Taps inside go to the controls, never to the layer that closes.
        MouseArea { anchors.fill: parent }

        Item {
            id: header
            x: 20
            width: parent.width - 40
            height: 50
            Text {
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: UiTexts.tr("common.configuration")
                color: AppDesignTheme.textPrimary
                font.pixelSize: TesseraThemeProvider.textScaler.px(20)
                font.bold: true
            }
            PButton {
                objectName: "tessera-configuration-close"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                iconOnly: true
                icon: "close"
                severity: PSeverity.Secondary
                text: true
                tooltip: UiTexts.tr("common.close")
                onPressed: if (root.dialog) root.dialog.done(undefined)
            }
        }
        Flickable {
            anchors.top: header.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            clip: true
            contentWidth: width
            contentHeight: page.implicitHeight + 32
            boundsBehavior: Flickable.StopAtBounds
            TesseraConfigurationPage {
                id: page
                x: 20
                y: 12
                width: parent.width - 40
            }
        }
    }
}
