import QtQuick
import QtQuick.Controls
import Tessera
import Corvanta.Shell

// The head of a today-section menu: the section's title and, when it has one, the book's.
Column {
    id: header

    property string title: ""
    property var subtitle: null
    property color titleColor: AppDesignTheme.textPrimary
    property color subtitleColor: AppDesignTheme.textMuted
    readonly property bool hasSubtitle: typeof subtitle === "string" && subtitle.trim() !== ""

    spacing: 3
    height: Math.max(hasSubtitle ? 48 : 28, implicitHeight)

    Text {
        width: header.width
        textFormat: Text.PlainText
        text: header.title
        color: header.titleColor
        font.bold: true
        font.pixelSize: AppFontSizes.s14
        elide: Text.ElideRight
        maximumLineCount: 1
        PToolTip { delay: 0; text: header.title; visible: titleHover.hovered && parent.truncated }
        HoverHandler { id: titleHover }
    }
    Text {
        visible: header.hasSubtitle
        width: header.width
        textFormat: Text.PlainText
        text: header.hasSubtitle ? header.subtitle : ""
        color: header.subtitleColor
        font.weight: Font.Medium
        font.pixelSize: AppFontSizes.s12
        elide: Text.ElideRight
        maximumLineCount: 1
        PToolTip { delay: 0; text: parent.text; visible: subtitleHover.hovered && parent.truncated }
        HoverHandler { id: subtitleHover }
    }
}
