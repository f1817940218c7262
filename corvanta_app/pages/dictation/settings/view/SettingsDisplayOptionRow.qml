import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Tessera
import Corvanta.Shell

// A bordered row with a checkbox, the label, an optional trailing control and, in a wide
// window, a chip with the hint (a key combination shown as written, or a text key).
Rectangle {
    id: root

    property string label
    property string hint
    property bool hintIsKey: false
    property bool value
    property Component trailing: null
    signal toggled(bool value)

    readonly property bool wide: root.Window.width >= 600
    Layout.fillWidth: true
    implicitHeight: 44
    radius: 8
    color: "transparent"
    border.color: ThemeController.design.border

    TapHandler { onTapped: root.toggled(!root.value) }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 10
        Rectangle {
            objectName: root.objectName + "-checkbox"
            implicitWidth: 24
            implicitHeight: 24
            radius: 6
            color: root.value ? ThemeController.design.primary : "transparent"
            border.color: root.value ? ThemeController.design.primary : ThemeController.design.borderStrong
            PIcon {
                anchors.centerIn: parent
                visible: root.value
                glyph: "check"
                size: 16
                color: "white"
            }
            TapHandler { onTapped: root.toggled(!root.value) }
        }
        PText {
            text: root.label
            elide: Text.ElideRight
            color: ThemeController.design.textPrimary
        }
        Loader {
            active: root.trailing !== null
            sourceComponent: root.trailing
        }
        Item { Layout.fillWidth: true }
        Rectangle {
            objectName: root.objectName + "-hint"
            visible: root.wide && root.hint !== ""
            implicitWidth: hintText.implicitWidth + 16
            implicitHeight: 24
            radius: 12
            color: ThemeController.design.surfaceMuted
            PText {
                id: hintText
                anchors.centerIn: parent
                text: root.hintIsKey ? root.hint : UiTexts.tr(root.hint)
                color: ThemeController.design.textMuted
                font.pixelSize: TesseraThemeProvider.textScaler.px(11)
            }
        }
    }
}
