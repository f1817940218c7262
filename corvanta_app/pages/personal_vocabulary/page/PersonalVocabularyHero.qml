import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.LearningPlan

// The vocabulary's header: search, title card, tag filter and the page actions.
Column {
    id: hero
    objectName: "personal-vocabulary-hero"

    property var controller: null

    spacing: 12
    padding: 16
    leftPadding: 16
    rightPadding: 16

    LearningPlanSearchField {
        objectName: "personal-vocabulary-search-surface"
        width: hero.width - 32
        hintText: UiTexts.tr("personalVocabulary.search.hint")
        onChanged: text => hero.controller.setSearchQuery(text)
    }

    Rectangle {
        objectName: "personal-vocabulary-tessera-card"
        width: hero.width - 32
        height: 84
        radius: 16
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#6C63FF" }
            GradientStop { position: 1; color: "#8E7BFF" }
        }
        Row {
            anchors.fill: parent
            anchors.margins: 16
            spacing: 12
            PIcon {
                anchors.verticalCenter: parent.verticalCenter
                glyph: "book"
                size: 32
                color: "white"
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Text {
                    text: UiTexts.tr("common.my.vocabulary")
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: AppFontSizes.s16
                    font.bold: true
                }
                Text {
                    text: UiTexts.tr("common.stay.up.accumulateMeetYourself")
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: AppFontSizes.s13
                }
            }
        }
    }

    LearningPlanFilterTagRow {
        objectName: "personal-vocabulary-tag-filters"
        height: 36
        width: hero.width - 32
        labels: hero.controller ? hero.controller.displayAvailableTagLabels : []
        selectedIndexes: {
            const out = []
            if (!hero.controller)
                return out
            const labels = hero.controller.displayAvailableTagLabels
            for (let i = 0; i < labels.length; ++i)
                if (hero.controller.revision >= 0 && hero.controller.isTagSelected(labels[i]))
                    out.push(i)
            return out
        }
        onTap: index => hero.controller.toggleTag(hero.controller.displayAvailableTagLabels[index])
        colorFor: label => hero.controller.tagColor(label)
        keyFor: label => "personal-vocabulary-tag-filter-" + label
    }

    Flow {
        objectName: "personal-vocabulary-page-actions"
        width: hero.width - 32
        spacing: 8
        PButton {
            objectName: "personal-vocabulary-deduplicate"
            severity: PSeverity.Primary
            icon: "cleaning_services"
            label: UiTexts.tr("common.weight")
            onPressed: hero.controller.runPageAction("deduplicate")
        }
        PButton {
            objectName: "personal-vocabulary-pending-wrong-words"
            severity: PSeverity.Secondary
            size: PSize.Medium
            // Counts the wrong words not yet in the vocabulary: "0 wrong" read as none at all.
            label: UiTexts.trPlural("personalVocabulary.pendingWrongWords",
                                    hero.controller ? hero.controller.pendingWrongWordCount : 0)
            disabled: !hero.controller || hero.controller.pendingWrongWordCount <= 0
            onPressed: hero.controller.openPendingWrongWords()
        }
        AppAnchoredPopupMenu {
            objectName: "personal-vocabulary-add-chapter-menu"
            label: UiTexts.tr("personalVocabulary.add.chapter")
            width: addButton.implicitWidth
            height: addButton.implicitHeight
            openOnTap: false
            controller: AppAnchoredPopupMenuController { id: addMenu }
            child: PButton {
                id: addButton
                objectName: "personal-vocabulary-add-chapter-action"
                size: PSize.Small
                severity: PSeverity.Help
                icon: "add"
                label: UiTexts.tr("personalVocabulary.add.chapter")
                onPressed: addMenu.open()
            }
            items: [
                AppPopupMenuItem { objectName: "personal-vocabulary-add-new_empty"; value: "new_empty"; icon: "note_add"; label: UiTexts.tr("common.new.empty.chapter"); severity: PSeverity.Secondary },
                AppPopupMenuItem { objectName: "personal-vocabulary-add-batch_import_words"; value: "batch_import_words"; icon: "playlist_add"; label: UiTexts.tr("common.importation.words"); severity: PSeverity.Secondary },
                AppPopupMenuItem { objectName: "personal-vocabulary-add-import_json"; value: "import_json"; icon: "file_upload"; label: UiTexts.tr("personalVocabulary.batch.import"); severity: PSeverity.Secondary }
            ]
            onSelected: value => hero.controller.runPageAction(value)
        }
    }
}
