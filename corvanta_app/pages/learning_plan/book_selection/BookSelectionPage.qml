import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.LearningPlan

// The book selection: search, the language row, the tag filters and the catalogue by category;
// a tap picks a book, the add button adds the picked ones.
Rectangle {
    id: root
    objectName: "book-selection-page"

    property var pageController: null
    property var onBack: null

    color: AppDesignTheme.canvas

    BookSelectionPageController {
        id: selection
        onScrollToTopRequested: list.contentY = 0
    }
    Component.onCompleted: if (root.pageController) root.pageController.bindBookSelection(selection)
    Component.onDestruction: selection.dispose()

    Column {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 16
        anchors.top: parent.top
        anchors.topMargin: 12
        spacing: 10

        Row {
            spacing: 8
            PButton {
                objectName: "book-selection-back"
                icon: "arrow_back"
                visible: root.onBack !== null
                onPressed: root.onBack()
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: UiTexts.tr("common.add.dictionary.text")
                color: AppDesignTheme.textPrimary
                font.pixelSize: AppFontSizes.s18
                font.bold: true
            }
        }

        Rectangle {
            width: parent.width
            height: 40
            radius: 20
            color: AppDesignTheme.surface
            border.color: AppDesignTheme.border
            TextInput {
                id: search
                objectName: "book-search-field"
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                verticalAlignment: TextInput.AlignVCenter
                color: AppDesignTheme.textPrimary
                font.pixelSize: AppFontSizes.s15
                clip: true
                onTextEdited: selection.handleBookSearch(text)
            }
            Text {
                anchors.fill: search
                verticalAlignment: Text.AlignVCenter
                visible: search.text === ""
                text: UiTexts.tr("learningPlan.bookSelection.bookSearch.label")
                color: AppDesignTheme.textMuted
                font.pixelSize: AppFontSizes.s15
            }
        }

        Flickable {
            objectName: "book-selection-languages"
            width: parent.width
            height: 34
            contentWidth: languageRow.width
            clip: true
            Row {
                id: languageRow
                spacing: 8
                Repeater {
                    model: selection.languages
                    delegate: FilterChip {
                        required property var modelData
                        label: modelData.label
                        selected: selection.selectedLanguage === modelData.code
                        onTapped: selection.selectLanguage(modelData.code)
                    }
                }
            }
        }

        Flow {
            objectName: "book-selection-tags"
            width: parent.width
            spacing: 8
            FilterChip {
                label: UiTexts.tr("common.all")
                selected: selection.noTagSelected
                onTapped: selection.selectAllBookTags()
            }
            FilterChip {
                label: UiTexts.tr("common.added")
                selected: selection.showAddedBooksOnly
                onTapped: selection.toggleAddedBookFilter()
            }
            Repeater {
                model: selection.tagFilters
                delegate: FilterChip {
                    required property var modelData
                    label: modelData.label
                    selected: modelData.selected
                    onTapped: selection.selectBookTag(modelData.label)
                }
            }
        }
    }

    ListView {
        id: list
        objectName: "book-selection-list"
        anchors.top: header.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: addBar.top
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        clip: true
        spacing: 16
        model: selection.sections
        delegate: Column {
            id: sectionColumn
            required property var modelData
            width: ListView.view.width
            spacing: 8
            Text {
                text: sectionColumn.modelData.category
                color: AppDesignTheme.textSecondary
                font.pixelSize: AppFontSizes.s15
                font.bold: true
            }
            Flow {
                width: parent.width
                spacing: 12
                Repeater {
                    model: sectionColumn.modelData.books
                    delegate: Rectangle {
                        id: card
                        required property var modelData
                        objectName: "book-selection-book:" + modelData.id
                        width: Math.max(150, (sectionColumn.width - 24) / 3)
                        height: 96
                        radius: 12
                        color: modelData.selected ? AppDesignTheme.primarySoft : AppDesignTheme.surface
                        border.color: modelData.selected ? AppDesignTheme.primary : AppDesignTheme.border
                        opacity: modelData.planned ? 0.6 : 1
                        Column {
                            anchors.fill: parent
                            anchors.margins: 12
                            spacing: 6
                            Text {
                                width: parent.width
                                text: card.modelData.title
                                elide: Text.ElideRight
                                color: AppDesignTheme.textPrimary
                                font.pixelSize: AppFontSizes.s15
                                font.bold: true
                            }
                            Text {
                                text: UiTexts.tr("common.value.words.text", [card.modelData.wordCount])
                                color: AppDesignTheme.textSecondary
                                font.pixelSize: AppFontSizes.s13
                            }
                        }
                        Rectangle {
                            objectName: "book-added-ribbon-" + card.modelData.id
                            visible: card.modelData.planned
                            anchors.right: parent.right
                            anchors.top: parent.top
                            anchors.margins: 8
                            width: ribbonText.implicitWidth + 12
                            height: 18
                            radius: 4
                            color: AppDesignTheme.danger
                            Text {
                                id: ribbonText
                                anchors.centerIn: parent
                                text: UiTexts.tr("common.added")
                                color: "white"
                                font.pixelSize: AppFontSizes.s13
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: selection.toggleBook(root, card.modelData.id)
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        id: addBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: selection.selectedCount > 0 ? 72 : 0
        visible: height > 0
        color: AppDesignTheme.surface
        PButton {
            objectName: "book-selection-add"
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 420)
            icon: "add"
            severity: PSeverity.Warning
            disabled: selection.isAddingBooks
            label: UiTexts.tr("common.add.to.vocabularyBook", [selection.selectedCount])
            onPressed: selection.addSelectedBooksFromQml(root)
        }
    }

    component FilterChip: Rectangle {
        id: chip
        property string label: ""
        property bool selected: false
        signal tapped()
        width: chipText.implicitWidth + 24
        height: 30
        radius: 15
        color: selected ? AppDesignTheme.primary : AppDesignTheme.surface
        border.color: selected ? AppDesignTheme.primary : AppDesignTheme.border
        Text {
            id: chipText
            anchors.centerIn: parent
            text: chip.label
            color: chip.selected ? "white" : AppDesignTheme.textPrimary
            font.pixelSize: AppFontSizes.s13
        }
        MouseArea {
            anchors.fill: parent
            onClicked: chip.tapped()
        }
    }
}
