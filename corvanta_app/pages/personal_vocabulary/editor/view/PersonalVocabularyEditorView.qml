import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.PersonalVocabularyEditor

// The editor's frame: the top bar with the title (a rename button outside a new chapter) and
// the word search, the body with the toolbar, the batch progress, the column header and one
// main content (empty, no results, the flat word list or the import section list), and the
// floating add-word menu. It keeps nothing of its own: all it shows comes from the page state.
FocusScope {
    id: view
    objectName: "personal-vocabulary-editor-view"

    required property PersonalVocabularyEditorPageState pageState
    readonly property bool narrow: view.pageState.narrow
    readonly property int revision: view.pageState.revision

    function focusRow(rowId) {
        const list = mainContent.item ? mainContent.item.list : null
        if (!list)
            return
        list.positionViewAtEnd()
        Qt.callLater(() => {
            const row = view.findRow(list.contentItem, rowId)
            if (row)
                row.focusWord()
        })
    }
    function findRow(item, rowId) {
        if (!item)
            return null
        if (item.rowId === rowId && typeof item.focusWord === "function")
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = view.findRow(item.children[i], rowId)
            if (found)
                return found
        }
        return null
    }

    Connections {
        target: view.pageState
        function onFocusRowRequested(rowId) { view.focusRow(rowId) }
    }

    Rectangle {
        anchors.fill: parent
        color: AppDesignTheme.canvas
    }
    // A tap that no control takes ends the editing of a row field.
    MouseArea {
        anchors.fill: parent
        onPressed: mouse => {
            view.forceActiveFocus()
            mouse.accepted = false
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ToolPageAppBar {
            id: bar
            objectName: "personal-vocabulary-editor-app-bar"
            Layout.fillWidth: true
            showBack: true
            backButtonKey: "personal-vocabulary-editor-back-button"
            backgroundColor: AppDesignTheme.canvas
            expandTitle: view.narrow
            centerTitle: !view.narrow
            titleView: titleButton
            onBack: view.pageState.requestExit()
            search: ToolPageSearchConfig {
                controller: view.pageState.wordSearchController
                hintText: UiTexts.tr("personalVocabulary.editor.wordSearch.label")
                key: "personal-vocabulary-editor-search"
                fieldKey: "personal-vocabulary-editor-search-field"
                height: 40
                onChanged: text => view.pageState.setWordSearchQuery(text)
                onClear: view.pageState.clearWordSearchQuery()
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ColumnLayout {
                id: body
                objectName: "personal-vocabulary-editor-content-card"
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.topMargin: 5
                anchors.rightMargin: 20
                anchors.bottomMargin: 20
                spacing: 0

                PersonalVocabularyEditorWorkflowToolbar {
                    Layout.fillWidth: true
                    pageState: view.pageState
                }
                PersonalVocabularyEditorAudioProgress {
                    Layout.fillWidth: true
                    visible: view.pageState.audioGenerationTotal >= 1
                    pageState: view.pageState
                }
                PProgressBar {
                    objectName: "personal-vocabulary-editor-busy-bar"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 2
                    visible: view.pageState.isGeneratingAllAudio
                             && view.pageState.audioGenerationTotal === 0
                    severity: "primary"
                }
                PersonalVocabularyEditorWordTableHeader {
                    Layout.fillWidth: true
                    visible: view.pageState.showsTableHeader
                }
                Loader {
                    id: mainContent
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    sourceComponent: [emptyState, noResults, flatList, sectionList][view.pageState.mainContent]
                }
            }
        }
    }

    PersonalVocabularyEditorWordCreationMenu {
        id: addWordMenu
        objectName: "personal-vocabulary-editor-add-word-menu"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 30
        anchors.bottomMargin: 10
        width: 60
        height: 60
        pageState: view.pageState
        // The button takes no press: the menu around it does.
        child: PButton {
            objectName: "personal-vocabulary-editor-add-word-button"
            constraints: ({ minWidth: 60, minHeight: 60, maxWidth: 60, maxHeight: 60 })
            rounded: true
            raised: true
            severity: PSeverity.Primary
            size: PSize.Large
            icon: "add"
            iconSize: 24
            iconOnly: true
            Accessible.name: UiTexts.tr("common.add.word")
        }
    }

    Component {
        id: titleButton
        Rectangle {
            id: title
            readonly property string text: view.pageState.titleText
            implicitWidth: titleRow.implicitWidth + 16
            implicitHeight: Math.max(36, titleRow.implicitHeight + 8)
            radius: 12
            color: titleTap.containsMouse && view.pageState.titleTappable
                   ? Qt.rgba(AppDesignTheme.primary.r, AppDesignTheme.primary.g, AppDesignTheme.primary.b, 0.08)
                   : "transparent"
            Accessible.role: view.pageState.titleTappable ? Accessible.Button : Accessible.StaticText
            Accessible.name: view.pageState.titleTappable ? UiTexts.tr(view.pageState.titleActionLabel)
                                                          : title.text
            RowLayout {
                id: titleRow
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                spacing: 6
                Text {
                    objectName: "tool-page-title-" + title.text
                    Layout.fillWidth: view.narrow
                    Layout.maximumWidth: view.narrow ? -1 : Math.max(0, bar.width - 360)
                    text: title.text
                    textFormat: Text.PlainText
                    font.pixelSize: AppFontSizes.s15
                    font.bold: true
                    lineHeight: 1.2
                    color: AppDesignTheme.textPrimary
                    wrapMode: view.narrow ? Text.Wrap : Text.NoWrap
                    maximumLineCount: view.narrow ? 1000 : 1
                    elide: view.narrow ? Text.ElideNone : Text.ElideRight
                }
                PIcon {
                    visible: view.pageState.titleTappable
                    glyph: "edit"
                    size: AppFontSizes.s15
                    color: AppDesignTheme.primary
                }
            }
            MouseArea {
                id: titleTap
                objectName: "personal-vocabulary-editor-title-button"
                anchors.fill: parent
                hoverEnabled: true
                enabled: view.pageState.titleTappable
                cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: view.pageState.showRenameSectionDialog()
            }
            PToolTip {
                visible: titleTap.containsMouse && view.pageState.titleTappable
                text: UiTexts.tr(view.pageState.titleActionLabel)
            }
        }
    }

    Component {
        id: emptyState
        PersonalVocabularyEditorEmptyState {
            objectName: "personal-vocabulary-editor-empty-state"
            messageKey: "vocabularyEditor.empty"
            clickable: true
            tappable: !view.pageState.isGeneratingAllAudio
            onTapped: view.narrow ? view.pageState.addWordMenuController.open()
                                  : view.pageState.wordCreationPopupController.open()
        }
    }
    Component {
        id: noResults
        PersonalVocabularyEditorEmptyState {
            objectName: "personal-vocabulary-editor-no-results"
            messageKey: "common.noMatching.words"
            tappable: false
        }
    }
    Component {
        id: flatList
        Item {
            readonly property alias list: list
            ListView {
                id: list
                objectName: "personal-vocabulary-editor-word-list"
                anchors.fill: parent
                readonly property bool fixedRows: view.pageState.usesFixedRows(list.width)
                clip: true
                model: view.pageState.visibleCount
                cacheBuffer: view.pageState.flatListCacheBuffer(list.width)
                topMargin: view.narrow ? 8 : 0
                bottomMargin: 200
                boundsBehavior: Flickable.StopAtBounds
                onMovementStarted: view.forceActiveFocus()
                delegate: PersonalVocabularyEditorWordRow {
                    required property int index
                    width: ListView.view.width
                    pageState: view.pageState
                    rowIndex: view.revision >= 0 ? view.pageState.visibleIndexAt(index) : -1
                    forceWideLayout: list.fixedRows
                }
                ScrollBar.vertical: PScrollBar {}
            }
        }
    }
    Component {
        id: sectionList
        PersonalVocabularyEditorImportSectionList {
            pageState: view.pageState
        }
    }
}
