import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.PersonalVocabularyEditor

// One import section's card header: the toggle, the title (edited in place), the word count
// with the share of rows that have audio, and the delete button.
Item {
    id: root

    required property PersonalVocabularyEditorPageState pageState
    property int index: 0
    property bool compact: false
    property bool expanded: false
    readonly property var section: root.pageState.revision >= 0 ? root.pageState.importSection(root.index) : ({})

    signal toggle()
    signal remove()

    objectName: "editor-import-section-header-" + root.index
    implicitHeight: card.height + (root.index === 0 ? 15 : 0)

    Rectangle {
        id: card
        y: root.index === 0 ? 15 : 0
        width: parent.width
        height: 64
        radius: 12
        color: AppDesignTheme.surface
        border.width: 1
        border.color: AppDesignTheme.border
        // An open section on the wide layout joins its rows: square bottom corners.
        Rectangle {
            visible: root.expanded && !root.compact
            anchors.bottom: parent.bottom
            width: parent.width
            height: 12
            color: parent.color
            Rectangle { width: 1; height: parent.height; color: AppDesignTheme.border }
            Rectangle { anchors.right: parent.right; width: 1; height: parent.height; color: AppDesignTheme.border }
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            spacing: 0
            PButton {
                objectName: "editor-import-section-toggle-" + root.index
                severity: PSeverity.Secondary
                size: PSize.Large
                text: true
                iconOnly: true
                icon: root.expanded ? "expand_less" : "expand_more"
                tooltip: root.expanded ? "common.collapse.chapter" : "common.expand.chapter"
                onPressed: root.toggle()
            }
            Item { implicitWidth: root.compact ? 6 : 10 }
            PersonalVocabularyEditorSectionTitleField {
                objectName: "editor-import-section-name-" + root.index
                Layout.fillWidth: true
                value: root.section.name || ""
                onEdited: text => root.pageState.setImportSectionName(root.index, text)
            }
            ColumnLayout {
                Layout.minimumWidth: root.compact ? 0 : 128
                spacing: 0
                Row {
                    Layout.alignment: Qt.AlignRight
                    spacing: root.compact ? 8 : 20
                    Text {
                        objectName: "editor-import-section-words-" + root.index
                        text: UiTexts.tr("common.value.words.text", [root.section.totalWords || 0])
                        textFormat: Text.PlainText
                        font.bold: true
                        font.pixelSize: root.compact ? AppFontSizes.s13 : AppFontSizes.s18
                        color: AppDesignTheme.textPrimary
                    }
                    Text {
                        objectName: "editor-import-section-audio-" + root.index
                        text: (root.section.percent || 0) + " %"
                        textFormat: Text.PlainText
                        font.bold: true
                        font.pixelSize: root.compact ? AppFontSizes.s13 : AppFontSizes.s18
                        color: AppDesignTheme.textPrimary
                    }
                }
            }
            Item { implicitWidth: 4 }
            PButton {
                objectName: "editor-import-section-delete-" + root.index
                severity: PSeverity.Danger
                text: true
                iconOnly: true
                icon: "delete"
                tooltip: "personalVocabulary.delete.section.title"
                onPressed: root.remove()
            }
        }
    }
}
