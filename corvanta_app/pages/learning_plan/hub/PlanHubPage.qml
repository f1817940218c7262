import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.LearningPlan

// The plan hub: search, the category strip with its rings, the header with the add button, the
// tag filters, the learner's books and the online total. Everything shown comes from the model.
Rectangle {
    id: root
    objectName: "plan-hub-page"

    property var pageController: null

    color: AppDesignTheme.canvas

    PlanHubPageModel {
        id: model
        pageController: root.pageController
        onChanged: restore.restart()
    }

    Component.onCompleted: warmUp.restart()
    Component.onDestruction: if (loader.item && loader.item.flick)
                                 model.rememberScrollOffset(loader.item.flick.contentY)

    // After the frame: the catalogue's count fills in once it has loaded.
    Timer {
        id: warmUp
        interval: 0
        onTriggered: model.warmUpOnlineCatalog()
    }

    // After the frame of a build: back to where the hub was left.
    Timer {
        id: restore
        interval: 0
        onTriggered: {
            const flick = loader.item ? loader.item.flick : null
            // A narrow card's height is known once it is made; restore over the whole list.
            if (!flick || !loader.item.cardsMade)
                return
            const target = model.restoreTarget(flick.contentY,
                                               Math.max(0, flick.contentHeight - flick.height))
            if (target >= 0)
                flick.contentY = target
        }
    }

    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: model.loading ? loadingView : model.empty ? emptyView : hubView
        onLoaded: restore.restart()
    }

    Component {
        id: loadingView
        Column {
            objectName: "plan-hub-loading"
            property var flick: null
            spacing: 12
            topPadding: (height - 80) / 2
            PProgressSpinner { anchors.horizontalCenter: parent.horizontalCenter }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: UiTexts.tr("loading.page.data")
                color: AppDesignTheme.textSecondary
                font.pixelSize: AppFontSizes.s14
            }
        }
    }

    Component {
        id: emptyView
        Rectangle {
            objectName: "plan-empty-books-state"
            property var flick: null
            color: AppDesignTheme.canvas
            MouseArea {
                objectName: "empty-plan-tap-area"
                anchors.fill: parent
                onClicked: model.add()
            }
            PEmptyState {
                objectName: "plan-empty-books-hero"
                anchors.centerIn: parent
                width: Math.min(parent.width - 40, 360)
                iconCodePoint: TesseraIcons.lucideCodePoint("book-plus")
                message: UiTexts.tr("common.tap.anywhere.toAddBook")
            }
        }
    }

    Component {
        id: hubView
        Item {
            property alias flick: flick
            readonly property bool cardsMade: grid.complete

            onCardsMadeChanged: if (cardsMade) restore.restart()

            Flickable {
                id: flick
                objectName: "learning-plan-hub-scroll"
                anchors.fill: parent
                contentHeight: column.height + 40
                clip: true
                onContentYChanged: if (moving || dragging) model.rememberScrollOffset(contentY)
                onMovementEnded: model.rememberScrollOffset(contentY)

                Column {
                    id: column
                    width: Math.min(flick.width - 32, 720)
                    x: (flick.width - width) / 2
                    y: 16
                    spacing: 18

                    LearningPlanSearchField {
                        objectName: "learning-plan-search-surface"
                        width: parent.width
                        hintText: UiTexts.tr("learningPlan.planHub.bookSearch.label")
                        onChanged: function(text) { model.updateSearch(text) }
                    }

                    PlanCategoryStrip {
                        width: parent.width
                        categories: model.categories
                        selectedIndex: model.selectedCategoryIndex
                        onTapCategory: function(index) { model.tapCategory(index, root) }
                        onOpenSectionMenu: function(index) { model.selectCategory(index) }
                        onSectionAction: function(index, value) {
                            model.todaySectionAction(index, value, root)
                        }
                    }

                    Item {
                        objectName: "plan-list-header"
                        width: parent.width
                        height: 40
                        Text {
                            anchors.left: parent.left
                            anchors.right: addButton.left
                            anchors.rightMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            text: UiTexts.tr("common.my.plan")
                            color: AppDesignTheme.textPrimary
                            font.bold: true
                            font.pixelSize: AppFontSizes.s20
                            elide: Text.ElideRight
                        }
                        PlanPillButton {
                            id: addButton
                            objectName: "add-plan-action"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            maxWidth: 170
                            label: UiTexts.tr("common.add.dictionary.text")
                            onTapped: model.add()
                        }
                    }

                    LearningPlanFilterTagRow {
                        width: parent.width
                        labels: model.tagLabels
                        selectedIndexes: model.selectedTagIndexes
                        onTap: function(index) { model.toggleTag(index) }
                        colorFor: function(label) { return model.tagColor(label) }
                    }

                    LearningPlanBookGrid {
                        id: grid
                        objectName: "plan-book-grid"
                        gridKey: "plan-book-grid"
                        width: parent.width
                        horizontalMargin: 0
                        items: model.items
                        tapItem: function(index) { model.openItem(index, root) }
                    }

                    PlanTotalBar {
                        width: parent.width
                        count: model.onlineBookCount
                        onAdd: model.add()
                    }
                }
            }
        }
    }
}
