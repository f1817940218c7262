import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell

// The content and buttons of the note editor page's unsaved-changes dialog: cancel stays
// (none), do not save closes (false), save saves first (true).
QtObject {
    readonly property Component content: Component {
        Text {
            property var dialog: null
            objectName: "learning-note-unsaved-message"
            width: 320
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            text: UiTexts.tr("common.unsaved.changes.message")
            color: AppDesignTheme.textPrimary
            font.pixelSize: AppFontSizes.s15
        }
    }
    readonly property Component actions: Component {
        RowLayout {
            id: row
            property var dialog: null
            spacing: 8
            PButton {
                objectName: "learning-note-unsaved-cancel"
                label: UiTexts.tr("common.cancel")
                severity: PSeverity.Secondary
                onPressed: if (row.dialog) row.dialog.done(undefined)
            }
            PButton {
                objectName: "learning-note-unsaved-discard"
                label: UiTexts.tr("common.do.not.save")
                severity: PSeverity.Danger
                onPressed: if (row.dialog) row.dialog.done(false)
            }
            PButton {
                objectName: "learning-note-unsaved-save"
                label: UiTexts.tr("common.save")
                onPressed: if (row.dialog) row.dialog.done(true)
            }
        }
    }
}
