import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.PersonalVocabulary
import Corvanta.PersonalVocabularyEditor

// The audio popup's content: the speech language (a two-column grid of the languages), the
// voices (checkboxes that keep the popup open) and the button that starts the batch.
ColumnLayout {
    id: root

    required property PersonalVocabularyEditorPageState pageState
    readonly property bool busy: root.pageState.isGeneratingAllAudio
    readonly property int revision: root.pageState.revision

    spacing: 0

    AppAnchoredPopupMenu {
        id: languageMenu
        objectName: "editor-language-popup"
        Layout.fillWidth: true
        Layout.preferredHeight: 40
        label: "language.label"
        enabled: !root.busy
        openOnTap: true
        arrowAlignment: AppPopupMenuArrowAlignment.Anchor
        child: PersonalVocabularyEditorPopupTrigger {
            enabled: !root.busy
            bordered: true
            expand: true
            icon: "language"
            text: root.revision >= 0 ? root.pageState.languageLabel : ""
            Accessible.name: UiTexts.tr("language.label")
        }
        items: [
            AppPopupMenuContent {
                minHeight: root.pageState.languageGridRows() * 44
                           + (root.pageState.languageGridRows() - 1) * 5
                content: Component {
                    Row {
                        spacing: 24
                        Repeater {
                            model: 2
                            Column {
                                required property int index
                                spacing: 5
                                Repeater {
                                    model: root.pageState.languageColumn(index)
                                    PButton {
                                        required property var modelData
                                        objectName: "editor-language-option-" + modelData.id
                                        width: 150
                                        height: 44
                                        text: true
                                        severity: PSeverity.Secondary
                                        contentAlignment: Qt.AlignLeft | Qt.AlignVCenter
                                        label: modelData.label
                                        Accessible.name: modelData.label
                                        onPressed: AppPopupMenuLayoutScope.choose(modelData.id)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        ]
        onSelected: value => root.pageState.changeLanguage(value)
    }
    Item { Layout.preferredHeight: 10 }
    AppAnchoredPopupMenu {
        id: speakerMenu
        objectName: "editor-speaker-popup"
        Layout.fillWidth: true
        Layout.preferredHeight: 40
        label: "vocabularyEditor.speaker"
        enabled: !root.busy
        openOnTap: true
        arrowAlignment: AppPopupMenuArrowAlignment.Anchor
        child: PersonalVocabularyEditorPopupTrigger {
            enabled: !root.busy
            bordered: true
            expand: true
            icon: "record_voice_over"
            text: root.revision >= 0 ? root.pageState.speakerSummary : ""
            Accessible.name: UiTexts.tr("common.value.choice", [UiTexts.tr("vocabularyEditor.speaker")])
        }
        items: [
            AppPopupMenuContent {
                content: Component {
                    Column {
                        width: 260
                        Repeater {
                            model: root.revision >= 0 ? root.pageState.speakers() : []
                            SpeakerCheckboxMenuItem {
                                required property var modelData
                                objectName: "editor-speaker-option-" + modelData.name
                                width: 260
                                label: modelData.label
                                checked: modelData.selected
                                enabled: !root.busy
                                changeCallback: requested => root.pageState.setSpeakerSelected(modelData.name, requested)
                            }
                        }
                    }
                }
            }
        ]
    }
    Item { Layout.preferredHeight: 20 }
    PButton {
        objectName: "editor-confirm-generate-audio"
        Layout.fillWidth: true
        severity: PSeverity.Primary
        icon: "graphic_eq"
        label: UiTexts.tr("vocabularyEditor.generate.audio")
        tooltip: "vocabularyEditor.generate.audio"
        onPressed: root.AppPopupMenuLayoutScope.choose("generate_audio")
    }
}
