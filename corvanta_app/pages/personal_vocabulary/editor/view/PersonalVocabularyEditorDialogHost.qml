import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tessera
import Corvanta.Shell

// The editor's dialogs for showAppDialog: leaving with unsaved changes (cancel: none, do not
// save: false, save: true) and renaming the section (a name only when it is not blank).
QtObject {
    id: host

    property string message: ""
    property string initialValue: ""

    readonly property Component exitContent: Component {
        Text {
            property var dialog: null
            objectName: "personal-vocabulary-editor-exit-message"
            width: 360
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            text: UiTexts.tr(host.message)
            color: AppDesignTheme.textPrimary
            font.pixelSize: AppFontSizes.s15
        }
    }
    readonly property Component exitActions: Component {
        RowLayout {
            id: exitRow
            property var dialog: null
            spacing: 8
            PButton {
                objectName: "personal-vocabulary-editor-exit-cancel"
                label: UiTexts.tr("common.cancel")
                severity: PSeverity.Secondary
                onPressed: if (exitRow.dialog) exitRow.dialog.done(undefined)
            }
            PButton {
                objectName: "personal-vocabulary-editor-exit-discard"
                label: UiTexts.tr("common.do.not.save")
                severity: PSeverity.Danger
                onPressed: if (exitRow.dialog) exitRow.dialog.done(false)
            }
            PButton {
                objectName: "personal-vocabulary-editor-exit-save"
                label: UiTexts.tr("common.save.action")
                onPressed: if (exitRow.dialog) exitRow.dialog.done(true)
            }
        }
    }

    readonly property Component nameContent: Component {
        TextField {
            property var dialog: null
            objectName: "personal-vocabulary-editor-section-name-field"
            implicitWidth: 320
            text: host.initialValue
            placeholderText: UiTexts.tr("personalVocabulary.section.name.hint")
            focus: true
            Component.onCompleted: forceActiveFocus()
            onAccepted: if (dialog && text.trim().length > 0) dialog.done(text.trim())
            onTextChanged: host.initialValue = text
        }
    }
    readonly property Component nameActions: Component {
        RowLayout {
            id: nameRow
            property var dialog: null
            spacing: 8
            PButton {
                objectName: "personal-vocabulary-editor-section-name-cancel"
                label: UiTexts.tr("common.cancel")
                severity: PSeverity.Secondary
                onPressed: if (nameRow.dialog) nameRow.dialog.done(undefined)
            }
            PButton {
                objectName: "personal-vocabulary-editor-section-name-confirm"
                label: UiTexts.tr("common.confirm")
                onPressed: {
                    const name = host.initialValue.trim()
                    if (nameRow.dialog && name.length > 0)
                        nameRow.dialog.done(name)
                }
            }
        }
    }
}
