import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.PersonalVocabulary

// The translation popup's three entries: the source and target language choosers, a divider and
// the confirm button, 240 wide. Confirming closes it with the two languages (`selected`); a
// popup dismissed otherwise gives nothing. `disabled` locks the choosers, not the button.
Popup {
    id: popup
    objectName: "personal-vocabulary-translation-popup"

    property string sourceLanguage: ""
    property string targetLanguage: ""
    property bool disabled: false
    // The confirm button's name, for callers with one popup per row.
    property string confirmName: "personal-vocabulary-translation-confirm"
    property string currentSource: sourceLanguage
    property string currentTarget: targetLanguage

    signal selected(var selection)

    onAboutToShow: {
        popup.currentSource = popup.sourceLanguage
        popup.currentTarget = popup.targetLanguage
    }

    width: 240 + leftPadding + rightPadding
    padding: 8
    modal: false
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle {
        radius: 12
        color: AppDesignTheme.surface
        border.color: AppDesignTheme.border
    }

    contentItem: ColumnLayout {
        spacing: 0
        ColumnLayout {
            Layout.preferredWidth: 240
            Layout.minimumHeight: 104
            spacing: 8
            PDropdown {
                objectName: "personal-vocabulary-translation-source"
                Layout.fillWidth: true
                Layout.preferredHeight: 40
                options: PersonalVocabularyTranslationLanguages.options()
                optionLabel: value => PersonalVocabularyTranslationLanguages.labelOf(value)
                value: popup.currentSource
                disabled: popup.disabled
                onChanged: value => { if (value) popup.currentSource = value }
            }
            PDropdown {
                objectName: "personal-vocabulary-translation-target"
                Layout.fillWidth: true
                Layout.preferredHeight: 40
                options: PersonalVocabularyTranslationLanguages.options()
                optionLabel: value => PersonalVocabularyTranslationLanguages.labelOf(value)
                value: popup.currentTarget
                disabled: popup.disabled
                onChanged: value => { if (value) popup.currentTarget = value }
            }
        }
        Item { Layout.preferredHeight: 16; Layout.fillWidth: true
            Rectangle { anchors.centerIn: parent; width: parent.width; height: 1; color: AppDesignTheme.border } }
        Item {
            Layout.preferredWidth: 240
            Layout.minimumHeight: 52
            PButton {
                objectName: popup.confirmName
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                icon: "translate"
                label: UiTexts.tr("common.confirmation.translation")
                onPressed: {
                    const selection = PersonalVocabularyTranslationLanguages.selection(popup.currentSource, popup.currentTarget)
                    popup.close()
                    popup.selected(selection)
                }
            }
        }
    }
}
