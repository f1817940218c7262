import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.PersonalVocabularyEditor

// The rows divided into import sections: per section a card header (toggle, title field, word
// count and audio share, delete), and for an open section its rows, as a table from 760 px on
// and as word cards below. Only the first section starts open.
Item {
    id: root
    objectName: "personal-vocabulary-editor-import-section-list"

    required property PersonalVocabularyEditorPageState pageState
    readonly property alias list: list
    readonly property bool compact: listState.compact

    PersonalVocabularyEditorImportSectionListState {
        id: listState
        pageState: root.pageState
        width: root.width
    }
    Connections {
        target: root.pageState
        function onSectionRemoved(index) { listState.sectionDeleted(index) }
    }

    ListView {
        id: list
        anchors.fill: parent
        clip: true
        model: listState.entries
        bottomMargin: 15
        cacheBuffer: root.compact ? 280 : 84
        boundsBehavior: Flickable.StopAtBounds
        onMovementStarted: root.forceActiveFocus()
        ScrollBar.vertical: PScrollBar {}
        delegate: Loader {
            id: entry
            required property var modelData
            width: ListView.view.width
            sourceComponent: entry.modelData.kind === "header" ? header
                             : entry.modelData.kind === "tableHeader" ? tableHeader
                             : entry.modelData.kind === "wordRow" ? (root.compact ? mobileRow : wideRow)
                             : spacing
            Component {
                id: header
                PersonalVocabularyEditorImportSectionHeader {
                    width: entry.width
                    pageState: root.pageState
                    index: entry.modelData.sectionIndex
                    compact: root.compact
                    expanded: listState.isExpanded(entry.modelData.sectionIndex)
                    onToggle: listState.toggle(entry.modelData.sectionIndex)
                    onRemove: root.pageState.confirmRemoveImportSectionAt(entry.modelData.sectionIndex)
                }
            }
            Component {
                id: tableHeader
                Rectangle {
                    width: entry.width
                    height: 46
                    color: AppDesignTheme.surface
                    Rectangle { width: 1; height: parent.height; color: AppDesignTheme.border }
                    Rectangle { anchors.right: parent.right; width: 1; height: parent.height; color: AppDesignTheme.border }
                    PersonalVocabularyEditorWordTableHeader {
                        objectName: "editor-import-table-header-" + entry.modelData.sectionIndex
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.leftMargin: 30
                        anchors.rightMargin: 30
                        height: 45
                        rowHeight: 45
                        actionsWidth: 140
                        fontSize: AppFontSizes.s16
                        fontWeight: Font.Bold
                    }
                }
            }
            Component {
                id: wideRow
                PersonalVocabularyEditorWordRow {
                    width: entry.width
                    pageState: root.pageState
                    rowIndex: entry.modelData.wordIndex
                    preview: true
                    isLast: entry.modelData.isLast
                }
            }
            Component {
                id: mobileRow
                Column {
                    objectName: "editor-import-mobile-word-" + entry.modelData.wordIndex
                    width: entry.width
                    Item { width: 1; height: entry.modelData.position === 0 ? 15 : 10 }
                    PersonalVocabularyEditorWordRow {
                        width: parent.width
                        pageState: root.pageState
                        rowIndex: entry.modelData.wordIndex
                        forceMobileLayout: true
                    }
                }
            }
            Component {
                id: spacing
                Item { width: entry.width; height: 20 }
            }
        }
    }
}
