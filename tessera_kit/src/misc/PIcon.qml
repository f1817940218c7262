import QtQuick
import Tessera

// An icon glyph: a Material icon by name, or a Lucide icon by code point.
Text {
    id: root
    property string glyph: ""
    property int codePoint: 0
    property real size: 20

    text: root.codePoint > 0 ? TesseraIcons.lucide(root.codePoint) : root.glyph
    textFormat: Text.PlainText
    font.family: root.codePoint > 0 ? TesseraIcons.lucideFamily : TesseraIcons.materialFamily
    font.pixelSize: root.size
    color: TesseraThemeProvider.data.textColor
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    width: root.size
    height: root.size
    Accessible.ignored: true
}
