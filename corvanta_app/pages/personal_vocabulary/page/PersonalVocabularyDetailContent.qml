import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tessera
import Corvanta.Shell
import Corvanta.DictationImages
import Corvanta.PersonalVocabularyPage

// One chapter's sections: the header with the rename button and counts, the drafts that target
// the chapter, the section cards with their covers (a reorderable grid without a search), and
// the floating add-section button.
Item {
    id: content
    objectName: "personal-vocabulary-detail-content"

    property var controller: null
    property int chapterIndex: -1
    property real windowWidth: width
    readonly property bool validChapter: !!controller && controller.revision >= 0
                                         && chapterIndex >= 0 && chapterIndex < controller.chapterCount
    // Replaced only when their content changes, so that the cards (and a menu open on one of
    // them) survive the controller's other notifications.
    property var summary: ({})
    property var tiles: []
    property var draftTiles: []
    property bool pointerOverCard: true
    // Once the first section card is made, the cards of later tiles are made at once.
    property bool cardsMade: false

    function refresh() {
        const valid = content.validChapter
        const nextSummary = valid ? content.controller.chapterSummary(content.chapterIndex) : ({})
        const nextTiles = valid ? content.controller.sectionTiles(content.chapterIndex) : []
        const nextDrafts = valid ? content.controller.sectionDraftTiles(content.chapterIndex) : []
        if (JSON.stringify(nextSummary) !== JSON.stringify(content.summary))
            content.summary = nextSummary
        if (JSON.stringify(nextTiles) !== JSON.stringify(content.tiles))
            content.tiles = nextTiles
        if (JSON.stringify(nextDrafts) !== JSON.stringify(content.draftTiles))
            content.draftTiles = nextDrafts
    }
    onValidChapterChanged: refresh()
    onChapterIndexChanged: refresh()
    Component.onCompleted: refresh()
    Connections {
        target: content.controller
        function onChanged() { content.refresh() }
    }
    readonly property bool reorderable: !!controller && controller.searchQuery === ""
    readonly property int columns: windowWidth < 600 ? 1 : (grid.width >= 720 ? 3 : 2)
    readonly property real tileWidth: (grid.width - (columns - 1) * 30) / columns
    readonly property real tileHeight: tileWidth / 1.21 * 0.5 + 132
    readonly property var order: {
        const shown = content.tiles.map(t => t.sectionIndex)
        return dragState.previewOrder.length >= 0 ? dragState.testsInSectionDragOrder(shown) : shown
    }

    // Where the dragged card was grabbed and where the pointer is now, in scene coordinates:
    // the floating copy keeps the grab point under the pointer.
    property var dragTile: null
    property point grabOffset: Qt.point(0, 0)
    property point dragScenePoint: Qt.point(0, 0)
    function startDrag(tileItem, scenePress, longPressed) {
        const origin = tileItem.mapToItem(null, 0, 0)
        content.grabOffset = Qt.point(scenePress.x - origin.x, scenePress.y - origin.y)
        content.dragScenePoint = scenePress
        content.pointerOverCard = true
        tileItem.longPressed = longPressed
        dragState.beginSectionDrag(content.order, tileItem.sectionIndex)
        if (dragState.draggedSectionIndex === tileItem.sectionIndex)
            content.dragTile = tileItem.modelData
    }

    // The look of a section card, shared by the tiles and the copy that follows a drag.
    component SectionCardFace: Rectangle {
        id: face
        property var tileData: ({})
        radius: 18
        color: AppDesignTheme.surface
        clip: true
        Image {
            id: cover
            objectName: "personal-vocabulary-section-cover"
            width: parent.width
            height: parent.height - 132
            source: face.tileData.cover ? "qrc:/" + face.tileData.cover : ""
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
        }
        // A cover that cannot be shown: the dictation's default picture, a 360 x 120 box fitted
        // into 60 % of the width and the cover's height. It takes no input.
        Item {
            objectName: "personal-vocabulary-section-cover-placeholder"
            visible: cover.status === Image.Error || cover.source.toString() === ""
            enabled: false
            width: cover.width
            height: cover.height
            DictationDefaultImageBackground {
                readonly property real fit: Math.min(parent.width * 0.6 / 360, parent.height / 120)
                width: 360
                height: 120
                anchors.centerIn: parent
                scale: fit
            }
        }
        Column {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 132
            padding: 15
            spacing: 10
            Text {
                width: parent.width - 30
                text: face.tileData.name || ""
                textFormat: Text.PlainText
                font.pixelSize: 15
                font.bold: true
                lineHeight: 1.25
                maximumLineCount: 2
                elide: Text.ElideRight
                wrapMode: Text.Wrap
                color: AppDesignTheme.textPrimary
            }
            Text {
                text: UiTexts.tr("personalVocabulary.words.count", [face.tileData.wordCount || 0])
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.weight: Font.Medium
                color: AppDesignTheme.textSecondary
            }
        }
        // The bottom row: the grip at the left, the more-actions sign at the right; neither
        // takes input of its own (the tile's handlers do).
        PIcon {
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.leftMargin: 15
            anchors.bottomMargin: 20
            width: 28
            height: 28
            glyph: "drag_indicator"
            size: 21
            color: AppDesignTheme.textSecondary
        }
        PIcon {
            objectName: "personal-vocabulary-section-more-" + (face.tileData.identity || 0)
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: 15
            anchors.bottomMargin: 20
            width: 28
            height: 28
            glyph: "more_horiz"
            size: 21
            color: AppDesignTheme.textSecondary
        }
    }

    PersonalVocabularySectionDragState {
        id: dragState
        controller: content.controller
        chapterIndex: content.chapterIndex
    }

    PEmptyState {
        anchors.centerIn: parent
        visible: !content.validChapter
        icon: "inbox"
    }

    Item {
        id: header
        visible: content.validChapter && content.windowWidth >= 600
        width: parent.width
        height: visible ? 56 : 0
        PersonalVocabularyChapterTitle {
            anchors.verticalCenter: parent.verticalCenter
            x: 20
            maximumWidth: parent.width - 40
            name: content.summary.name || ""
            sectionCount: content.summary.sectionCount || 0
            wordCount: content.summary.wordCount || 0
            onRenameRequested: content.controller.runChapterAction(content.chapterIndex, "rename", true)
        }
        Rectangle {
            visible: content.windowWidth < 1050
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: AppDesignTheme.border
        }
    }

    Column {
        id: drafts
        anchors.top: header.bottom
        anchors.topMargin: content.draftTiles.length > 0 ? 12 : 0
        x: content.windowWidth >= 1050 ? 16 : 20
        width: parent.width - 2 * x
        spacing: 14
        visible: content.validChapter
        Repeater {
            model: content.draftTiles
            Rectangle {
                required property var modelData
                objectName: "personal-vocabulary-section-draft-" + modelData.id
                width: drafts.width
                height: 64
                radius: 12
                color: Qt.rgba(1, 0.61, 0.19, 0.12)
                TapHandler { onTapped: content.controller.runDraftAction(modelData.id, false) }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 16
                    Row {
                        spacing: 8
                        Text { text: modelData.name; textFormat: Text.PlainText; font.bold: true; font.pixelSize: AppFontSizes.s14; color: AppDesignTheme.textPrimary }
                        PTag { text: UiTexts.tr("common.draft.status") }
                    }
                    Text { text: UiTexts.tr("common.unsaved.draft.wordCount", [modelData.wordCount]); textFormat: Text.PlainText; font.pixelSize: 12; color: AppDesignTheme.textSecondary }
                }
                PButton {
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "delete_outline"
                    iconOnly: true
                    text: true
                    tooltip: UiTexts.tr("common.delete.draft")
                    onPressed: content.controller.runDraftAction(modelData.id, true)
                }
            }
        }
    }

    PEmptyState {
        objectName: "personal-vocabulary-sections-empty"
        anchors.top: drafts.bottom
        anchors.topMargin: 40
        anchors.horizontalCenter: parent.horizontalCenter
        visible: content.validChapter && content.tiles.length === 0 && content.draftTiles.length === 0
        icon: "inbox"
        message: UiTexts.tr("common.tap.anywhere.toCreateSection")
        TapHandler { onTapped: addMenuController.open() }
    }

    Flickable {
        id: grid
        objectName: "personal-test-reorder-grid-" + content.chapterIndex + "-"
                    + (content.controller ? content.controller.sectionReorderRevision : 0) + "-"
                    + (content.reorderable ? "true" : "false")
        anchors.top: drafts.bottom
        anchors.topMargin: content.windowWidth >= 600 && content.windowWidth < 1050 || content.draftTiles.length > 0 ? 0 : 20
        anchors.bottom: parent.bottom
        x: content.windowWidth >= 1050 ? 16 : 20
        width: parent.width - 2 * x
        visible: content.validChapter && content.tiles.length > 0
        clip: true
        contentHeight: Math.ceil(content.tiles.length / content.columns) * (content.tileHeight + 30) + 150
        interactive: dragState.draggedSectionIndex < 0

        Repeater {
            model: content.tiles
            delegate: Item {
                id: tile
                required property var modelData
                required property int index
                readonly property int sectionIndex: modelData.sectionIndex
                readonly property int position: Math.max(0, content.order.indexOf(tile.sectionIndex))
                objectName: "personal-vocabulary-section-" + modelData.identity
                width: content.tileWidth
                height: content.tileHeight
                x: (position % content.columns) * (content.tileWidth + 30)
                y: Math.floor(position / content.columns) * (content.tileHeight + 30)
                Behavior on x { enabled: dragState.draggedSectionIndex >= 0; NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
                Behavior on y { enabled: dragState.draggedSectionIndex >= 0; NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
                opacity: dragState.draggedSectionIndex === tile.sectionIndex && tile.longPressed ? 0.28 : 1
                property bool longPressed: false

                // The first cards, each with its cover, menu of ten entries and handlers, are
                // made in the frames after their tiles: a chapter's tiles made in one turn held
                // up the page's opening. Later ones (a reorder, another chapter) come at once.
                Loader {
                    anchors.fill: parent
                    asynchronous: !content.cardsMade
                    onLoaded: content.cardsMade = true
                    sourceComponent: Component {
                        SectionCardFace {
                            id: card
                            objectName: "personal-vocabulary-section-card-" + tile.modelData.identity
                            anchors.fill: parent
                            tileData: tile.modelData
                            border.width: drop.containsDrag && dragState.draggedSectionIndex !== tile.sectionIndex ? 2 : 0
                            border.color: AppDesignTheme.primary
                            Behavior on border.width { NumberAnimation { duration: 120 } }
                            Item {
                                id: handle
                                objectName: "personal-vocabulary-section-handle-" + tile.modelData.identity
                                anchors.left: parent.left
                                anchors.bottom: parent.bottom
                                anchors.leftMargin: 15
                                anchors.bottomMargin: 20
                                width: 28
                                height: 28
                                Accessible.name: UiTexts.tr("common.drag.to.reorder")
                                HoverHandler { cursorShape: Qt.OpenHandCursor }
                                DragHandler {
                                    id: handleDrag
                                    enabled: content.reorderable
                                    target: null
                                    onActiveChanged: {
                                        if (active)
                                            content.startDrag(tile, centroid.scenePressPosition, false)
                                        else
                                            tile.endDrag()
                                    }
                                    onCentroidChanged: if (active) tile.hoverAt(centroid.scenePosition)
                                }
                            }
                            AppAnchoredPopupMenu {
                                objectName: "personal-vocabulary-section-menu-" + tile.modelData.identity
                                anchors.fill: parent
                                anchors.bottomMargin: 44
                                plainLabel: tile.modelData.name
                                openOnTap: false
                                controller: AppAnchoredPopupMenuController { id: sectionMenu }
                                child: Item { width: 1; height: 1 }
                                items: [
                                    AppPopupMenuItem { objectName: "personal-section-menu-edit_test"; value: "edit_test"; icon: "edit"; label: UiTexts.tr("common.edit"); severity: PSeverity.Secondary },
                                    AppPopupMenuItem { objectName: "personal-section-menu-dictate_test"; value: "dictate_test"; icon: "edit_note"; label: UiTexts.tr("dictation.label"); severity: PSeverity.Secondary },
                                    AppPopupMenuItem { objectName: "personal-section-menu-word_card_study"; value: "word_card_study"; icon: "style"; label: UiTexts.tr("word.card.study"); severity: PSeverity.Secondary },
                                    AppPopupMenuItem { objectName: "personal-section-menu-rename"; value: "rename"; icon: "drive_file_rename_outline"; label: UiTexts.tr("common.rename.chapter"); severity: PSeverity.Secondary },
                                    AppPopupMenuDivider { height: 16; color: AppDesignTheme.surfaceMuted },
                                    AppPopupMenuItem { objectName: "personal-section-menu-export_pdf"; value: "export_pdf"; icon: "picture_as_pdf"; label: UiTexts.tr("export.pdf"); severity: PSeverity.Secondary },
                                    AppPopupMenuItem { objectName: "personal-section-menu-export_audio"; value: "export_audio"; icon: "audiotrack"; label: UiTexts.tr("common.exporting.audio"); severity: PSeverity.Secondary },
                                    AppPopupMenuItem { objectName: "personal-section-menu-export_json"; value: "export_json"; icon: "file_download"; label: UiTexts.tr("common.exported.jason"); severity: PSeverity.Secondary },
                                    AppPopupMenuDivider { height: 16; color: AppDesignTheme.surfaceMuted },
                                    AppPopupMenuItem { objectName: "personal-section-menu-delete"; value: "delete"; icon: "delete_outline"; label: UiTexts.tr("common.delete"); severity: PSeverity.Secondary }
                                ]
                                onSelected: value => content.controller.runSectionAction(content.chapterIndex, tile.sectionIndex, value)
                            }
                            TapHandler {
                                onTapped: sectionMenu.open()
                                longPressThreshold: 0.5
                                onLongPressed: if (content.reorderable)
                                    content.startDrag(tile, point.scenePressPosition, true)
                            }
                            // After a hold the card follows the pointer until it is lifted.
                            PointHandler {
                                acceptedButtons: Qt.LeftButton
                                onPointChanged: if (active && tile.longPressed) tile.hoverAt(point.scenePosition)
                                onActiveChanged: if (!active && tile.longPressed) {
                                    tile.longPressed = false
                                    tile.endDrag()
                                }
                            }
                        }
                    }
                }
                DropArea {
                    id: drop
                    anchors.fill: parent
                }

                function hoverAt(scenePoint) {
                    content.dragScenePoint = scenePoint
                    const local = grid.contentItem.mapFromItem(null, scenePoint.x, scenePoint.y)
                    const column = Math.floor(local.x / (content.tileWidth + 30))
                    const row = Math.floor(local.y / (content.tileHeight + 30))
                    const position = row * content.columns + column
                    content.pointerOverCard = column >= 0 && column < content.columns
                                              && position >= 0 && position < content.order.length
                    if (!content.pointerOverCard)
                        return
                    dragState.previewSectionReorder(tile.sectionIndex, content.order[position])
                }
                // A drop on a card (its own place included) commits; a release outside every
                // card puts the order back.
                function endDrag() {
                    if (content.pointerOverCard)
                        dragState.finishSectionDrag(true)
                    else
                        dragState.handleSectionDragEnd(false)
                }
            }
        }
    }

    // The dragged card's lifted copy follows the pointer above everything else.
    Item {
        id: dragProxy
        objectName: "personal-vocabulary-section-drag-proxy"
        parent: T.Overlay.overlay
        visible: dragState.draggedSectionIndex >= 0 && content.dragTile !== null
        x: content.dragScenePoint.x - content.grabOffset.x
        y: content.dragScenePoint.y - content.grabOffset.y
        width: content.tileWidth
        height: content.tileHeight
        scale: 1.03
        onVisibleChanged: if (!visible) content.dragTile = null
        PDropShadow {
            anchors.fill: proxyFace
            source: proxyFace
            verticalOffset: 12
            radius: 24
            samples: 49
            color: AppDesignTheme.shadow
        }
        SectionCardFace {
            id: proxyFace
            anchors.fill: parent
            tileData: content.dragTile || ({})
        }
    }

    AppAnchoredPopupMenu {
        id: addMenu
        objectName: "personal-vocabulary-add-section-menu"
        visible: content.validChapter
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 40
        width: 60
        height: 60
        label: UiTexts.tr("common.add.section")
        openOnTap: false
        controller: AppAnchoredPopupMenuController { id: addMenuController }
        child: PButton {
            objectName: "personal-vocabulary-add-section"
            width: 60
            height: 60
            rounded: true
            raised: true
            icon: "add"
            iconOnly: true
            tooltip: UiTexts.tr("common.add.section")
            onPressed: addMenuController.open()
        }
        items: [
            AppPopupMenuItem { objectName: "personal-add-section-new_empty_section"; value: "new_empty_section"; icon: "note_add"; label: UiTexts.tr("common.new.building.small"); severity: PSeverity.Secondary },
            AppPopupMenuItem { objectName: "personal-add-section-batch_import_section_words"; value: "batch_import_section_words"; icon: "playlist_add"; label: UiTexts.tr("common.importation.words"); severity: PSeverity.Secondary },
            AppPopupMenuItem { objectName: "personal-add-section-import_section_json"; value: "import_section_json"; icon: "file_upload"; label: UiTexts.tr("common.introduction.data"); severity: PSeverity.Secondary }
        ]
        onSelected: value => content.controller.runAddSectionAction(content.chapterIndex, value)
    }
}
