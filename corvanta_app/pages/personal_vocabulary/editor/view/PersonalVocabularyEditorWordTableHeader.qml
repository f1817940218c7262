import QtQuick
import Corvanta.Shell

// The column header above the flat word list: 56 high with a bottom rule.
Item {
    id: root
    objectName: "personal-vocabulary-editor-table-header"

    property real actionsWidth: 168
    property string actionsLabel: "common.operations"
    property real rowHeight: 56
    property int fontSize: AppFontSizes.s14
    property int fontWeight: Font.DemiBold

    implicitHeight: root.rowHeight

    component HeaderText: Text {
        property string key: ""
        anchors.fill: parent
        verticalAlignment: Text.AlignVCenter
        text: UiTexts.tr(key)
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: root.fontSize
        font.weight: root.fontWeight
        color: AppDesignTheme.textSecondary
    }

    PersonalVocabularyEditorWordColumns {
        anchors.fill: parent
        actionsWidth: root.actionsWidth
        index: Component { HeaderText { key: "common.table.index" } }
        word: Component { HeaderText { key: "word.label" } }
        phonetic: Component { HeaderText { key: "phonetic.label" } }
        translation: Component { HeaderText { key: "common.shortcut.toggle.translation" } }
        voice: Component { HeaderText { key: "common.source" } }
        actions: Component {
            HeaderText {
                key: root.actionsLabel
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: AppDesignTheme.border
    }
}
