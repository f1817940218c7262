import QtQuick
import Tessera
import Corvanta.Shell

// The chapter's name as the button that renames it, with the section and word counts beside it
// (the header) or beneath it (the phone's top bar). The name is data: it is shown as typed,
// never looked up as a text key.
Item {
    id: title

    property string name: ""
    property int sectionCount: 0
    property int wordCount: 0
    // Beneath the name, smaller and bold-named, as on the phone.
    property bool stacked: false
    property real maximumWidth: 10000

    signal renameRequested()

    readonly property string countText: UiTexts.trPlural("section.value", title.sectionCount)
                                        + " · " + UiTexts.trPlural("common.value.words", title.wordCount)
    implicitWidth: title.stacked ? Math.max(button.implicitWidth, counts.implicitWidth + 6)
                                 : button.implicitWidth + 10 + counts.implicitWidth
    implicitHeight: title.stacked ? button.implicitHeight + counts.implicitHeight
                                  : Math.max(button.implicitHeight, counts.implicitHeight)

    Item {
        id: button
        objectName: "personal-vocabulary-chapter-title"
        readonly property real available: title.stacked ? title.maximumWidth
                                                        : title.maximumWidth - 10 - counts.implicitWidth
        implicitWidth: Math.min(nameText.implicitWidth, Math.max(0, available - 6 - icon.size))
                       + 6 + icon.size
        implicitHeight: Math.max(nameText.implicitHeight, icon.size)
        width: implicitWidth
        height: implicitHeight
        anchors.verticalCenter: title.stacked ? undefined : parent.verticalCenter
        Accessible.role: Accessible.Button
        Accessible.name: UiTexts.tr("personalVocabulary.rename.chapter")
        Accessible.onPressAction: title.renameRequested()

        Text {
            id: nameText
            width: Math.min(implicitWidth, button.width - 6 - icon.size)
            anchors.verticalCenter: parent.verticalCenter
            text: title.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: AppFontSizes.s16
            font.bold: title.stacked
            lineHeight: 1.2
            color: AppDesignTheme.textPrimary
        }
        PIcon {
            id: icon
            anchors.left: nameText.right
            anchors.leftMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            glyph: "edit"
            size: AppFontSizes.s16
            color: AppDesignTheme.primary
        }
        HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
        TapHandler { onTapped: title.renameRequested() }
        PToolTip {
            visible: hover.hovered
            text: UiTexts.tr("personalVocabulary.rename.chapter")
        }
    }
    Text {
        id: counts
        objectName: "personal-vocabulary-chapter-counts"
        x: title.stacked ? 6 : button.width + 10
        y: title.stacked ? button.height : (title.height - height) / 2
        width: title.stacked ? Math.min(implicitWidth, title.maximumWidth - 6) : implicitWidth
        text: title.countText
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: title.stacked ? AppFontSizes.s13 : AppFontSizes.s16
        lineHeight: title.stacked ? 1 : 1.2
        color: title.stacked ? AppDesignTheme.textSecondary : AppDesignTheme.textPrimary
    }
}
