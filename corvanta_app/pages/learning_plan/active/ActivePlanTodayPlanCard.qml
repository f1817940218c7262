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

    // One kit item per entry, made afresh when the entries change.
    QtObject {
        id: itemsHolder
        property list<PBookDetailTodayPlanItem> items
        function rebuild() {
            const made = []
            for (let i = 0; i < card.entries.length; ++i) {
                const entry = card.entries[i]
                const item = itemComponent.createObject(itemsHolder, {
                    title: entry.title, progressText: entry.progressText,
                    statusColor: entry.statusColor, statusLabel: entry.statusLabel, index: i })
                made.push(item)
            }
            const old = []
            for (let j = 0; j < items.length; ++j)
                old.push(items[j])
            items = made
            for (let k = 0; k < old.length; ++k)
                old[k].destroy()
        }
    }
    onEntriesChanged: itemsHolder.rebuild()
    Component.onCompleted: itemsHolder.rebuild()

    Component {
        id: itemComponent
        PBookDetailTodayPlanItem {
            property int index: 0
            onListen: if (card.model) card.model.listenEntry(index, card)
            onDictation: if (card.model) card.model.startEntry(index, card)
        }
    }
}
