import QtQuick
import QtQuick.Layouts
import Tessera

// A book's plan for today: a heading and one card per section due, or a note that none is.
// It follows the ambient brightness with colours of its own.
Item {
    id: root
    property list<PBookDetailTodayPlanItem> items
    property string title: ""
    property real padding: 0

    readonly property var colors: PCardRules.todayPlanColors(TesseraThemeProvider.dark)

    implicitWidth: column.implicitWidth + 2 * root.padding
    implicitHeight: column.implicitHeight + 2 * root.padding

    ColumnLayout {
        id: column
        x: root.padding
        y: root.padding
        width: Math.max(0, root.width - 2 * root.padding)
        spacing: 0

        PText {
            objectName: "p-book-detail-today-plan-title"
            text: root.title
            color: root.colors.heading
            font.pixelSize: TesseraThemeProvider.textScaler.px(15)
            font.weight: Font.Bold
            Layout.fillWidth: true
        }
        Item { Layout.preferredHeight: 16 }
        PText {
            objectName: "p-book-detail-today-plan-empty"
            visible: root.items.length === 0
            text: TesseraLocalization.revision >= 0
                  ? TesseraLocalization.resolve("今天没有待练习的小节", true) : ""
            color: root.colors.secondary
            font.pixelSize: TesseraThemeProvider.textScaler.px(14)
            font.weight: Font.Medium
            topPadding: 20
            bottomPadding: 20
            Layout.fillWidth: true
        }
        ColumnLayout {
            visible: root.items.length > 0
            spacing: 16
            Layout.fillWidth: true
            Repeater {
                model: root.items
                delegate: ItemCard {}
            }
        }
    }

    component ItemCard: RowLayout {
        id: card
        required property PBookDetailTodayPlanItem modelData
        required property int index
        objectName: PCardRules.todayPlanItemKey(index)
        spacing: 0
        Layout.fillWidth: true
        Layout.topMargin: 6
        Layout.bottomMargin: 6

        Rectangle {
            objectName: "p-book-detail-today-plan-leading-indicator"
            width: 10
            height: 10
            radius: 5
            color: card.modelData.statusColor
            Accessible.role: Accessible.Indicator
            Accessible.name: card.modelData.statusLabel
            Layout.preferredWidth: 10
            Layout.preferredHeight: 10
        }
        Item { Layout.preferredWidth: 10 }
        ColumnLayout {
            spacing: 3
            Layout.fillWidth: true
            PText {
                objectName: "p-book-detail-today-plan-item-title"
                text: card.modelData.title
                color: root.colors.itemTitle
                font.pixelSize: TesseraThemeProvider.textScaler.px(14)
                font.weight: Font.DemiBold
                maximumLineCount: 1
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            PText {
                objectName: "p-book-detail-today-plan-item-progress"
                visible: PCardRules.todayPlanProgressVisible(card.modelData.progressText)
                text: card.modelData.progressText
                color: root.colors.secondary
                font.pixelSize: TesseraThemeProvider.textScaler.px(12)
                maximumLineCount: 1
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
        }
        Item { Layout.preferredWidth: 12 }
        PlanButton {
            objectName: "p-book-detail-today-plan-listen"
            icon: "headphones"
            label: "听单词"
            severity: PSeverity.Help
            disabled: !card.modelData.hasListen
            onPressed: card.modelData.listen()
        }
        Item { Layout.preferredWidth: 10 }
        PlanButton {
            objectName: "p-book-detail-today-plan-dictation"
            icon: "play_arrow"
            label: "听写练习"
            severity: PSeverity.Success
            disabled: !card.modelData.hasDictation
            onPressed: card.modelData.dictation()
        }
    }

    component PlanButton: PButton {
        size: PSize.Small
        iconOnly: true
        rounded: true
        soft: true
        tooltip: label
    }
}
