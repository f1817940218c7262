import QtQuick
import QtQuick.Controls
import Tessera
import Corvanta.Shell
import Corvanta.WrongWords
import Corvanta.ReviewPlan

// The manager tab: the day plans with their ticks and menus, and in the wide layout the opened
// plan's words (or the removed words) beside them.
Item {
    id: root
    objectName: "review-plan-manager-view"

    property var controller: null
    property bool wide: true
    property real masterPaneWidth: 375
    property Component appBar: null

    readonly property var manager: controller ? controller.manager : null
    readonly property var tiles: controller ? controller.planTiles : []
    readonly property var checkedPlans: manager ? manager.checkedPlanIds : []
    readonly property var checkedWords: manager ? manager.checkedWords : []
    readonly property string selectedId: controller && controller.detailKind === "plan" ? manager.selectedPlanId : ""

    function checkedMap(list) {
        const map = {}
        for (let i = 0; i < list.length; ++i)
            map[list[i]] = true
        return map
    }

    component PlanTile: Rectangle {
        id: tile
        required property var plan
        readonly property bool selected: root.selectedId !== "" && root.selectedId === tile.plan.id
        width: parent ? parent.width : 0
        height: 52
        radius: 8
        color: tile.selected ? Qt.rgba(AppDesignTheme.primary.r, AppDesignTheme.primary.g, AppDesignTheme.primary.b, 0.06) : "transparent"
        objectName: "review-plan-tile-" + tile.plan.id

        AppAnchoredPopupMenu {
            id: menu
            objectName: "review-plan-tile-menu-" + tile.plan.id
            anchors.fill: parent
            label: "section.actions"
            controller: AppAnchoredPopupMenuController { id: menuController }
            child: Item { width: 1; height: 1 }
            items: [
                AppPopupMenuItem { objectName: "review-plan-tile-dictate-" + tile.plan.id; value: "dictate"; icon: "edit_note"; label: UiTexts.tr("dictation.label"); severity: PSeverity.Secondary },
                AppPopupMenuItem { objectName: "review-plan-tile-edit-" + tile.plan.id; value: "edit"; icon: "edit"; label: UiTexts.tr("common.edit"); severity: PSeverity.Secondary },
                AppPopupMenuItem { objectName: "review-plan-tile-delete-" + tile.plan.id; value: "delete"; icon: "delete_outline"; label: UiTexts.tr("common.delete.section"); severity: PSeverity.Danger }
            ]
            onSelected: value => {
                if (value === "dictate")
                    root.controller.startPlanDictation(tile.plan.id)
                else if (value === "edit")
                    root.controller.openPlan(tile.plan.id, root.wide)
                else if (value === "delete")
                    root.controller.deletePlans([tile.plan.id])
            }
        }
        CheckBox {
            id: tick
            objectName: "review-plan-tile-check-" + tile.plan.id
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            checked: root.checkedPlans.indexOf(tile.plan.id) >= 0
            onToggled: root.manager.setPlanChecked(tile.plan.id, checked)
        }
        Row {
            anchors.left: tick.right
            anchors.right: menuButton.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Text {
                objectName: "review-plan-tile-name-" + tile.plan.id
                width: Math.min(implicitWidth, parent.width - count.width - 8)
                textFormat: Text.PlainText
                text: tile.plan.name
                elide: Text.ElideRight
                font.weight: Font.DemiBold
                font.pixelSize: AppFontSizes.s15
                color: tile.selected ? AppDesignTheme.primary : AppDesignTheme.textPrimary
            }
            Text {
                id: count
                textFormat: Text.PlainText
                text: tile.plan.wordCount + "/" + tile.plan.wordsNumber
                font.pixelSize: AppFontSizes.s13
                color: AppDesignTheme.textMuted
            }
        }
        PButton {
            id: menuButton
            objectName: "review-plan-tile-menu-button-" + tile.plan.id
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32
            text: true
            iconOnly: true
            icon: "more_vert"
            tooltip: "section.actions"
            Accessible.name: UiTexts.tr("section.actions")
            onPressed: menuController.open()
        }
    }

    Component {
        id: managerCard
        ReviewPlanTabCard {
            width: parent ? parent.width : 0
            selectedIndex: root.controller ? root.controller.tabIndex : 1
            onSelectTab: index => root.controller.selectTab(index)

            Loader {
                width: parent.width
                sourceComponent: root.tiles.length === 0 ? emptyCard : masterCard
            }
        }
    }

    Component {
        id: emptyCard
        Item {
            width: parent ? parent.width : 0
            height: empty.implicitHeight + 80
            PEmptyState {
                id: empty
                objectName: "review-plan-empty-hero"
                y: 40
                width: parent.width
                icon: "event_available"
                message: UiTexts.tr("reviewPlan.manager.emptyState.description")
            }
        }
    }

    Component {
        id: masterCard
        Column {
            width: parent ? parent.width : 0
            padding: 12
            spacing: 8

            Row {
                width: parent.width - 24
                spacing: 8
                PButton {
                    objectName: "review-plan-delete-checked"
                    size: PSize.Small
                    severity: PSeverity.Danger
                    icon: "delete_outline"
                    label: String(root.checkedPlans.length)
                    tooltip: UiTexts.tr("common.delete.count.format", [root.checkedPlans.length])
                    disabled: root.checkedPlans.length === 0
                    onPressed: root.controller.deleteCheckedPlans()
                }
                PButton {
                    objectName: "review-plan-removed-words"
                    size: PSize.Small
                    severity: PSeverity.Info
                    icon: "playlist_remove"
                    label: String(root.controller ? root.controller.removedWords.length : 0)
                    tooltip: UiTexts.tr("common.remove.word.value", [root.controller ? root.controller.removedWords.length : 0])
                    onPressed: root.controller.openRemovedWords(root.wide)
                }
                Item {
                    width: Math.max(0, parent.width - x - wrongButton.width)
                    height: 1
                }
                PButton {
                    id: wrongButton
                    objectName: "review-plan-wrong-words"
                    size: PSize.Small
                    severity: PSeverity.Secondary
                    icon: "chevron_right"
                    iconPos: PIconPos.Right
                    label: UiTexts.tr("common.wrong.word.text", [root.controller ? root.controller.wrongWordsCount : 0])
                    onPressed: root.controller.openWrongWords(root.wide)
                }
            }

            Repeater {
                model: root.tiles
                delegate: PlanTile {
                    required property var modelData
                    plan: modelData
                    width: parent ? parent.width - 24 : 0
                }
            }
        }
    }

    Component {
        id: detailPane
        Item {
            readonly property string kind: root.controller ? root.controller.detailKind : "none"
            ReviewPlanWordListPanel {
                id: detailPanel
                objectName: parent.kind === "removed" ? "review-plan-detail-removed-words"
                                                      : "review-plan-detail-" + root.manager.selectedPlanId
                anchors.fill: parent
                visible: parent.kind !== "none"
                words: root.controller ? root.controller.detailWords : []
                selectedWords: root.checkedMap(root.checkedWords)
                actionLabel: UiTexts.tr(parent.kind === "removed" ? "common.restore.selected" : "common.delete.selected")
                actionEnabled: root.checkedWords.length > 0
                emptyText: UiTexts.tr("common.program.does.yetActualAutomatically")
                showBorder: true
                showDividers: true
                inset: 12
                onWordSelected: (word, ticked) => root.manager.setWordChecked(word, ticked)
                onActionRequested: {
                    if (parent.kind === "removed")
                        root.controller.restoreWords(root.checkedWords)
                    else
                        root.controller.removeWords(root.checkedWords)
                }
                onPlayRequested: (entry, generation) => root.controller.playWord(entry, generation)
                Connections {
                    target: root.controller
                    function onPlayFinished(token) { detailPanel.playEnded(token) }
                }
            }
            PEmptyState {
                objectName: "review-plan-detail-prompt"
                anchors.centerIn: parent
                visible: parent.kind === "none"
                icon: "touch_app"
                message: UiTexts.tr("select.plan.to.viewWords")
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: root.wide
        sourceComponent: ReviewPlanWorkspaceView {
            tabCard: managerCard
            detail: detailPane
            detailKey: root.controller ? root.controller.detailKind + ":" + root.manager.selectedPlanId : ""
            masterPaneWidth: root.masterPaneWidth
            appBar: root.appBar
        }
    }

    Loader {
        anchors.fill: parent
        active: !root.wide
        sourceComponent: ReviewPlanFeatureResponsiveScrollView {
            Loader {
                width: parent.width
                sourceComponent: managerCard
            }
        }
    }
}
