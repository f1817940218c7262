import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.DictationChapterMenu
import Corvanta.DictationStudy
import Corvanta.DictationNavigator

// The word-book navigator: the book header, its chapters expanding into section rows with the
// tick, dictate and play buttons and the section menu, and the wrong-words export of ticked
// sections. The study panel hands in the study controller, another host a DictationWordListHost;
// everything else lives in the state.
Item {
    id: root

    // The study controller (DictationStudyController).
    property QtObject controller: null
    // A host without a study controller (DictationWordListHost).
    property QtObject host: null
    // The form for a bottom sheet.
    property bool mobile: false
    readonly property string corpusName: panelState.corpusName

    objectName: "dictation-word-list-panel"
    // Laid out inside a scrolling host, the panel is as tall as its book.
    implicitHeight: panelState.scrollable ? 0
                    : panelState.status === DictationWordListPanelState.Book ? scroller.contentHeight
                    : 160

    DictationStudyViewExtension {
        id: studyActions
        controller: root.controller
    }
    DictationWordListPanelState {
        id: panelState
        study: root.controller
        extension: studyActions
        host: root.host
    }

    PProgressSpinner {
        objectName: "dictation-word-list-loading"
        anchors.centerIn: parent
        visible: panelState.status === DictationWordListPanelState.Loading
    }

    PEmptyState {
        objectName: "dictation-word-list-empty"
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 320)
        visible: panelState.status === DictationWordListPanelState.Empty
        icon: "menu_book"
        message: panelState.emptyText
    }

    Flickable {
        id: scroller
        objectName: "dictation-word-list-scroll"
        anchors.fill: parent
        visible: panelState.status === DictationWordListPanelState.Book
        interactive: panelState.scrollable
        clip: true
        contentWidth: width
        contentHeight: book.implicitHeight + 24
        ScrollBar.vertical: PScrollBar {}

        ColumnLayout {
            id: book
            x: Math.max(12, (scroller.width - width) / 2)
            y: 12
            width: Math.min(scroller.width - 24, 1120)
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                PIcon { glyph: "menu_book"; size: 20; color: AppDesignTheme.primary }
                UiText {
                    objectName: "dictation-word-list-header"
                    Layout.fillWidth: true
                    sourceText: panelState.headerText
                    translate: false
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.weight: Font.DemiBold
                    color: AppDesignTheme.textPrimary
                }
                AppAnchoredPopupMenu {
                    objectName: "dictation-wrong-words-export"
                    visible: panelState.exportVisible
                    enabled: !panelState.exportBusy
                    label: "common.organize.wrong.words"
                    openOnTap: true
                    child: PButton {
                        size: PSize.Small
                        severity: PSeverity.Danger
                        label: UiTexts.tr("common.exporting.wrong.word")
                        disabled: panelState.exportBusy
                    }
                    items: [
                        AppPopupMenuItem { objectName: "dictation-wrong-words-export-audio"; value: "audio"; icon: "music_note"; label: UiTexts.tr("common.exporting.wrong.wordAudio"); severity: PSeverity.Secondary },
                        AppPopupMenuItem { objectName: "dictation-wrong-words-export-pdf"; value: "pdf"; icon: "picture_as_pdf"; label: UiTexts.tr("common.exporting.wrong.wordPdf"); severity: PSeverity.Secondary }
                    ]
                    onSelected: value => panelState.exportWrongWords(String(value))
                }
            }

            DictationChapterMenu {
                Layout.fillWidth: true
                items: {
                    const built = []
                    for (const item of panelState.chapterItems)
                        built.push(Object.assign({ builder: sectionRows }, item))
                    return built
                }
                expandedKeys: panelState.expandedKeys
                onToggle: key => panelState.toggleChapter(key)
            }
        }
    }

    Component {
        id: sectionRows
        Column {
            id: chapterRows
            property var menuItem: null
            readonly property var sectionRows: {
                panelState.chapterItems
                return chapterRows.menuItem ? panelState.rows(chapterRows.menuItem.chapterIndex) : []
            }
            spacing: 0
            Repeater {
                model: chapterRows.sectionRows
                delegate: DictationWordListSectionRow {
                    required property var modelData
                    width: chapterRows.width
                    row: modelData
                    recordOffered: panelState.recordOffered
                    onToggleRequested: panelState.toggleSection(modelData.chapterIndex, modelData.testIndex)
                    onActionRequested: action => panelState.runAction(modelData.chapterIndex,
                                                                      modelData.testIndex, action)
                }
            }
        }
    }
}
