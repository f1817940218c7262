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
    TextField {
        objectName: "dictation-word-search-field"
        Layout.fillWidth: true
        focus: true
        placeholderText: UiTexts.tr("common.enter.word.orNumber")
        onTextEdited: if (root.model) root.model.setWordSearchQuery(text)
    }
    FilteredWordList {
        Layout.fillWidth: true
        Layout.fillHeight: true
        model: root.model
        onChosen: root.closeRequested()
    }
}
