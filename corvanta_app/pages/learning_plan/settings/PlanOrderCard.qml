import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.LearningPlan

// The plan's section order: a header with the start and the counts, and, once unfolded, the
// chapters as cards that move by a long press or by their handle, each with its sections, the
// start choice and the exclusion switches.
PlanCard {
    id: root
    objectName: "plan-order-card"

    property var planController: null

    padding: 16

    PlanOrderCardState {
        id: order
        planController: root.planController
    }

    Column {
        width: parent.width
        spacing: 0

        Item {
            visible: order.status === PlanOrderCardState.Loading
            width: parent.width
            height: visible ? 48 : 0
            PProgressSpinner {
                objectName: "plan-order-loading"
                anchors.centerIn: parent
                size: 28
                strokeWidth: 3
            }
        }

        Text {
            objectName: "plan-order-message"
            visible: order.status === PlanOrderCardState.Failed
                     || order.status === PlanOrderCardState.NoGroup
            width: parent.width
            text: order.status === PlanOrderCardState.Failed
                  ? UiTexts.tr("client.list.load.failed")
                  : UiTexts.tr("current.book.has.noSortableSections")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppDesignTheme.textSecondary
            font.pixelSize: AppFontSizes.s14
        }

        Row {
            id: header
            visible: order.status === PlanOrderCardState.Ready
            width: parent.width
            spacing: 12

            Rectangle {
                width: header.width - toggle.width - header.spacing
                height: headerText.implicitHeight + 8
                radius: 8
                color: headerArea.containsMouse ? AppDesignTheme.surfaceMuted : "transparent"
                MouseArea {
                    id: headerArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: order.toggleBookSections()
                }
                Column {
                    id: headerText
                    x: 4
                    y: 4
                    width: parent.width - 8
                    spacing: 4
                    Text {
                        objectName: "plan-order-title"
                        width: parent.width
                        text: order.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: AppDesignTheme.textPrimary
                        font.pixelSize: AppFontSizes.s20
                        font.bold: true
                    }
                    Text {
                        objectName: "plan-order-summary"
                        width: parent.width
                        text: order.summary
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        color: AppDesignTheme.textSecondary
                        font.pixelSize: AppFontSizes.s13
                    }
                    Text {
                        width: parent.width
                        text: UiTexts.tr("common.expand.to.adjustPlanOrder")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: AppDesignTheme.textMuted
                        font.pixelSize: AppFontSizes.s12
                    }
                }
            }
            PButton {
                id: toggle
                objectName: "plan-order-book-toggle"
                anchors.verticalCenter: parent.verticalCenter
                size: PSize.Large
                icon: order.showBookSections ? "expand_less" : "expand_more"
                tooltip: UiTexts.tr(order.showBookSections ? "common.collapse.chapter"
                                                           : "common.expand.chapter")
                onPressed: order.toggleBookSections()
            }
        }

        Item {
            visible: order.showBookSections && order.status === PlanOrderCardState.Ready
            width: parent.width
            height: visible ? 12 : 0
        }

        Text {
            objectName: "plan-order-empty"
            visible: order.showBookSections && order.status === PlanOrderCardState.Ready
                     && !order.hasItems
            width: parent.width
            height: visible ? implicitHeight + 32 : 0
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignHCenter
            text: UiTexts.tr("common.no.sortable.sections")
            textFormat: Text.PlainText
            color: AppDesignTheme.textSecondary
            font.pixelSize: AppFontSizes.s14
        }

        // The chapter cards; a dragged card follows the pointer and lands in the slot its
        // centre points at.
        Item {
            id: chapterList
            visible: order.showBookSections && order.hasItems
            width: parent.width
            height: visible ? chapterColumn.height + 8 : 0

            Column {
                id: chapterColumn
                width: parent.width
                spacing: 10

                Repeater {
                    id: chapters
                    model: order.chapters

                    delegate: Item {
                        id: slot
                        required property var modelData
                        required property int index
                        width: chapterColumn.width
                        height: chapterCard.height

                        function centres() {
                            const list = []
                            for (let i = 0; i < chapters.count; ++i) {
                                const other = chapters.itemAt(i)
                                list.push(other.y + other.height / 2)
                            }
                            return list
                        }
                        function drop() {
                            const centre = slot.y + chapterCard.y + chapterCard.height / 2
                            const to = order.dropSlot(slot.index, slot.centres(), centre)
                            chapterCard.y = 0
                            chapterCard.dragging = false
                            order.moveChapter(slot.index, to)
                        }

                        PlanCard {
                            id: chapterCard
                            objectName: "plan-order-chapter-" + slot.modelData.chapterIndex
                            property bool dragging: false
                            width: parent.width
                            z: dragging ? 10 : 0
                            padding: 10
                            flat: dragging
                            color: "white"
                            Behavior on y {
                                enabled: !chapterCard.dragging
                                NumberAnimation { duration: 200 }
                            }

                            MouseArea {
                                anchors.fill: parent
                                pressAndHoldInterval: 500
                                drag.target: chapterCard.dragging ? chapterCard : null
                                drag.axis: Drag.YAxis
                                onPressAndHold: chapterCard.dragging = true
                                onReleased: if (chapterCard.dragging) slot.drop()
                            }

                            Column {
                                width: parent.width
                                ChapterRow {
                                    chapter: slot.modelData
                                    card: chapterCard
                                    onDropRequested: slot.drop()
                                }
                                Repeater {
                                    model: slot.modelData.expanded ? slot.modelData.items : []
                                    delegate: SectionRow {
                                        required property var modelData
                                        required property int index
                                        item: modelData
                                        last: index === slot.modelData.items.length - 1
                                    }
                                }
                            }

                        }
                    }
                }
            }
        }
    }

    component ChapterRow: Row {
        id: chapterRow
        property var chapter: ({})
        // The chapter card the handle drags.
        property Item card: null
        signal dropRequested()
        width: parent.width
        spacing: 8

        Item {
            id: handle
            objectName: "plan-order-chapter-handle-" + chapterRow.chapter.chapterIndex
            width: 24
            height: 32
            anchors.verticalCenter: parent.verticalCenter
            Accessible.role: Accessible.Button
            Accessible.name: UiTexts.tr("common.drag.to.adjustChapterOrder")
            PIcon {
                anchors.centerIn: parent
                glyph: "drag_indicator"
                size: 20
                color: AppDesignTheme.textMuted
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.OpenHandCursor
                preventStealing: true
                drag.target: chapterRow.card
                drag.axis: Drag.YAxis
                onPressed: chapterRow.card.dragging = true
                onReleased: chapterRow.dropRequested()
            }
        }
        Rectangle {
            objectName: "plan-order-collapse-" + chapterRow.chapter.chapterIndex
            width: chapterRow.width - handle.width - switchBox.width - chapterRow.spacing * 2
            height: titleColumn.implicitHeight + 8
            radius: 8
            color: titleArea.containsMouse ? AppDesignTheme.surfaceMuted : "transparent"
            MouseArea {
                id: titleArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: order.toggleChapter(chapterRow.chapter.chapterIndex)
            }
            Column {
                id: titleColumn
                x: 4
                y: 4
                width: parent.width - 8
                spacing: 4
                Row {
                    spacing: 4
                    width: parent.width
                    Text {
                        width: Math.min(implicitWidth, parent.width - 24)
                        text: chapterRow.chapter.title || ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: AppDesignTheme.textPrimary
                        font.pixelSize: AppFontSizes.s15
                        font.bold: true
                    }
                    PIcon {
                        glyph: chapterRow.chapter.expanded ? "expand_less" : "expand_more"
                        size: 20
                        color: AppDesignTheme.textSecondary
                    }
                }
                Row {
                    spacing: 6
                    PTag {
                        visible: chapterRow.chapter.holdsStart === true
                        severity: PSeverity.Primary
                        text: UiTexts.tr("plan.start.point")
                    }
                    PTag {
                        visible: chapterRow.chapter.allBeforeStart === true
                        severity: PSeverity.Secondary
                        text: UiTexts.tr("common.excluded.from.plan")
                    }
                }
            }
        }
        Row {
            id: switchBox
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: UiTexts.tr("common.exclude.section.action")
                textFormat: Text.PlainText
                color: AppDesignTheme.textSecondary
                font.pixelSize: AppFontSizes.s12
            }
            PInputSwitch {
                objectName: "plan-order-chapter-filter-" + chapterRow.chapter.chapterIndex
                anchors.verticalCenter: parent.verticalCenter
                value: chapterRow.chapter.excluded === true
                onChanged: v => order.setChapterExcluded(chapterRow.chapter.chapterIndex, v)
            }
        }
    }

    component SectionRow: Column {
        id: sectionRow
        property var item: ({})
        property bool last: false
        width: parent.width

        Row {
            width: parent.width
            spacing: 8
            topPadding: 8
            bottomPadding: 8

            PIcon {
                anchors.verticalCenter: parent.verticalCenter
                glyph: sectionRow.item.completed ? "check_circle" : "radio_button_unchecked"
                size: 20
                color: sectionRow.item.completed ? AppDesignTheme.success : AppDesignTheme.textMuted
            }
            Item {
                id: sectionText
                anchors.verticalCenter: parent.verticalCenter
                width: sectionRow.width - 28 - startButton.width - sectionSwitch.width - 24
                height: sectionLines.implicitHeight
                Column {
                    id: sectionLines
                    width: parent.width
                    Text {
                        width: parent.width
                        text: sectionRow.item.name || ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: AppDesignTheme.textPrimary
                        font.pixelSize: AppFontSizes.s14
                        font.bold: true
                    }
                    Text {
                        width: parent.width
                        text: sectionRow.item.detail || ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        color: AppDesignTheme.textSecondary
                        font.pixelSize: AppFontSizes.s12
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: order.selectStart(sectionRow.item.key)
                }
            }
            PButton {
                id: startButton
                objectName: "plan-order-start-" + sectionRow.item.key
                anchors.verticalCenter: parent.verticalCenter
                size: PSize.Small
                text: !sectionRow.item.isStart
                icon: sectionRow.item.isStart ? "check_circle" : "play_arrow"
                label: UiTexts.tr(sectionRow.item.isStart ? "plan.start.point" : "common.set.as.start")
                onPressed: order.selectStart(sectionRow.item.key)
            }
            Row {
                id: sectionSwitch
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: UiTexts.tr("common.exclude.section.action")
                    textFormat: Text.PlainText
                    color: AppDesignTheme.textSecondary
                    font.pixelSize: AppFontSizes.s12
                }
                PInputSwitch {
                    objectName: "plan-order-filter-" + sectionRow.item.key
                    anchors.verticalCenter: parent.verticalCenter
                    value: sectionRow.item.excluded === true
                    onChanged: v => order.setSectionExcluded(sectionRow.item.key, v)
                }
            }
        }
        Rectangle {
            visible: !sectionRow.last
            width: parent.width
            height: 1
            color: AppDesignTheme.border
        }
    }
}
