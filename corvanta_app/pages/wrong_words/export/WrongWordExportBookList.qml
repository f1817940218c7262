import QtQuick
import QtQuick.Controls
import Tessera
import Corvanta.Shell
import Corvanta.WrongWords

// The word-book pane: a search field, the tag chips and one row per shown book.
Item {
    id: root

    property var pageState: null
    signal choose(string name)

    TextField {
        id: search
        objectName: "wrong-word-export-book-search"
        x: 16
        y: 8
        width: parent.width - 32
        height: 40
        placeholderText: UiTexts.tr("wrongWords.export.bookSearch.label")
        onTextEdited: if (root.pageState) root.pageState.updateSearch(text)
    }

    Flickable {
        id: chips
        anchors.top: search.bottom
        anchors.topMargin: 8
        x: 16
        width: parent.width - 32
        height: 36
        contentWidth: chipRow.width
        clip: true
        flickableDirection: Flickable.HorizontalFlick
        Row {
            id: chipRow
            spacing: 8
            Repeater {
                model: root.pageState ? root.pageState.tagFilters : []
                delegate: Rectangle {
                    required property var modelData
                    required property int index
                    objectName: "wrong-word-export-tag-" + index
                    height: 30
                    width: chipLabel.implicitWidth + 24
                    radius: 15
                    color: modelData.selected ? AppDesignTheme.withAlpha("#5D61ED", 0.16) : AppDesignTheme.surfaceMuted
                    Text {
                        id: chipLabel
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        text: parent.modelData.label
                        color: "#5D61ED"
                        font.pixelSize: AppFontSizes.s13
                        font.weight: parent.modelData.selected ? Font.DemiBold : Font.Normal
                    }
                    TapHandler { onTapped: root.pageState.toggleCorpusFilter(index) }
                }
            }
        }
    }

    ListView {
        objectName: "wrong-word-export-corpus-table"
        anchors.top: chips.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        x: 12
        width: parent.width - 24
        clip: true
        spacing: 8
        model: root.pageState ? root.pageState.books : []
        delegate: Rectangle {
            required property var modelData
            objectName: "wrong-word-export-corpus-card-" + modelData.id
            width: ListView.view.width
            height: 68
            radius: 12
            color: modelData.selected ? AppDesignTheme.withAlpha(AppDesignTheme.primary, 0.10) : AppDesignTheme.surface
            border.color: modelData.selected ? AppDesignTheme.primary : AppDesignTheme.border
            Column {
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 28
                spacing: 4
                Text {
                    width: parent.width
                    textFormat: Text.PlainText
                    text: modelData.title
                    elide: Text.ElideRight
                    font.bold: true
                    font.pixelSize: AppFontSizes.s15
                    color: AppDesignTheme.textPrimary
                }
                Text {
                    width: parent.width
                    textFormat: Text.PlainText
                    text: modelData.subtitle + (modelData.tags.length > 0 ? "   " + modelData.tags.join(" · ") : "")
                    elide: Text.ElideRight
                    font.pixelSize: AppFontSizes.s12
                    color: AppDesignTheme.textSecondary
                }
            }
            TapHandler { onTapped: root.choose(modelData.id) }
        }
        Text {
            anchors.centerIn: parent
            visible: parent.count === 0
            text: UiTexts.tr("common.noMatching.words")
            color: AppDesignTheme.textSecondary
        }
    }
}
