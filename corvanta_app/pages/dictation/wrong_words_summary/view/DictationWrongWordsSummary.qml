import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.DictationNavigator

// The summary tab: the toolbar (only wrong, add to the personal vocabulary, columns), the table
// of this pass's words of the current page and the paginator. The study panel hands in the
// study controller; the summary controller behind it holds every state.
Item {
    id: root

    property QtObject controller: null

    objectName: summaryModel.sectionLoaded ? "dictation-summary-" + summaryModel.sectionKey
                                      : "dictation-summary-no-section"

    DictationWrongWordsSummaryModel {
        id: summaryModel
        controller: root.controller ? root.controller.wrongWordsController : null
    }

    PEmptyState {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 320)
        visible: !summaryModel.sectionLoaded
        icon: "menu_book"
        message: UiTexts.tr("study.no.section.data")
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10
        visible: summaryModel.sectionLoaded

        Flickable {
            Layout.fillWidth: true
            Layout.preferredHeight: 36
            contentWidth: toolbar.implicitWidth
            clip: true
            RowLayout {
                id: toolbar
                spacing: 8
                PButton {
                    objectName: "dictation-summary-only-wrong"
                    size: PSize.Small
                    outlined: true
                    severity: PSeverity.Secondary
                    label: UiTexts.tr("common.mistakes")
                    icon: summaryModel.onlyWrong ? "toggle_on" : "toggle_off"
                    onPressed: summaryModel.toggleOnlyWrong()
                }
                PButton {
                    objectName: "dictation-summary-favorite"
                    size: PSize.Small
                    outlined: true
                    severity: PSeverity.Warning
                    icon: "star"
                    label: UiTexts.tr("common.collection.text")
                    disabled: summaryModel.favoriteBusy
                    onPressed: summaryModel.favoriteSelected()
                }
                AppAnchoredPopupMenu {
                    objectName: "dictation-summary-display"
                    Layout.preferredWidth: 90
                    Layout.preferredHeight: 30
                    label: "common.show"
                    openOnTap: true
                    child: PButton { size: PSize.Small; outlined: true; severity: PSeverity.Secondary; icon: "view_column"; label: UiTexts.tr("common.show") }
                    items: [
                        AppPopupMenuItem { objectName: "dictation-summary-column-number"; value: "number"; icon: summaryModel.visibleColumns.indexOf("number") >= 0 ? "check_box" : "check_box_outline_blank"; label: UiTexts.tr("common.table.index"); severity: PSeverity.Secondary },
                        AppPopupMenuItem { objectName: "dictation-summary-column-word"; value: "word"; icon: summaryModel.visibleColumns.indexOf("word") >= 0 ? "check_box" : "check_box_outline_blank"; label: UiTexts.tr("word.label"); severity: PSeverity.Secondary },
                        AppPopupMenuItem { objectName: "dictation-summary-column-input"; value: "input"; icon: summaryModel.visibleColumns.indexOf("input") >= 0 ? "check_box" : "check_box_outline_blank"; label: UiTexts.tr("input.label"); severity: PSeverity.Secondary },
                        AppPopupMenuItem { objectName: "dictation-summary-column-translation"; value: "translation"; icon: summaryModel.visibleColumns.indexOf("translation") >= 0 ? "check_box" : "check_box_outline_blank"; label: UiTexts.tr("common.shortcut.toggle.translation"); severity: PSeverity.Secondary }
                    ]
                    onSelected: value => summaryModel.toggleColumn(String(value))
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: 8
            color: "transparent"
            border.color: AppDesignTheme.border

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 1
                spacing: 0

                DictationWrongWordsSummaryHeader {
                    Layout.fillWidth: true
                    summary: summaryModel
                }
                Rectangle { Layout.fillWidth: true; height: 1; color: AppDesignTheme.border }

                ListView {
                    objectName: "dictation-summary-rows"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    visible: summaryModel.visibleCount > 0
                    model: summaryModel.rows
                    delegate: DictationWrongWordsSummaryRow {
                        required property var modelData
                        width: ListView.view.width
                        row: modelData
                        summary: summaryModel
                    }
                }
                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    visible: summaryModel.visibleCount === 0
                    PEmptyState {
                        objectName: "dictation-summary-empty"
                        anchors.centerIn: parent
                        width: Math.min(parent.width - 32, 320)
                        icon: "fact_check"
                        message: summaryModel.emptyText
                    }
                }
                PPaginator {
                    objectName: "dictation-summary-paginator"
                    Layout.fillWidth: true
                    first: summaryModel.page * summaryModel.pageSize
                    rows: summaryModel.pageSize
                    totalRecords: summaryModel.visibleCount
                    rowsPerPageOptions: [20, 50, 100, 200, 500]
                    pageLinkSize: 5
                    onPageChange: event => summaryModel.changePage(event.page, event.rows)
                }
            }
        }
    }
}
