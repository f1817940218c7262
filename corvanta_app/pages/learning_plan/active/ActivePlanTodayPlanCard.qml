import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.LearningPlan

// The sections planned and the reviews due on today or on the picked day.
Item {
    id: card
    objectName: "active-plan-book-list-card"

    property var model: null
    readonly property var entries: model ? model.todayEntries : []
    readonly property bool emptyPickedDay: model && model.dateSelected && entries.length === 0

    implicitHeight: emptyPickedDay ? emptyColumn.height : block.implicitHeight
    height: implicitHeight

    Column {
        id: emptyColumn
        visible: card.emptyPickedDay
        width: card.width
        spacing: 10
        Text {
            textFormat: Text.PlainText
            text: card.model ? card.model.todayTitle : ""
            color: AppDesignTheme.textPrimary
            font.bold: true
            font.pixelSize: AppFontSizes.s16
        }
        Text {
            objectName: "active-plan-no-scheduled-sections"
            width: parent.width
            wrapMode: Text.Wrap
            text: UiTexts.tr("common.selected.date.noScheduledSections")
            color: AppDesignTheme.textSecondary
            font.pixelSize: AppFontSizes.s14
        }
    }

    Item {
        objectName: "active-plan-wide-dictation-word-list"
        visible: !card.emptyPickedDay
        width: card.width
        height: block.implicitHeight
        PBookDetailTodayPlan {
            id: block
            objectName: "active-plan-today-plan"
            width: parent.width
            title: card.model ? card.model.todayTitle : ""
            items: itemsHolder.items
        }
    }

    // One kit item per entry. Items are kept and reused: the block's rows may still refer to an
    // item of the previous list while they are rebuilt.
    QtObject {
        id: itemsHolder
        property list<PBookDetailTodayPlanItem> items
        property var pool: []
        function rebuild() {
            const shown = []
            for (let i = 0; i < card.entries.length; ++i) {
                if (i >= pool.length)
                    pool.push(itemComponent.createObject(itemsHolder, { index: i }))
                const entry = card.entries[i]
                const item = pool[i]
                item.title = entry.title
                item.progressText = entry.progressText
                item.statusColor = entry.statusColor
                item.statusLabel = entry.statusLabel
                shown.push(item)
            }
            items = shown
        }
    }
    onEntriesChanged: itemsHolder.rebuild()

    Component {
        id: itemComponent
        PBookDetailTodayPlanItem {
            property int index: 0
            onListen: if (card.model) card.model.listenEntry(index, card)
            onDictation: if (card.model) card.model.startEntry(index, card)
        }
    }
}
