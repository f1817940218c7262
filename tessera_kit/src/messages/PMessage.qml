import QtQuick
import Tessera

// A static inline notice tinted by its severity.
Item {
    id: root

    property int severity: PSeverity.Warning
    property string text: ""
    // A Material glyph name, or iconCodePoint for a Lucide icon.
    property string icon: ""
    property int iconCodePoint: 0
    property real iconSize: 18
    property real margin: 0
    property real horizontalPadding: 14
    property real verticalPadding: 10
    property font font: Qt.font({ pixelSize: 16, weight: Font.Normal })
    // Unset: the content colour.
    property var textColor: undefined
    property int crossAxisAlignment: Qt.AlignVCenter
    property real radius: 8

    readonly property var colors: PFeedbackStyle.messageColors(TesseraThemeProvider.severity,
                                                                root.severity)

    implicitWidth: iconItem.width + row.spacing + label.implicitWidth
                   + 2 * (root.horizontalPadding + root.margin)
    implicitHeight: row.implicitHeight + 2 * (root.verticalPadding + root.margin)

    Rectangle {
        id: box
        objectName: "p-message-box"
        anchors.fill: parent
        anchors.margins: root.margin
        radius: root.radius
        color: root.colors.background
        border.width: 1
        border.color: root.colors.border
    }

    Row {
        id: row
        x: root.margin + root.horizontalPadding
        y: root.margin + root.verticalPadding
        width: Math.max(0, root.width - 2 * (root.margin + root.horizontalPadding))
        spacing: 16

        PIcon {
            id: iconItem
            objectName: "p-message-icon"
            glyph: root.icon
            codePoint: root.iconCodePoint
            size: root.iconSize
            color: root.colors.content
            y: root.crossAxisAlignment === Qt.AlignTop ? 0
               : root.crossAxisAlignment === Qt.AlignBottom ? row.height - height
               : (row.height - height) / 2
        }

        PText {
            id: label
            objectName: "p-message-text"
            width: row.width - iconItem.width - row.spacing
            text: root.text
            font: Qt.font({ family: root.font.family, weight: root.font.weight,
                            italic: root.font.italic, letterSpacing: root.font.letterSpacing,
                            pixelSize: TesseraThemeProvider.textScaler.px(
                                root.font.pixelSize > 0 ? root.font.pixelSize : 16) })
            color: root.textColor !== undefined ? root.textColor : root.colors.content
            wrapMode: Text.Wrap
            y: root.crossAxisAlignment === Qt.AlignTop ? 0
               : root.crossAxisAlignment === Qt.AlignBottom ? row.height - height
               : (row.height - height) / 2
        }
    }
}
