import QtQuick
import Tessera

// The two-coloured product name on one line, scaled down (never up) to fit maxWidth.
Item {
    id: root
    property string logoFirst: ""
    property string logoSecond: ""
    property real fontSize: 36
    // 0 leaves the logo at its natural size.
    property real maxWidth: 0
    readonly property real fitScale: PSplashLogic.fitScale(root.maxWidth, row.implicitWidth)

    implicitWidth: row.implicitWidth * root.fitScale
    implicitHeight: row.implicitHeight * root.fitScale
    clip: true

    component LogoRun: PText {
        font.family: PSplashLogic.logoFamily
        font.weight: Font.Bold
        font.letterSpacing: PSplashLogic.logoLetterSpacing
        font.pixelSize: TesseraThemeProvider.textScaler.px(root.fontSize)
        lineHeight: 1.0
        wrapMode: Text.NoWrap
        visible: text.length > 0
    }

    Row {
        id: row
        scale: root.fitScale
        transformOrigin: Item.TopLeft

        LogoRun {
            objectName: "p-splash-logo-first"
            text: root.logoFirst
            color: PSplashLogic.blue
        }
        LogoRun {
            objectName: "p-splash-logo-second"
            text: root.logoSecond
            color: PSplashLogic.orange
        }
    }
}
