import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Tessera
import Corvanta.Shell
import Corvanta.DictationSettings

// The word search: a header, the search field and the filtered list.
ColumnLayout {
    id: root

    property DictationSettingsTabsModel model
    signal closeRequested()

    // The dialog is made with the row, long before it opens: the field takes the keys on opening.
    function focusSearch() { searchField.field.forceActiveFocus() }
    function clearSearch() { if (searchField.effectiveController) searchField.effectiveController.clear() }

    spacing: 10
    RowLayout {
        Layout.fillWidth: true
        PText {
            text: UiTexts.tr("dictation.settings.wordSearch.label")
            color: ThemeController.design.textPrimary
            font.weight: Font.Bold
            Layout.fillWidth: true
        }
        PButton {
            icon: "close"
            iconOnly: true
            text: true
            severity: PSeverity.Secondary
            onPressed: root.closeRequested()
        }
    }
    // No clear handler, so no clear button.
    PSearchField {
        id: searchField
        objectName: "dictation-word-search-field"
        Layout.fillWidth: true
        autofocus: true
        placeholder: UiTexts.tr("common.enter.word.orNumber")
        onChanged: text => { if (root.model) root.model.setWordSearchQuery(text) }
    }
    FilteredWordList {
        Layout.fillWidth: true
        Layout.fillHeight: true
        model: root.model
        onChosen: root.closeRequested()
    }
}
