import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.Login

// The brand above the login card: the two-colour logo word, the three brand marks and the
// product's name.
Column {
    id: root

    property var metrics

    function tr(key) { return UiTexts.tr(key) }

    readonly property bool compact: root.metrics ? root.metrics.compact : false
    spacing: 0

    Item {
        id: logoBox
        width: root.width
        height: logo.implicitHeight * logo.fit
        Accessible.role: Accessible.StaticText
        Accessible.name: root.tr("app.brand.name")
        Row {
            id: logo
            objectName: "login-brand-logo"
            // Scaled down to fit when the word is wider than the space.
            readonly property real fit: implicitWidth > 0 ? Math.min(1, logoBox.width / implicitWidth) : 1
            anchors.centerIn: parent
            scale: fit
            Text {
                textFormat: Text.PlainText
                text: root.tr("app.brand.corv")
                color: "#FF0B7CF2"
                font.pixelSize: TesseraThemeProvider.textScaler.px(root.metrics ? root.metrics.logoFontSize : 50)
                font.weight: Font.Bold
                font.letterSpacing: 1.2
                Accessible.ignored: true
            }
            Text {
                textFormat: Text.PlainText
                text: root.tr("app.brand.anta")
                color: "#FFFF8A00"
                font.pixelSize: TesseraThemeProvider.textScaler.px(root.metrics ? root.metrics.logoFontSize : 50)
                font.weight: Font.Bold
                font.letterSpacing: 1.2
                Accessible.ignored: true
            }
        }
    }
    Item { width: 1; height: root.compact ? 5 : 6 }
    Row {
        objectName: "login-brand-marks"
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 5
        LoginBrandDot { color: "#FF0B7CF2"; anchors.verticalCenter: parent.verticalCenter }
        LoginBrandDot { color: "#FF10B981"; anchors.verticalCenter: parent.verticalCenter }
        LoginBrandDash { color: "#FFFF8A00"; anchors.verticalCenter: parent.verticalCenter }
    }
    Item { width: 1; height: root.compact ? 12 : 10 }
    Text {
        objectName: "login-brand-subtitle"
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: root.tr("app.title")
        color: LoginPalette.title
        font.pixelSize: TesseraThemeProvider.textScaler.px(root.metrics ? root.metrics.titleFontSize : 48)
        font.weight: Font.Bold
        font.letterSpacing: root.compact ? 4 : 5
    }
}
