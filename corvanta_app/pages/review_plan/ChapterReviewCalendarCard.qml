import QtQuick
import QtQuick.Controls
import Tessera
import Corvanta.Shell
import Corvanta.ReviewPlan

// One month of practised sections: one row per section, one column per review day. A due day
// opens the section in dictation or marks the day reviewed; a reviewed day takes the mark back.
Item {
    id: root
    objectName: "chapter-review-calendar-card"

    property var pageController: null
    property string routeName: ""
    property string monthKey: ""
    property string corpusId: ""
    property string selectedDate: ""
    property int refreshToken: 0
    property bool showExport: true
    property bool phone: false
    property var fixedHeight: undefined
    readonly property alias model: model

    implicitHeight: content.implicitHeight

    ChapterReviewCalendarModel {
        id: model
        pageController: root.pageController
        routeName: root.routeName
        monthKey: root.monthKey
        corpusId: root.corpusId
        selectedDate: root.selectedDate
        refreshToken: root.refreshToken
        availableWidth: root.width
        phone: root.phone
    }

    readonly property var widths: model.columnWidths

    // Made once and reused on every change of the model; day columns beyond the month's days
    // are destroyed, so the table holds no more column objects than it shows.
    property var fixedColumns: null
    property var dayColumnPool: []

    function dayColumns() {
        if (!root.fixedColumns)
            root.fixedColumns = [sectionColumn.createObject(root), sourceColumn.createObject(root),
                                 timeColumn.createObject(root)]
        const keys = model.dateKeys
        const pool = root.dayColumnPool
        const days = []
        for (let i = 0; i < keys.length; ++i) {
            if (i < pool.length) {
                pool[i].dateKey = keys[i]
                days.push(pool[i])
            } else {
                days.push(dayColumn.createObject(root, { dateKey: keys[i], columnIndex: i }))
            }
        }
        const spare = pool.slice(keys.length)
        root.dayColumnPool = days
        const columns = [root.fixedColumns[0], root.fixedColumns[1]].concat(days, [root.fixedColumns[2]])
        return { columns: columns, spare: spare }
    }

    Component {
        id: sectionColumn
        PColumn {
            width: root.widths.section
            frozen: model.sectionFrozen
            headerBuilder: Component { PinHeader { label: "section.actions"; pinned: model.sectionFrozen; lockKey: "chapter-review-calendar-section-lock"; pinText: "common.freeze.section.column"; unpinText: "common.unfreeze.section.column"; onToggle: model.toggleSectionPin() } }
            cellBuilder: Component {
                CellText {
                    property var record
                    text: record ? record.section : ""
                    PToolTip { delay: 0; text: record ? record.source : ""; visible: parent.tapped }
                }
            }
        }
    }
    Component {
        id: sourceColumn
        PColumn {
            width: root.widths.source
            frozen: model.sourceFrozen
            headerBuilder: Component { PinHeader { label: "common.source"; pinned: model.sourceFrozen; lockKey: "chapter-review-calendar-source-lock"; pinText: "common.freeze.source.column"; unpinText: "common.unfreeze.source.column"; onToggle: model.toggleSourcePin() } }
            cellBuilder: Component {
                CellText {
                    id: sourceCell
                    property var record
                    readonly property string fullText: record ? record.source : ""
                    // A source cut at three lines names itself whole on hover or tap.
                    readonly property string toolTipText: sourceCell.truncated ? sourceCell.fullText : ""
                    objectName: "chapter-review-calendar-source-cell-" + (record ? record.position : "")
                    text: sourceCell.fullText
                    PToolTip {
                        text: sourceCell.toolTipText
                        visible: sourceCell.toolTipText !== "" && (sourceCell.hovered || sourceCell.tapped)
                    }
                }
            }
        }
    }
    Component {
        id: timeColumn
        PColumn {
            width: root.widths.time
            frozen: model.timeFrozen
            frozenSide: "right"
            headerBuilder: Component {
                Row {
                    spacing: 4
                    PinHeader { label: "common.first.time.exercise"; pinned: model.timeFrozen; lockKey: "chapter-review-calendar-time-lock"; pinText: "common.freeze.practice.timeColumn"; unpinText: "common.unfreeze.practice.timeColumn"; onToggle: model.toggleTimePin() }
                    PButton {
                        objectName: "chapter-review-calendar-time-sort"
                        width: 24; height: 24
                        text: true; iconOnly: true
                        icon: model.timeSort > 0 ? "arrow_upward" : model.timeSort < 0 ? "arrow_downward" : "unfold_more"
                        onPressed: model.toggleTimeSort()
                    }
                }
            }
            cellBuilder: Component { CellText { property var record; text: record ? record.recordTime : "" } }
        }
    }
    Component {
        id: dayColumn
        PColumn {
            id: column
            property string dateKey: ""
            property int columnIndex: 0
            width: root.widths.days[column.columnIndex] || 80
            alignment: Qt.AlignHCenter
            backgroundColor: column.dateKey === model.effectiveDate
                             ? Qt.rgba(AppDesignTheme.primary.r, AppDesignTheme.primary.g, AppDesignTheme.primary.b, 0.05)
                             : "transparent"
            headerBuilder: Component {
                Text {
                    objectName: "chapter-review-calendar-day-" + column.dateKey
                    textFormat: Text.PlainText
                    text: column.dateKey.substring(4, 8)
                    font.bold: true
                    font.pixelSize: AppFontSizes.s13
                    color: AppDesignTheme.textPrimary
                    ToolTip.text: UiTexts.tr("view.date.review.plan")
                    ToolTip.visible: dayTap.containsMouse
                    MouseArea { id: dayTap; anchors.fill: parent; hoverEnabled: true; onClicked: model.selectDate(column.dateKey) }
                }
            }
            cellBuilder: Component {
                DayCell {
                    property var record
                    dateKey: column.dateKey
                    row: record
                }
            }
        }
    }

    // The table wraps it to the column; past three lines it ends with an ellipsis.
    component CellText: Text {
        property bool tapped: false
        readonly property bool hovered: cellArea.containsMouse
        maximumLineCount: 3
        elide: Text.ElideRight
        textFormat: Text.PlainText
        font.bold: true
        font.pixelSize: AppFontSizes.s13
        color: AppDesignTheme.textPrimary
        MouseArea { id: cellArea; anchors.fill: parent; hoverEnabled: true; onClicked: parent.tapped = !parent.tapped }
    }

    component PinHeader: Row {
        id: header
        property string label: ""
        property bool pinned: false
        property string lockKey: ""
        property string pinText: ""
        property string unpinText: ""
        signal toggle()
        spacing: 4
        Text {
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: UiTexts.tr(header.label)
            font.bold: true
            font.pixelSize: AppFontSizes.s13
            color: AppDesignTheme.textPrimary
        }
        PButton {
            objectName: header.lockKey
            anchors.verticalCenter: parent.verticalCenter
            width: 24; height: 24
            text: true; iconOnly: true
            icon: header.pinned ? "lock" : "lock_open"
            tooltip: header.pinned ? header.unpinText : header.pinText
            Accessible.name: UiTexts.tr(header.pinned ? header.unpinText : header.pinText)
            onPressed: header.toggle()
        }
    }

    component DayCell: Item {
        id: cell
        property string dateKey: ""
        property var row: null
        readonly property var mark: cell.row && cell.row.cells ? cell.row.cells[cell.dateKey] : undefined
        readonly property string key: cell.row ? cell.row.position + "-" + cell.dateKey : ""
        implicitWidth: Math.max(doneTag.implicitWidth, due.implicitWidth)
        implicitHeight: 30
        width: implicitWidth
        height: implicitHeight

        PTag {
            id: doneTag
            objectName: "review-calendar-reviewed-" + cell.key
            anchors.centerIn: parent
            visible: cell.mark === true
            text: UiTexts.tr("learning.words.reviewed")
            severity: PSeverity.Success
            MouseArea {
                anchors.fill: parent
                enabled: !model.saving
                onClicked: model.setPracticed(cell.row.position, cell.dateKey, false)
            }
        }
        PTag {
            id: due
            objectName: "review-calendar-due-" + cell.key
            anchors.centerIn: parent
            visible: cell.mark === false
            text: UiTexts.tr("common.go.review")
            severity: PSeverity.Primary
            MouseArea {
                anchors.fill: parent
                enabled: !model.saving && cell.mark === false
                onClicked: root.openDueMenu(due, cell.row, cell.dateKey)
            }
        }
    }

    // One menu for every due day, opened at the tapped tag: a popup inside a table cell finds
    // no window to open in.
    property var menuRow: null
    property string menuDay: ""
    function openDueMenu(tag, row, dayKey) {
        const at = tag.mapToItem(root, 0, 0)
        menuAnchor.x = at.x
        menuAnchor.y = at.y
        menuAnchor.width = tag.width
        menuAnchor.height = tag.height
        root.menuRow = row
        root.menuDay = dayKey
        dueMenuController.open()
    }
    Item {
        id: menuAnchor
        z: 10
        AppAnchoredPopupMenu {
            objectName: root.menuRow ? "review-calendar-actions-menu-" + root.menuRow.index + "-" + root.menuDay : "review-calendar-actions-menu"
            anchors.fill: parent
            label: "common.go.review"
            openOnTap: false
            controller: AppAnchoredPopupMenuController { id: dueMenuController }
            child: Item { width: 1; height: 1 }
            items: [
                AppPopupMenuItem { objectName: "review-calendar-dictation-action"; value: "dictation"; icon: "edit_note"; label: UiTexts.tr("reviewPlan.calendar.action.dictation"); severity: PSeverity.Secondary },
                AppPopupMenuItem { objectName: "review-calendar-mark-reviewed-action"; value: "markReviewed"; icon: "done"; label: UiTexts.tr("reviewPlan.calendar.action.markReviewed"); severity: PSeverity.Secondary }
            ]
            onSelected: value => {
                if (!root.menuRow || model.saving)
                    return
                if (value === "dictation")
                    model.practice(root.menuRow.position, root.menuDay)
                else if (value === "markReviewed")
                    model.setPracticed(root.menuRow.position, root.menuDay, true)
            }
        }
    }

    Column {
        id: content
        width: parent.width
        spacing: 12

        Item {
            width: parent.width
            height: 170
            visible: model.loading
            PProgressSpinner { anchors.centerIn: parent }
        }

        Rectangle {
            objectName: "chapter-review-calendar-load-failed"
            width: parent.width
            height: 48
            visible: !model.loading && model.loadFailed
            radius: 8
            color: Qt.rgba(AppDesignTheme.danger.r, AppDesignTheme.danger.g, AppDesignTheme.danger.b, 0.08)
            Row {
                anchors.centerIn: parent
                spacing: 8
                PIcon { glyph: "error_outline"; size: 18; color: AppDesignTheme.danger }
                Text {
                    textFormat: Text.PlainText
                    text: UiTexts.tr("client.list.load.failed")
                    color: AppDesignTheme.danger
                    font.pixelSize: AppFontSizes.s14
                }
            }
        }

        PButton {
            objectName: "chapter-review-calendar-export"
            visible: root.showExport && !model.loading && !model.loadFailed
            label: "common.exporting.calendar"
            icon: "download"
            severity: PSeverity.Warning
            disabled: model.rows.length === 0
            onPressed: model.exportCsv()
        }

        PDataTable {
            id: table
            objectName: "chapter-review-calendar-state-" + model.shownMonthKey
            visible: !model.loading && !model.loadFailed
            width: parent.width
            scrollable: !root.phone
            scrollHeight: root.fixedHeight !== undefined ? Math.max(200, root.fixedHeight - 120) : 600
            value: model.rows
            selectedColumnIndex: model.highlightedColumn
            columns: []
        }
    }

    function refreshColumns() {
        const made = root.dayColumns()
        table.columns = made.columns
        for (let i = 0; i < made.spare.length; ++i)
            made.spare[i].destroy()
    }
    Connections {
        target: model
        function onChanged() { Qt.callLater(root.refreshColumns) }
    }
    Component.onCompleted: root.refreshColumns()
}
