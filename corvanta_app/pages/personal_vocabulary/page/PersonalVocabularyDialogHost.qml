import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tessera
import Corvanta.Shell

// The vocabulary's name and tag dialogs: contents and actions for showAppDialog. A name is
// confirmed only when it is not blank; the tag dialog adds what is still typed, split at "," and
// "，".
QtObject {
    id: host

    property string hint: ""
    property string initialValue: ""
    property var tags: []
    property var suggestions: []

    function splitTags(text) {
        return text.split(/[,，]/).map(part => part.trim()).filter(part => part.length > 0)
    }

    readonly property Component nameContent: Component {
        TextField {
            id: field
            property var dialog: null
            objectName: "personal-vocabulary-name-field"
            implicitWidth: 320
            text: host.initialValue
            placeholderText: UiTexts.tr(host.hint)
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
        ColumnLayout {
            property var dialog: null
            spacing: 8
            Flow {
                Layout.preferredWidth: 320
                spacing: 6
                Repeater {
                    model: host.tags
                    PTag {
                        required property var modelData
                        required property int index
                        objectName: "personal-vocabulary-tag-chip-" + index
                        text: modelData
                    }
                }
            }
            TextField {
                objectName: "personal-vocabulary-tag-field"
                Layout.preferredWidth: 320
                placeholderText: UiTexts.tr("common.enter.select.search")
                onTextChanged: host.initialValue = text
            }
            Flow {
                Layout.preferredWidth: 320
                spacing: 6
                Repeater {
                    model: host.suggestions
                    PButton {
                        required property var modelData
                        label: modelData
                        size: PSize.Small
                        severity: PSeverity.Secondary
                        onPressed: if (host.tags.indexOf(modelData) < 0) host.tags = host.tags.concat([modelData])
                    }
                }
            }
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
                onPressed: if (parent.dialog) parent.dialog.done(undefined)
            }
            PButton {
                objectName: "personal-vocabulary-tag-save"
                label: UiTexts.tr("common.save.action")
                onPressed: if (parent.dialog) parent.dialog.done(host.tags.concat(host.splitTags(host.initialValue)))
            }
        }
    }
}
