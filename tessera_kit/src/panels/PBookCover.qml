import QtQuick
import Tessera

// A drawn book cover: the caller's background with an optional category, language label and
// icon over it.
Item {
    id: root
    property Component background: null
    property var category: undefined
    property var languageLabel: undefined
    // A Material glyph name or a Lucide code point.
    property var icon: undefined

    readonly property var metrics: PCardRules.coverMetrics(root.width)
    readonly property bool hasCategory: PCardRules.isPresent(root.category)
    readonly property bool hasLanguageLabel: PCardRules.isPresent(root.languageLabel)
    readonly property bool hasIcon: PCardRules.isPresent(root.icon)

    implicitWidth: 100
    // A caller's own height replaces this default of 1.28 x width.
    height: PCardRules.coverHeight(root.width, undefined)

    Loader {
        objectName: "p-book-cover-background"
        anchors.fill: parent
        sourceComponent: root.background
    }

    Column {
        x: root.metrics.side
        width: Math.max(0, root.width - 2 * root.metrics.side)
        y: root.metrics.top + (root.height - root.metrics.top - root.metrics.bottom - height) / 2

        CoverText {
            objectName: "p-book-cover-category"
            visible: root.hasCategory
            text: root.hasCategory ? String(root.category) : ""
            color: "white"
            font.pixelSize: TesseraThemeProvider.textScaler.px(root.metrics.categorySize)
            lineHeight: 1.04
        }
        Item { width: 1; height: root.metrics.categoryGap }
        CoverText {
            objectName: "p-book-cover-language"
            visible: root.hasLanguageLabel
            text: root.hasLanguageLabel ? String(root.languageLabel) : ""
            color: Qt.rgba(1, 1, 1, 0.88)
            font.pixelSize: TesseraThemeProvider.textScaler.px(root.metrics.labelSize)
            lineHeight: 1.0
        }
        Item { width: 1; height: root.metrics.iconGap }
        Item {
            visible: root.hasIcon
            anchors.horizontalCenter: parent.horizontalCenter
            width: root.metrics.iconBoxWidth
            height: root.metrics.iconBoxHeight
            PIcon {
                objectName: "p-book-cover-icon"
                anchors.centerIn: parent
                glyph: PNavigationRules.iconGlyph(root.icon)
                codePoint: PNavigationRules.iconCodePoint(root.icon)
                size: root.metrics.iconSize
                color: Qt.rgba(1, 1, 1, 0.96)
            }
        }
    }

    // One line, centred, shrunk to fit, with a dark drop shadow below and a light one above.
    component CoverText: Item {
        id: coverText
        property alias text: label.text
        property alias color: label.color
        property alias font: label.font
        property alias lineHeight: label.lineHeight
        width: parent ? parent.width : 0
        height: visible ? label.height : 0

        PText {
            id: label
            width: coverText.width
            horizontalAlignment: Text.AlignHCenter
            font.weight: Font.Bold
            maximumLineCount: 1
            wrapMode: Text.NoWrap
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 1
        }
        PDropShadow {
            anchors.fill: label
            source: label
            color: Qt.rgba(0, 0, 0, 0.42)
            verticalOffset: root.metrics.darkShadowOffset
            radius: root.metrics.darkShadowBlur
            samples: 9
            z: -1
        }
        PDropShadow {
            anchors.fill: label
            source: label
            color: Qt.rgba(1, 1, 1, 0.18)
            verticalOffset: root.metrics.lightShadowOffset
            radius: root.metrics.lightShadowBlur
            samples: 9
            z: -1
        }
    }
}
