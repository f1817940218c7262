import QtQuick
import QtQuick.Controls.Basic
import Tessera

// The kit's tooltip: the box and text of the installed toolkit theme's tooltip, the text through
// the text scaler. A child of the item it explains.
ToolTip {
    id: root
    readonly property var look: TesseraThemeProvider.components

    delay: 500
    font.pixelSize: TesseraThemeProvider.textScaler.px(root.look.tooltipTextSize)
    contentItem: Text {
        text: root.text
        textFormat: Text.PlainText
        font: root.font
        color: root.look.tooltipTextColor
        wrapMode: Text.Wrap
    }
    background: Rectangle {
        color: root.look.tooltipBackground
        radius: root.look.tooltipRadius
    }
}
