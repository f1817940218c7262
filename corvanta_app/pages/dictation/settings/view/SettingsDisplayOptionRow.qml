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
    readonly property bool showsHint: root.wide && root.hint !== ""
    readonly property string hintText: root.hintIsKey ? root.hint : UiTexts.tr(root.hint)
    readonly property real textsWidth: Math.max(0, root.width - 24 - 34)
    readonly property real trailingWidth: trailingSlot.item ? trailingSlot.width + 10 : 0
    // The hint stays at the row's end while label, control and hint fit on one line; in a long
    // language it goes under the label, and both wrap rather than run past the row.
    readonly property bool hintInline: !root.showsHint
                                       || labelText.implicitWidth + root.trailingWidth
                                          + inlineHint.implicitWidth + 10 <= root.textsWidth
    readonly property real firstLineHeight: Math.max(24, labelText.height, trailingSlot.height)

    Layout.fillWidth: true
    implicitHeight: Math.max(44, 20 + root.firstLineHeight
                                 + (belowHint.visible ? 4 + belowHint.height : 0))
    radius: 8
    color: "transparent"
    border.color: ThemeController.design.border

    component HintChip: Rectangle {
        property real maximumWidth: -1
        implicitWidth: chipText.implicitWidth + 16
        width: maximumWidth >= 0 ? Math.min(implicitWidth, maximumWidth) : implicitWidth
        height: Math.max(24, chipText.height + 8)
        radius: 12
        color: ThemeController.design.surfaceMuted
        PText {
            id: chipText
            objectName: root.objectName + "-hint-text"
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 16
            text: root.hintText
            wrapMode: Text.Wrap
            color: ThemeController.design.textMuted
            font.pixelSize: TesseraThemeProvider.textScaler.px(11)
        }
    }

    TapHandler { onTapped: root.toggled(!root.value) }
    Item {
        x: 12
        y: 10
        width: Math.max(0, root.width - 24)
        height: root.height - 20

        Rectangle {
            objectName: root.objectName + "-checkbox"
            y: (root.firstLineHeight - height) / 2
            width: 24
            height: 24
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
            id: labelText
            objectName: root.objectName + "-label"
            x: 34
            y: (root.firstLineHeight - height) / 2
            width: Math.min(implicitWidth, Math.max(0, root.textsWidth - root.trailingWidth
                                                    - (inlineHint.visible ? inlineHint.width + 10 : 0)))
            text: root.label
            wrapMode: Text.Wrap
            color: ThemeController.design.textPrimary
        }
        Loader {
            id: trailingSlot
            x: labelText.x + labelText.width + 10
            y: (root.firstLineHeight - height) / 2
            active: root.trailing !== null
            sourceComponent: root.trailing
        }
        HintChip {
            id: inlineHint
            objectName: root.objectName + "-hint"
            x: parent.width - width
            y: (root.firstLineHeight - height) / 2
            visible: root.showsHint && root.hintInline
        }
        HintChip {
            id: belowHint
            objectName: root.objectName + "-hint-below"
            x: 34
            y: root.firstLineHeight + 4
            maximumWidth: root.textsWidth
            visible: root.showsHint && !root.hintInline
        }
    }
}
