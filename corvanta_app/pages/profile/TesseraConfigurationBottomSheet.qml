import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.Profile

// The configuration's narrow form, in the app's bottom sheet: at most 90 % of the window high.
Rectangle {
    id: root
    objectName: "tessera-configuration-bottom-sheet"

    property var dialog: null

    implicitHeight: Math.min(root.Window.height * 0.9, column.implicitHeight + 38)
    color: AppDesignTheme.canvas
    radius: 16

    Flickable {
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight + 38
        boundsBehavior: Flickable.StopAtBounds
        ColumnLayout {
            id: column
            x: 20
            y: 18
            width: parent.width - 40
            spacing: 8
            RowLayout {
                Layout.fillWidth: true
                Text {
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: UiTexts.tr("common.configuration")
                    color: AppDesignTheme.textPrimary
                    font.pixelSize: TesseraThemeProvider.textScaler.px(22)
                    font.bold: true
                }
                PButton {
                    objectName: "tessera-configuration-close"
                    iconOnly: true
                    icon: "close"
                    severity: PSeverity.Secondary
                    text: true
                    tooltip: UiTexts.tr("common.close")
                    onPressed: if (root.dialog) root.dialog.done(undefined)
                }
            }
            TesseraConfigurationPage {
                Layout.fillWidth: true
                narrow: true
            }
        }
    }
}
