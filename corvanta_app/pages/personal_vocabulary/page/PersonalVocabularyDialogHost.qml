import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tessera
import Corvanta.Shell

// The vocabulary's name and tag dialogs: contents and actions for showAppDialog. A name is
// confirmed only when it is not blank; the tag dialog answers its chips and the text still typed,
// which the controller splits and appends.
QtObject {
    id: host

    property string hint: ""
    property string initialValue: ""
    property var tags: []
    property var suggestions: []
    property var tagField: null

    readonly property Component nameContent: Component {
        TextField {
            id: field
            property var dialog: null
            objectName: "personal-vocabulary-name-field"
            implicitWidth: 320
            text: host.initialValue
            PFieldPlaceholder { text: UiTexts.tr(host.hint) }
            focus: true
            Component.onCompleted: forceActiveFocus()
            onAccepted: if (dialog && text.trim().length > 0) dialog.done(text.trim())
            onTextChanged: host.initialValue = text
        }
    }
    readonly property Component nameActions: Component {
        RowLayout {
            property var dialog: null
            spacing: 8
            PButton {
                objectName: "personal-vocabulary-name-cancel"
                label: UiTexts.tr("common.cancel")
                severity: PSeverity.Secondary
                onPressed: if (parent.dialog) parent.dialog.done(undefined)
            }
            PButton {
                objectName: "personal-vocabulary-name-confirm"
                label: UiTexts.tr("common.confirm")
                onPressed: {
                    const name = host.initialValue.trim()
                    if (parent.dialog && name.length > 0)
                        parent.dialog.done(name)
                }
            }
        }
    }

    readonly property Component tagContent: Component {
        PAutoComplete {
            id: tagAuto
            property var dialog: null
            objectName: "personal-vocabulary-tag-field"
            implicitWidth: 320
            multiple: true
            values: host.tags
            suggestions: host.suggestions
            itemLabel: v => v
            placeholder: UiTexts.tr("common.enter.select.search")
            onSelectionChanged: values => host.tags = values
            Component.onCompleted: host.tagField = tagAuto
            Component.onDestruction: if (host.tagField === tagAuto) host.tagField = null
        }
    }
    readonly property Component tagActions: Component {
        RowLayout {
            property var dialog: null
            spacing: 8
            PButton {
                objectName: "personal-vocabulary-tag-cancel"
                label: UiTexts.tr("common.cancel")
                severity: PSeverity.Secondary
                onPressed: {
                    if (host.tagField)
                        host.tagField.hideOverlay()
                    if (parent.dialog)
                        parent.dialog.done(undefined)
                }
            }
            PButton {
                objectName: "personal-vocabulary-tag-save"
                label: UiTexts.tr("common.save.action")
                onPressed: {
                    const dialog = parent.dialog
                    const answer = { tags: host.tags,
                                     typed: host.tagField ? host.tagField.textController.text : "" }
                    if (host.tagField)
                        host.tagField.hideOverlay()
                    // The suggestion list closes first; the dialog closes after that turn.
                    Qt.callLater(() => { if (dialog) dialog.done(answer) })
                }
            }
        }
    }
}
