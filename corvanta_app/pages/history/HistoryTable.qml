import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.History

// One page of history rows on the kit's table: the tick and index column always pinned left,
// the word column pinned while its lock is closed, the count and accuracy columns pinned right
// while theirs are; the paginator below the rows.
Item {
    id: root
    objectName: "history-table"

    property var controller: null
    // The column locks live as long as the table is shown.
    property bool wordColumnFrozen: true
    property bool practiceCountColumnFrozen: false
    property bool correctRateColumnFrozen: false

    readonly property var widths: root.controller ? root.controller.columnWidths(root.width) : ({})
    readonly property int answerColumns: root.controller ? root.controller.answerColumnCount : 0

    function toneColor(value, word) {
        const tone = root.controller ? root.controller.answerTone(value, word) : 0
        return tone === 1 ? AppDesignTheme.success : tone === 2 ? AppDesignTheme.danger
                                                                : AppDesignTheme.textMuted
    }

    function buildColumns() {
        const columns = [indexColumn.createObject(root), wordColumn.createObject(root),
                         translationColumn.createObject(root), latestColumn.createObject(root)]
        for (let n = 0; n < root.answerColumns; ++n)
            columns.push(answerColumn.createObject(root, { answerIndex: n }))
        columns.push(countColumn.createObject(root))
        columns.push(rateColumn.createObject(root))
        return columns
    }
    function refreshColumns() { table.columns = root.buildColumns() }
    onAnswerColumnsChanged: Qt.callLater(root.refreshColumns)
    onWidthsChanged: Qt.callLater(root.refreshColumns)
    Component.onCompleted: root.refreshColumns()

    component HeaderText: Text {
        textFormat: Text.PlainText
        font.bold: true
        font.pixelSize: 14
        color: AppDesignTheme.textMuted
        elide: Text.ElideRight
        maximumLineCount: 1
        verticalAlignment: Text.AlignVCenter
    }
    component LockButton: PButton {
        property bool frozen: false
        property string columnTitle: ""
        width: 24; height: 24
        Layout.preferredWidth: 24; Layout.preferredHeight: 24
        text: true; iconOnly: true
        iconSize: 15
        icon: frozen ? "lock" : "lock_open"
        tooltip: UiTexts.tr(frozen ? "common.unfreeze.column.format" : "common.freeze.column.format",
                            [columnTitle])
        Accessible.name: tooltip
    }
    // The title gives way first: in a column narrower than the header it ends in an ellipsis,
    // so the buttons stay whole and inside the column.
    component SortHeader: RowLayout {
        id: sortHeader
        property string title: ""
        property int sortValue: 0
        property string key: ""
        readonly property bool current: root.controller && root.controller.sort === sortHeader.sortValue
        spacing: 4
        HeaderText {
            visible: sortHeader.title !== ""
            text: sortHeader.title
            Layout.preferredHeight: 24
            Layout.fillWidth: true
            Layout.maximumWidth: implicitWidth
            color: sortHeader.current ? AppDesignTheme.primary : AppDesignTheme.textMuted
        }
        PButton {
            objectName: sortHeader.key
            width: 24; height: 24
            Layout.preferredWidth: 24; Layout.preferredHeight: 24
            text: true; iconOnly: true
            iconSize: 15
            tooltip: UiTexts.tr("common.click.to.changeSort")
            icon: !sortHeader.current ? "unfold_more"
                  : root.controller.sortDescending ? "arrow_downward" : "arrow_upward"
            foregroundColor: sortHeader.current ? AppDesignTheme.primary : AppDesignTheme.textMuted
            onPressed: root.controller.toggleSort(sortHeader.sortValue)
        }
    }
    component AnswerText: Text {
        id: answer
        property string value: ""
        property string word: ""
        property string tip: ""
        property bool tapped: false
        textFormat: Text.PlainText
        text: answer.value
        font.bold: true
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        color: root.toneColor(answer.value, answer.word)
        PToolTip {
            delay: 0
            text: answer.tip.trim()
            visible: answer.tapped && answer.value !== "" && answer.tip.trim() !== ""
        }
        TapHandler { onTapped: answer.tapped = !answer.tapped }
    }

    Component {
        id: indexColumn
        PColumn {
            width: root.widths.index || 80
            frozen: true
            headerBuilder: Component {
                Row {
                    spacing: 4
                    CheckBox {
                        objectName: "history-select-all"
                        tristate: true
                        checkState: root.controller.selectAllState === 2 ? Qt.Checked
                                    : root.controller.selectAllState === 1 ? Qt.PartiallyChecked
                                                                           : Qt.Unchecked
                        nextCheckState: function() { return checkState }
                        onClicked: root.controller.selectAllOnPage(root.controller.selectAllState !== 2)
                    }
                    SortHeader { sortValue: HistoryPageController.Original; key: "history-sort-original" }
                }
            }
            cellBuilder: Component {
                Row {
                    property var record
                    spacing: 4
                    CheckBox {
                        objectName: record ? "history-select-" + record.key : ""
                        checked: record ? record.selected : false
                        onToggled: root.controller.setRowSelected(record.key, checked)
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: record ? String(record.index) : ""
                        font.bold: true
                        color: AppDesignTheme.textPrimary
                    }
                }
            }
        }
    }
    Component {
        id: wordColumn
        PColumn {
            width: root.widths.word || 200
            frozen: root.wordColumnFrozen
            headerBuilder: Component {
                Row {
                    spacing: 4
                    HeaderText { text: UiTexts.tr("word.label"); height: 24 }
                    LockButton {
                        objectName: "history-column-lock-word"
                        frozen: root.wordColumnFrozen
                        columnTitle: UiTexts.tr("word.label")
                        onPressed: root.wordColumnFrozen = !root.wordColumnFrozen
                    }
                    Rectangle {
                        objectName: "history-selected-count"
                        readonly property bool some: root.controller.selectedCount > 0
                        height: 22
                        width: countText.implicitWidth + 12
                        radius: 11
                        color: some ? Qt.rgba(AppDesignTheme.primary.r, AppDesignTheme.primary.g,
                                              AppDesignTheme.primary.b, 0.12) : "transparent"
                        Text {
                            id: countText
                            anchors.centerIn: parent
                            textFormat: Text.PlainText
                            text: UiTexts.tr("common.selected.count.ofTotal",
                                             [String(root.controller.selectedCount),
                                              String(root.controller.totalCount)])
                            font.bold: parent.some
                            color: parent.some ? AppDesignTheme.primary : AppDesignTheme.textMuted
                        }
                    }
                }
            }
            cellBuilder: Component {
                Row {
                    property var record
                    spacing: 4
                    Text {
                        width: Math.max(0, (root.widths.word || 200) - 52)
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: record ? record.word : ""
                        font.bold: true
                        font.pixelSize: 15
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        color: AppDesignTheme.textPrimary
                    }
                    PButton {
                        objectName: record ? "history-play-" + record.key : ""
                        width: 28; height: 28
                        iconOnly: true; text: true
                        icon: record && root.controller.playingAudioKey === record.audioKey
                              ? "graphic_eq" : "volume_up"
                        tooltip: UiTexts.tr("common.play.audio")
                        onPressed: root.controller.playAudio(record.key)
                    }
                }
            }
        }
    }
    Component {
        id: translationColumn
        PColumn {
            width: root.widths.translation || 300
            headerBuilder: Component { Row { HeaderText { text: UiTexts.tr("common.shortcut.toggle.translation"); height: 24 } } }
            cellBuilder: Component {
                Text {
                    property var record
                    textFormat: Text.PlainText
                    text: record ? record.translation : ""
                    font.bold: true
                    font.pixelSize: 14
                    lineHeight: 1.25
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: AppDesignTheme.textPrimary
                }
            }
        }
    }
    Component {
        id: latestColumn
        PColumn {
            width: root.widths.latest || 240
            headerBuilder: Component { Row { HeaderText { text: UiTexts.tr("common.last.practice"); height: 24 } } }
            cellBuilder: Component {
                AnswerText {
                    property var record
                    value: record ? record.latestInput : ""
                    word: record ? record.word : ""
                }
            }
        }
    }
    Component {
        id: answerColumn
        PColumn {
            id: column
            property int answerIndex: 0
            width: root.widths.answer || 260
            headerBuilder: Component {
                Row { HeaderText { text: UiTexts.tr("history.value", [String(column.answerIndex + 1)]); height: 24 } }
            }
            cellBuilder: Component {
                AnswerText {
                    property var record
                    readonly property var entry: record ? record.answers[column.answerIndex] : null
                    value: entry ? entry.value : ""
                    word: record ? record.word : ""
                    tip: entry ? entry.tooltip : ""
                }
            }
        }
    }
    Component {
        id: countColumn
        PColumn {
            width: root.widths.practiceCount || 136
            alignment: Qt.AlignHCenter
            frozen: root.practiceCountColumnFrozen
            frozenSide: "right"
            headerBuilder: Component {
                RowLayout {
                    spacing: 0
                    SortHeader {
                        Layout.fillWidth: true
                        title: UiTexts.tr("common.number.practice.sessions")
                        sortValue: HistoryPageController.HistoryCount
                        key: "history-sort-count"
                    }
                    LockButton {
                        objectName: "history-column-lock-count"
                        frozen: root.practiceCountColumnFrozen
                        columnTitle: UiTexts.tr("common.number.practice.sessions")
                        onPressed: root.practiceCountColumnFrozen = !root.practiceCountColumnFrozen
                    }
                }
            }
            cellBuilder: Component {
                Text {
                    property var record
                    textFormat: Text.PlainText
                    text: record ? String(record.practiceCount) : ""
                    font.bold: true
                    font.pixelSize: 15
                    color: AppDesignTheme.textPrimary
                }
            }
        }
    }
    Component {
        id: rateColumn
        PColumn {
            width: root.widths.accuracy || 136
            alignment: Qt.AlignHCenter
            frozen: root.correctRateColumnFrozen
            frozenSide: "right"
            headerBuilder: Component {
                RowLayout {
                    spacing: 0
                    SortHeader {
                        Layout.fillWidth: true
                        title: UiTexts.tr("common.accuracy")
                        sortValue: HistoryPageController.CorrectRate
                        key: "history-sort-rate"
                    }
                    LockButton {
                        objectName: "history-column-lock-rate"
                        frozen: root.correctRateColumnFrozen
                        columnTitle: UiTexts.tr("common.accuracy")
                        onPressed: root.correctRateColumnFrozen = !root.correctRateColumnFrozen
                    }
                }
            }
            cellBuilder: Component {
                Text {
                    property var record
                    textFormat: Text.PlainText
                    text: record ? record.correctRate : ""
                    font.bold: true
                    font.pixelSize: 15
                    color: AppDesignTheme.textPrimary
                }
            }
        }
    }

    PDataTable {
        id: table
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: Math.max(0, root.height - pagination.height - 20)
        headerKey: "history-table-header"
        headerHeight: 50
        rowHeight: 52
        scrollable: true
        scrollHeight: Math.max(0, root.height - pagination.height - 70)
        rowKey: record => "history-row-" + record.key
        value: root.controller ? root.controller.pageRows : []
        columns: []
    }

    Item {
        id: pagination
        objectName: "history-pagination"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        height: pager.implicitHeight

        PPaginator {
            id: pager
            objectName: "history-pagination-state-" + (root.controller ? root.controller.paginationRevision : 0)
            width: parent.width
            first: root.controller ? root.controller.pageIndex * root.controller.rowsPerPage : 0
            rows: root.controller ? root.controller.rowsPerPage : 100
            totalRecords: root.controller ? root.controller.totalCount : 0
            pageLinkSize: 5
            rowsPerPageOptions: [20, 50, 100, 200, 500]
            onPageChange: event => root.controller.onPageEvent(event.page, event.rows)
        }
    }
}
