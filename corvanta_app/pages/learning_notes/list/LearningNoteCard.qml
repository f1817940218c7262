import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.WrongWords

// One of the learner's own notes: its number in the whole list, the word, edit and delete, the
// note's text (scrolling inside the card), its thumbs-ups, time and length, and copy, over the
// card's wave. The texts are the learner's, so all of them are plain text.
Rectangle {
    id: card

    property var note: ({})
    readonly property int number: card.note.number || 0
    readonly property color accent: card.note.accent || AppDesignTheme.primary
    signal editRequested()
    signal deleteRequested()
    signal copyRequested()

    objectName: "learning-note-card-" + card.number
    radius: 12
    color: AppDesignTheme.surface
    border.color: AppDesignTheme.border
    clip: true

    WrongWordCardWave {
        width: 112
        height: 112
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        enabled: false
        seed: card.number
        color: card.accent
    }

    TapHandler { onTapped: card.editRequested() }

    Item {
        id: header
        x: 16
        y: 14
        width: card.width - 32
        height: 40

        Rectangle {
            id: badge
            objectName: "learning-note-number-" + card.number
            width: 36
            height: 36
            anchors.verticalCenter: parent.verticalCenter
            radius: 8
            color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.1)
            Text {
                anchors.centerIn: parent
                text: String(card.number)
                textFormat: Text.PlainText
                font.bold: true
                color: card.accent
            }
        }
        Text {
            objectName: "learning-note-word-" + card.number
            anchors.left: badge.right
            anchors.leftMargin: 10
            anchors.right: editButton.left
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            text: card.note.word || ""
            textFormat: Text.PlainText
            font.bold: true
            font.pixelSize: AppFontSizes.s16
            color: AppDesignTheme.textPrimary
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        PButton {
            id: editButton
            objectName: "learning-note-edit-" + card.number
            anchors.right: deleteButton.left
            anchors.verticalCenter: parent.verticalCenter
            text: true
            icon: "edit"
            severity: PSeverity.Secondary
            tooltip: "common.edit"
            onPressed: card.editRequested()
        }
        PButton {
            id: deleteButton
            objectName: "learning-note-delete-" + card.number
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: true
            icon: "delete_outline"
            severity: PSeverity.Danger
            tooltip: "common.delete"
            onPressed: card.deleteRequested()
        }
    }

    Rectangle {
        id: divider
        x: 16
        y: header.y + header.height + 8
        width: card.width - 32
        height: 1
        color: AppDesignTheme.border
    }

    Flickable {
        id: body
        x: 16
        y: divider.y + 10
        width: card.width - 32
        height: footer.y - y - 8
        contentHeight: noteText.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        TextEdit {
            id: noteText
            objectName: "learning-note-text-" + card.number
            width: body.width
            text: card.note.plainText || ""
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            color: AppDesignTheme.textPrimary
            font.pixelSize: TesseraThemeProvider.textScaler.px(14)
            // A line height of 1.55 for a text that cannot set one directly.
            topPadding: font.pixelSize * 0.275
            bottomPadding: font.pixelSize * 0.275
        }
    }

    Row {
        id: footer
        x: 16
        y: card.height - height - 10
        width: card.width - 32
        height: 36
        spacing: 10

        Row {
            anchors.verticalCenter: parent.verticalCenter
            visible: (card.note.thumbsCount || 0) > 0
            spacing: 4
            PIcon {
                anchors.verticalCenter: parent.verticalCenter
                glyph: "thumb_up"
                size: 16
                color: AppDesignTheme.textSecondary
            }
            Text {
                objectName: "learning-note-thumbs-" + card.number
                anchors.verticalCenter: parent.verticalCenter
                text: String(card.note.thumbsCount || 0)
                textFormat: Text.PlainText
                color: AppDesignTheme.textSecondary
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, footer.width - lengthText.width - copyButton.width - 40
                                - ((card.note.thumbsCount || 0) > 0 ? 50 : 0))
            text: card.note.updatedTime || ""
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            color: AppDesignTheme.textSecondary
            font.pixelSize: TesseraThemeProvider.textScaler.px(12)
        }
        Text {
            id: lengthText
            anchors.verticalCenter: parent.verticalCenter
            text: UiTexts.tr("common.value.character", [card.note.noteCharNumber || 0])
            textFormat: Text.PlainText
            color: AppDesignTheme.textSecondary
            font.pixelSize: TesseraThemeProvider.textScaler.px(12)
        }
        PButton {
            id: copyButton
            objectName: "learning-note-copy-" + card.number
            anchors.verticalCenter: parent.verticalCenter
            text: true
            icon: "content_copy"
            severity: PSeverity.Secondary
            tooltip: "common.copy"
            onPressed: card.copyRequested()
        }
    }
}
