import QtQuick
import Tessera
import Corvanta.Shell

// One classmate's shared note: the author, the thumbs-up, copy and report buttons, the note's
// text and its time and length. Every text here comes from another learner, so all of it is
// plain text.
Rectangle {
    id: card

    property var note: ({})
    property int index: 0
    signal likeRequested()
    signal copyRequested()
    signal reportRequested()

    objectName: "classmate-note-card-" + card.index
    implicitHeight: content.implicitHeight + 28
    radius: 8
    color: AppDesignTheme.surface
    border.color: AppDesignTheme.border

    Column {
        id: content
        x: 14
        y: 14
        width: card.width - 28
        spacing: 10

        Row {
            width: parent.width
            spacing: 6

            PIcon {
                anchors.verticalCenter: parent.verticalCenter
                glyph: "person"
                size: 18
                color: AppDesignTheme.textSecondary
            }
            Text {
                objectName: "classmate-note-author-" + card.index
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 24 - likeButton.width - count.width - copyButton.width
                       - reportButton.width - 5 * parent.spacing
                text: card.note.userEmail || ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.weight: Font.DemiBold
                color: AppDesignTheme.textPrimary
            }
            PButton {
                id: likeButton
                objectName: "classmate-note-like-" + card.index
                anchors.verticalCenter: parent.verticalCenter
                text: true
                icon: card.note.thumbed ? "thumb_up" : "thumb_up_off_alt"
                severity: card.note.thumbed ? PSeverity.Primary : PSeverity.Secondary
                tooltip: "common.like"
                onPressed: card.likeRequested()
            }
            Text {
                id: count
                objectName: "classmate-note-thumbs-" + card.index
                anchors.verticalCenter: parent.verticalCenter
                text: String(card.note.thumbsCount || 0)
                textFormat: Text.PlainText
                color: AppDesignTheme.textSecondary
            }
            PButton {
                id: copyButton
                objectName: "classmate-note-copy-" + card.index
                anchors.verticalCenter: parent.verticalCenter
                text: true
                icon: "content_copy"
                severity: PSeverity.Secondary
                tooltip: "common.copy"
                onPressed: card.copyRequested()
            }
            PButton {
                id: reportButton
                objectName: "classmate-note-report-" + card.index
                anchors.verticalCenter: parent.verticalCenter
                text: true
                icon: "flag"
                severity: PSeverity.Danger
                tooltip: "common.confirm.report"
                onPressed: card.reportRequested()
            }
        }

        Rectangle { width: parent.width; height: 1; color: AppDesignTheme.border }

        TextEdit {
            objectName: "classmate-note-text-" + card.index
            width: parent.width
            text: card.note.plainText || ""
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            color: AppDesignTheme.textPrimary
            font.pixelSize: TesseraThemeProvider.textScaler.px(14)
            // A line height of 1.6 for a text that cannot set one directly.
            topPadding: font.pixelSize * 0.3
            bottomPadding: font.pixelSize * 0.3
        }

        Row {
            width: parent.width
            spacing: 12
            Text {
                text: card.note.updatedTime || ""
                textFormat: Text.PlainText
                color: AppDesignTheme.textSecondary
                font.pixelSize: TesseraThemeProvider.textScaler.px(12)
            }
            Text {
                text: UiTexts.tr("common.total.value.characters", [card.note.noteCharNumber || 0])
                textFormat: Text.PlainText
                color: AppDesignTheme.textSecondary
                font.pixelSize: TesseraThemeProvider.textScaler.px(12)
            }
        }
    }
}
