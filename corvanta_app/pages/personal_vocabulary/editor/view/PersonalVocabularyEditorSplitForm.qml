import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.PersonalVocabularyEditor

// The split popup's form: the words per section (digits only, kept by the controller between
// openings) and the button that closes the popup with "split".
ColumnLayout {
    id: root

    required property PersonalVocabularyEditorPageState pageState

    width: 340
    spacing: 0

    PTextController {
        id: sizeText
        text: root.pageState.sectionSizeText
    }

    Text {
        Layout.fillWidth: true
        text: UiTexts.tr("common.number.words.text")
        textFormat: Text.PlainText
        font.pixelSize: AppFontSizes.s16
        font.weight: Font.DemiBold
        color: AppDesignTheme.textPrimary
    }
    Item { Layout.preferredHeight: 20 }
    PInputGroup {
        Layout.fillWidth: true
        height: 40
        PInputText {
            objectName: "editor-import-section-size"
            PInputGroup.flex: 1
            controller: sizeText
            size: PSize.Medium
            placeholder: "common.number.hundred.hint"
            keyboardType: Qt.ImhDigitsOnly | Qt.ImhNoAutoUppercase
            onChanged: text => {
                root.pageState.sectionSizeText = text
                // Whatever is not a digit is dropped again at once.
                if (root.pageState.sectionSizeText !== text)
                    sizeText.replaceText(root.pageState.sectionSizeText)
            }
        }
        PButton {
            objectName: "editor-confirm-chapter-split"
            severity: PSeverity.Primary
            icon: "call_split"
            label: UiTexts.tr("common.split.words")
            onPressed: root.AppPopupMenuLayoutScope.choose("split")
        }
    }
}
