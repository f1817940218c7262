import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tessera
import Corvanta.Shell
import Corvanta.PersonalVocabulary
import Corvanta.PersonalVocabularyPage

// The learner's chapters and chapter drafts as cards. Without a search the chapters can be
// dragged (from the handle or by a long press); the drop is applied once, when the drag ends.
// Search results stand in two columns on a wide page of their own.
Grid {
    id: list
    objectName: "personal-vocabulary-chapter-list"

    property var controller: null
    property bool masterPane: true
    readonly property bool searching: !!controller && controller.searchQuery !== ""
    columns: list.searching && !list.controller.showsLoading
             ? list.controller.searchColumns(list.masterPane, list.width) : 1
    // The grid's column spacing reads -1 while it follows `spacing`.
    readonly property real cellWidth: (list.width - 32 - (list.columns - 1) * list.spacing) / list.columns
    // A card's height: its own in one column; beside another, the tallest of its row's, so the
    // cards of a row stand as one band. Rows are counted as the grid places its items.
    function cellHeight(card) {
        if (list.columns < 2)
            return card.naturalHeight
        const heights = []
        let at = -1
        for (let i = 0; i < list.children.length; ++i) {
            const child = list.children[i]
            const height = child.naturalHeight !== undefined ? child.naturalHeight : child.height
            if (!child.visible || child.width <= 0 || height <= 0)
                continue
            if (child === card)
                at = heights.length
            heights.push(height)
        }
        if (at < 0)
            return card.naturalHeight
        const first = at - at % list.columns
        return Math.max(...heights.slice(first, first + list.columns))
    }
    // The position a drag would drop at: the cards whose middle lies above the pointer.
    function insertionAt(scenePosition) {
        let position = 0
        for (let i = 0; i < chapters.count; ++i) {
            const card = chapters.itemAt(i)
            if (!card)
                continue
            const middle = card.mapToItem(null, 0, card.height / 2).y
            if (middle < scenePosition.y)
                position = i + 1
        }
        return position
    }

    signal mobileChapterRequested(int chapterIndex)

    // The scroll view the list stands in: a drag near its edges scrolls it.
    property Flickable scroller: null
    // The card being dragged, where it was grabbed and where the pointer is (scene coordinates).
    property Item draggedCard: null
    property point grabOffset: Qt.point(0, 0)
    property point dragScenePoint: Qt.point(0, 0)
    readonly property int dropPosition: list.draggedCard ? list.insertionAt(list.dragScenePoint) : -1

    function beginDrag(cardItem, scenePress) {
        const origin = cardItem.mapToItem(null, 0, 0)
        list.grabOffset = Qt.point(scenePress.x - origin.x, scenePress.y - origin.y)
        list.dragScenePoint = scenePress
        list.draggedCard = cardItem
        list.controller.chapterDragStarted(cardItem.index)
    }
    function moveDrag(scenePosition) {
        if (list.draggedCard)
            list.dragScenePoint = scenePosition
    }
    function endDrag(scenePosition) {
        if (!list.draggedCard)
            return
        list.draggedCard = null
        list.controller.chapterDragEnded(list.insertionAt(scenePosition))
    }

    spacing: 14
    leftPadding: 16
    rightPadding: 16

    function openChapter(chapterIndex) {
        if (list.masterPane)
            list.controller.openChapter(chapterIndex)
        else
            list.mobileChapterRequested(chapterIndex)
    }

    Item {
        visible: !list.controller || list.controller.showsLoading
        width: list.width - 32
        height: spinner.height
        PProgressSpinner {
            id: spinner
            objectName: "personal-vocabulary-chapter-spinner"
            anchors.horizontalCenter: parent.horizontalCenter
        }
    }

    PEmptyState {
        objectName: "personal-vocabulary-chapter-empty"
        width: list.width - 32
        visible: !!list.controller && !list.controller.showsLoading
                 && (list.controller.managerError !== ""
                     || (list.controller.chapterModel.count === 0 && list.controller.chapterDraftModel.count === 0))
        icon: "menu_book"
        message: list.controller && list.controller.managerError === "" && list.controller.chapterCount === 0
                 ? UiTexts.tr("personalVocabulary.empty.tip") : ""
        TapHandler {
            enabled: !!list.controller && list.controller.chapterCount === 0 && list.controller.managerError === ""
            onTapped: if (list.controller.ensureLogin()) list.controller.runPageAction("new_empty")
        }
    }

    Repeater {
        model: list.controller ? list.controller.chapterDraftModel : null
        delegate: PVocabularyBookCard {
            id: draftCard
            required property var model
            required property int index
            objectName: "personal-vocabulary-import-draft-" + model.identity
            readonly property real naturalHeight: draftCard.implicitHeight
            width: list.cellWidth
            height: list.cellHeight(draftCard)
            title: model.name
            subtitle: UiTexts.tr("common.value.words.text", [model.wordCount])
            selectedColor: "#FF9B31"
            dragHandleLabel: UiTexts.tr("common.drag.to.reorder")
            leading: Component {
                Rectangle {
                    width: 40; height: 40; radius: 20
                    color: Qt.rgba(1, 0.608, 0.192, 0.12)
                    Text {
                        objectName: "personal-vocabulary-import-draft-initial"
                        anchors.centerIn: parent
                        text: model.initial
                        textFormat: Text.PlainText
                        color: "#FF9B31"
                        font.bold: true
                    }
                }
            }
            tags: [PTag { text: UiTexts.tr("common.draft.status") }]
            menuItems: [
                AppPopupMenuItem { value: "delete"; icon: "delete_outline"; label: UiTexts.tr("common.delete.draft"); severity: PSeverity.Secondary }
            ]
            onMenuSelected: value => list.controller.runDraftAction(model.identity, true)
            TapHandler { onTapped: list.controller.runDraftAction(model.identity, false) }
        }
    }

    Repeater {
        id: chapters
        objectName: (list.masterPane ? "personal-chapter-reorder-list-" : "personal-chapter-reorder-sliver-")
                    + (list.controller ? list.controller.chapterReorderRevision : 0)
        model: list.controller ? list.controller.chapterModel : null
        delegate: LongPressReorderableCard {
            id: cardItem
            required property var model
            required property int index
            readonly property int chapterIndex: model.chapterIndex
            objectName: (list.masterPane ? "personal-chapter-" : "personal-chapter-mobile-") + model.identity
            reorderIndex: list.searching ? -1 : cardItem.index
            message: UiTexts.tr("common.drag.to.reorder")
            readonly property real naturalHeight: Math.max(82, content.item ? content.item.cardHeight : 0)
            width: list.cellWidth
            height: list.cellHeight(cardItem)
            onDragRequested: (position, scenePosition) => list.beginDrag(cardItem, scenePosition)
            onDragMoved: scenePosition => list.moveDrag(scenePosition)
            onDragReleased: scenePosition => list.endDrag(scenePosition)

            // The card is made in the frames after its slot: forty made in one turn held the
            // page for a long moment on opening and after every reset of the list.
            Loader {
                id: content
                anchors.fill: parent
                asynchronous: true
                sourceComponent: Item {
                    readonly property real cardHeight: card.implicitHeight
                    Row {
                        id: chipRow
                        spacing: 6
                        Repeater {
                            model: cardItem.model.tags
                            PTag {
                                required property var modelData
                                required property int index
                                readonly property color tagColor: cardItem.model.tagColors[index]
                                objectName: "personal-vocabulary-chapter-tag-" + modelData + "-" + index
                                text: modelData
                                foregroundColor: tagColor
                                backgroundColor: Qt.rgba(tagColor.r, tagColor.g, tagColor.b, 0.1)
                            }
                        }
                    }

                    PVocabularyBookCard {
                        id: card
                        objectName: "personal-vocabulary-book-card-" + cardItem.model.identity
                        anchors.fill: parent
                        title: cardItem.model.name
                        subtitle: UiTexts.tr("common.value.words.text", [cardItem.model.wordCount])
                        selected: list.masterPane && cardItem.model.selected
                        selectedColor: cardItem.model.accent
                        reorderIndex: list.searching ? undefined : cardItem.index
                        dragHandleLabel: UiTexts.tr("common.drag.to.reorder")
                        leading: Component {
                            Rectangle {
                                width: 40; height: 40; radius: 20
                                color: Qt.rgba(cardItem.model.accent.r, cardItem.model.accent.g, cardItem.model.accent.b, 0.12)
                                Text {
                                    anchors.centerIn: parent
                                    text: cardItem.model.initial
                                    textFormat: Text.PlainText
                                    color: cardItem.model.accent
                                    font.bold: true
                                }
                            }
                        }
                        tags: [chipRow]
                        menuItems: [
                            AppPopupMenuItem { objectName: "personal-chapter-menu-edit_sections"; value: "edit_sections"; icon: "edit"; label: UiTexts.tr("common.edit"); severity: PSeverity.Secondary },
                            AppPopupMenuItem { objectName: "personal-chapter-menu-rename"; value: "rename"; icon: "drive_file_rename_outline"; label: UiTexts.tr("common.rename.chapter"); severity: PSeverity.Secondary },
                            AppPopupMenuItem { objectName: "personal-chapter-menu-edit_tags"; value: "edit_tags"; icon: "sell"; label: UiTexts.tr("common.editing.label"); severity: PSeverity.Secondary },
                            AppPopupMenuDivider { height: 12; color: AppDesignTheme.surfaceMuted },
                            AppPopupMenuItem { objectName: "personal-chapter-menu-export_pdf"; value: "export_pdf"; icon: "picture_as_pdf"; label: UiTexts.tr("export.pdf"); severity: PSeverity.Secondary },
                            AppPopupMenuItem { objectName: "personal-chapter-menu-export_audio"; value: "export_audio"; icon: "audiotrack"; label: UiTexts.tr("common.exporting.audio"); severity: PSeverity.Secondary },
                            AppPopupMenuItem { objectName: "personal-chapter-menu-export"; value: "export"; icon: "file_download"; label: UiTexts.tr("common.exported.jason"); severity: PSeverity.Secondary },
                            AppPopupMenuDivider { height: 12; color: AppDesignTheme.surfaceMuted },
                            AppPopupMenuItem { objectName: "personal-chapter-menu-delete"; value: "delete"; icon: "delete_outline"; label: UiTexts.tr("common.delete"); severity: PSeverity.Secondary }
                        ]
                        onMenuSelected: value => list.controller.runChapterAction(cardItem.chapterIndex, value, list.masterPane)
                    }
                    // The card's own handle starts the drag at once.
                    Item {
                        objectName: "personal-chapter-drag-handle-" + cardItem.model.identity
                        visible: !list.searching
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        anchors.rightMargin: 25
                        anchors.bottomMargin: 10
                        width: 34
                        height: 34
                        DragHandler {
                            target: null
                            dragThreshold: 0
                            property point lastScenePosition
                            onActiveChanged: {
                                if (active) {
                                    lastScenePosition = centroid.scenePressPosition
                                    list.beginDrag(cardItem, centroid.scenePressPosition)
                                } else {
                                    list.endDrag(lastScenePosition)
                                }
                            }
                            onCentroidChanged: if (active) {
                                lastScenePosition = centroid.scenePosition
                                list.moveDrag(centroid.scenePosition)
                            }
                        }
                    }
                }
            }
            TapHandler {
                onTapped: list.openChapter(cardItem.chapterIndex)
            }
        }
    }

    // Where the dragged chapter would land (on the overlay: the column places its own children).
    Rectangle {
        objectName: "personal-vocabulary-chapter-drop-marker"
        readonly property Item anchorCard: list.dropPosition >= 0
                                           ? chapters.itemAt(Math.min(list.dropPosition, chapters.count - 1)) : null
        readonly property point anchorOrigin: {
            void list.dragScenePoint
            void (list.scroller ? list.scroller.contentY : 0)
            return anchorCard ? anchorCard.mapToItem(null, 0, 0) : Qt.point(0, 0)
        }
        parent: T.Overlay.overlay
        visible: anchorCard !== null
        x: anchorOrigin.x
        y: list.dropPosition < chapters.count ? anchorOrigin.y - 8 : anchorOrigin.y + (anchorCard ? anchorCard.height : 0) + 6
        width: anchorCard ? anchorCard.width : 0
        height: 2
        radius: 1
        color: AppDesignTheme.primary
    }

    // The lifted copy of the dragged card follows the pointer; its shadow grows as it lifts.
    Item {
        id: dragProxy
        objectName: "personal-vocabulary-chapter-drag-proxy"
        parent: T.Overlay.overlay
        visible: list.draggedCard !== null
        readonly property point listOrigin: visible ? list.mapToItem(null, 0, 0) : Qt.point(0, 0)
        x: visible ? list.draggedCard.mapToItem(null, 0, 0).x : 0
        y: list.dragScenePoint.y - list.grabOffset.y
        width: visible ? list.draggedCard.width : 0
        height: visible ? list.draggedCard.height : 0
        property real lift: visible ? 1 : 0
        Behavior on lift { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
        scale: 1 + 0.02 * lift
        PDropShadow {
            anchors.fill: snapshot
            source: snapshot
            verticalOffset: 8 * dragProxy.lift
            radius: 20 * dragProxy.lift
            samples: 41
            color: AppDesignTheme.shadow
        }
        ShaderEffectSource {
            id: snapshot
            anchors.fill: parent
            sourceItem: list.draggedCard
            live: true
            // The card leaves its place empty while its copy is lifted.
            hideSource: true
        }
    }

    // While a chapter is dragged near the scroll view's edges, the view follows.
    Timer {
        interval: 20
        repeat: true
        running: list.draggedCard !== null && list.scroller !== null
        onTriggered: {
            const view = list.scroller
            const top = view.mapToItem(null, 0, 0).y
            const step = list.controller.chapterDragScrollStep(
                dragProxy.y, dragProxy.y + dragProxy.height, top, top + view.height)
            if (step !== 0)
                view.contentY = Math.max(0, Math.min(view.contentHeight - view.height, view.contentY + step))
        }
    }
}
