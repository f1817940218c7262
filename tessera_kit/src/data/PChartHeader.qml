import QtQuick
import Tessera

// A chart's header: the icon in a tinted box beside the title over the subtitle. The texts
// arrive translated.
Item {
    id: root
    property string icon: ""
    property int iconCodePoint: 0
    property string title: ""
    property string subtitle: ""
    // Unset: the theme's primary colour.
    property var color: undefined

    readonly property var theme: TesseraThemeProvider.data
    readonly property color effectiveColor: root.color !== undefined && root.color !== null
                                            ? root.color : root.theme.primaryColor
    implicitWidth: 38 + 12 + Math.max(titleText.implicitWidth, subtitleText.implicitWidth)
    implicitHeight: Math.max(38, texts.implicitHeight)

    Rectangle {
        id: iconBox
        objectName: "p-chart-header-icon-box"
        width: 38
        height: 38
        radius: 8
        color: PChartLook.headerTint(root.effectiveColor)
        PIcon {
            objectName: "p-chart-header-icon"
            anchors.centerIn: parent
            glyph: root.icon
            codePoint: root.iconCodePoint
            size: 19
            color: root.effectiveColor
        }
    }

    Column {
        id: texts
        x: 50
        width: Math.max(0, root.width - x)
        spacing: 4
        PText {
            id: titleText
            objectName: "p-chart-header-title"
            width: parent.width
            text: root.title
            color: root.theme.textColor
            font.pixelSize: TesseraThemeProvider.textScaler.px(15)
            wrapMode: Text.Wrap
        }
        PText {
            id: subtitleText
            objectName: "p-chart-header-subtitle"
            width: parent.width
            text: root.subtitle
            color: root.theme.textSecondaryColor
            font.pixelSize: TesseraThemeProvider.textScaler.px(12)
            lineHeight: 1.45
            wrapMode: Text.Wrap
        }
    }
}
