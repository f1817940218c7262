import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.PersonalVocabulary
import Corvanta.PersonalVocabularyPage

// The learner's chapters and chapter drafts as cards. Without a search the chapters can be
// dragged (from the handle or by a long press); the drop is applied once, when the drag ends.
Column {
    id: list
    objectName: "personal-vocabulary-chapter-list"

    property var controller: null
    property bool masterPane: true
    readonly property bool searching: !!controller && controller.searchQuery !== ""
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

    spacing: 14
    leftPadding: 16
    rightPadding: 16

    function openChapter(chapterIndex) {
        if (list.masterPane)
            list.controller.openChapter(chapterIndex)
        else
            list.mobileChapterRequested(chapterIndex)
    }

    PProgressSpinner {
        objectName: "personal-vocabulary-chapter-spinner"
        visible: !list.controller || list.controller.showsLoading
        anchors.horizontalCenter: parent.horizontalCenter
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
            required property var model
            required property int index
            objectName: "personal-vocabulary-import-draft-" + model.identity
            width: list.width - 32
            title: model.name
            subtitle: UiTexts.tr("common.value.words.text", [model.wordCount])
            selectedColor: "#FF9B31"
            dragHandleLabel: UiTexts.tr("common.drag.to.reorder")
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
            width: list.width - 32
            height: Math.max(82, card.implicitHeight)
            onDragRequested: position => list.controller.chapterDragStarted(position)
            onDragReleased: scenePosition => list.controller.chapterDragEnded(list.insertionAt(scenePosition))

            Row {
                id: chipRow
                spacing: 6
                Repeater {
                    model: cardItem.model.tags
                    PTag {
                        required property var modelData
                        required property int index
                        objectName: "personal-vocabulary-chapter-tag-" + modelData + "-" + index
                        text: modelData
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
            TapHandler {
                onTapped: list.openChapter(cardItem.chapterIndex)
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
                        if (active)
                            list.controller.chapterDragStarted(cardItem.index)
                        else
                            list.controller.chapterDragEnded(list.insertionAt(lastScenePosition))
                    }
                    onCentroidChanged: if (active) lastScenePosition = centroid.scenePosition
                }
            }
        }
    }
}
