import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.LearningPlan

// The book header and one collapsible chapter per chapter; every chapter starts collapsed and
// keeps its state across reloads.
Item {
    id: list
    objectName: "learning-plan-book-section-list"

    property var model: null
    property Item context: null
    property var expanded: ({})

    function toggle(index) {
        const next = Object.assign({}, expanded)
        if (next[index])
            delete next[index]
        else
            next[index] = true
        expanded = next
    }

    PProgressSpinner {
        objectName: "book-section-list-loading"
        anchors.centerIn: parent
        visible: list.model && list.model.state === "loading"
        size: 24
        strokeWidth: 4
    }

    AppErrorEmptyState {
        objectName: "book-section-list-failed"
        anchors.fill: parent
        visible: list.model && list.model.state === "failed"
        message: UiTexts.tr("client.list.load.failed")
        error: list.model && list.model.state === "failed" ? list.model.errorText : ""
    }

    PEmptyState {
        objectName: "book-section-list-empty"
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 360)
        visible: !list.model || list.model.state === "idle" || list.model.state === "empty"
        iconCodePoint: TesseraIcons.lucideCodePoint("book-open")
        message: UiTexts.tr("common.there.small.wordsAvailable")
    }

    Flickable {
        anchors.fill: parent
        visible: list.model && list.model.state === "ready"
        contentHeight: column.height + 40
        clip: true
        Column {
            id: column
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 12
            Row {
                spacing: 8
                PIcon { glyph: "menu_book"; size: 20; color: AppDesignTheme.primary }
                Text {
                    objectName: "book-section-list-header"
                    textFormat: Text.PlainText
                    text: list.model ? list.model.headerText : ""
                    color: AppDesignTheme.textPrimary
                    font.bold: true
                    font.pixelSize: AppFontSizes.s15
                }
            }
            Repeater {
                model: list.model ? list.model.chapters : []
                delegate: ChapterCollapsibleSection {
                    id: chapterItem
                    required property var modelData
                    objectName: "chapter-collapsible-" + modelData.index
                    width: column.width
                    chapterIndex: modelData.index
                    title: modelData.name
                    sections: modelData.sections
                    collapsed: !list.expanded[modelData.index]
                    onToggled: list.toggle(modelData.index)
                    onSectionTapped: function(sectionIndex) {
                        list.model.openSection(chapterItem.modelData.index, sectionIndex, list.context)
                    }
                }
            }
        }
    }
}
