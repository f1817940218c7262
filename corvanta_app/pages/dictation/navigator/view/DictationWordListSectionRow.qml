import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessera
import Corvanta.Shell

// One section of a chapter: the tick, the name with its word count, the record time with the
// rate, the dictate and play buttons and the section menu.
Item {
    id: row

    property var row: ({})
    property bool recordOffered: false

    signal toggleRequested()
    signal actionRequested(string action)

    implicitHeight: 64

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        spacing: 8

        CheckBox {
            objectName: "dictation-section-select-" + row.row.key
            checked: row.row.ticked === true
            onToggled: row.toggleRequested()
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            RowLayout {
                spacing: 6
                UiText {
                    Layout.fillWidth: true
                    sourceText: row.row.name || ""
                    translate: false
                    elide: Text.ElideRight
                    color: row.row.running ? AppDesignTheme.primary : AppDesignTheme.textPrimary
                    font.weight: Font.DemiBold
                }
                UiText { sourceText: row.row.wordsText || ""; translate: false; color: AppDesignTheme.textMuted }
            }
            // Elided, so that a long record time never pushes the buttons and menu out of the row.
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                UiText {
                    Layout.fillWidth: true
                    sourceText: row.row.recordText || ""
                    translate: false
                    elide: Text.ElideRight
                    color: AppDesignTheme.textMuted
                }
                UiText { sourceText: row.row.rateText || ""; translate: false; color: AppDesignTheme.textSecondary }
            }
        }
        PButton {
            objectName: "dictation-section-practice-" + row.row.id
            size: PSize.Small
            severity: PSeverity.Success
            label: row.row.practiceLabel || ""
            loading: row.row.loading === true
            disabled: row.row.loading === true
            onPressed: row.actionRequested("practice")
        }
        PButton {
            objectName: "dictation-section-play-words-" + row.row.id
            size: PSize.Small
            severity: PSeverity.Help
            label: UiTexts.tr("common.play.section.words")
            loading: row.row.loading === true
            disabled: row.row.loading === true
            onPressed: row.actionRequested("listen")
        }
        AppAnchoredPopupMenu {
            objectName: "dictation-section-actions-" + row.row.id
            Layout.preferredWidth: 35
            Layout.preferredHeight: 35
            label: "sectionData.actions"
            openOnTap: true
            child: PButton { text: true; iconOnly: true; icon: "more_vert"; severity: PSeverity.Secondary }
            items: row.recordOffered ? adminEntries.entries : learnerEntries.entries
            onSelected: value => row.actionRequested(String(value))
        }
    }

    DictationSectionActionItems { id: learnerEntries; recordOffered: false }
    DictationSectionActionItems { id: adminEntries; recordOffered: true }
}
