import QtQuick
import Corvanta.Shell

// The filter bar: language tabs over the two kinds of book, then a divider.
Column {
    id: root
    property int selectedType: 0
    property string selectedLanguage: ""
    property var languages: []
    signal typeSelected(int type)
    signal languageSelected(string value)

    topPadding: 4
    bottomPadding: 4

    Soft3DFilterRow {
        x: 12
        width: root.width - 24
        Repeater {
            model: root.languages
            delegate: Soft3DFilterTab {
                required property var modelData
                objectName: "article-listening-language-" + modelData.value
                label: modelData.label
                selected: root.selectedLanguage === modelData.value
                onTap: root.languageSelected(modelData.value)
            }
        }
    }
    Soft3DFilterRow {
        x: 12
        width: root.width - 24
        Soft3DFilterTab {
            objectName: "article-listening-type-article"
            label: UiTexts.tr("common.exam.listening.materials")
            selected: root.selectedType === 0
            onTap: root.typeSelected(0)
        }
        Soft3DFilterTab {
            objectName: "article-listening-type-book"
            label: UiTexts.tr("common.literary.classics")
            selected: root.selectedType === 1
            onTap: root.typeSelected(1)
        }
    }
    Item { width: 1; height: 8 }
    Rectangle {
        x: 20
        width: root.width - 40
        height: 1
        color: AppDesignTheme.border
    }
}
