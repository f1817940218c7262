import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.PersonalVocabulary

// One answered word: selection, number and star; the word with its play button; the typed
// text marked letter by letter; the editable translation with its translate button. A tap on
// the row moves the dictation to the word.
Item {
    id: item
    property var row: ({})
    property QtObject summary: null
    property bool translationHovered: false

    objectName: "dictation-summary-row-" + item.row.key
    implicitHeight: 48

    TapHandler { onTapped: item.summary.jumpToRow(item.row.key) }
    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: AppDesignTheme.border }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 8
        RowLayout {
            visible: item.summary.visibleColumns.indexOf("number") >= 0
            Layout.preferredWidth: 108
            spacing: 2
            CheckBox {
                checked: item.row.selected === true
                onToggled: item.summary.toggleRow(item.row.key, checked)
            }
            Text { textFormat: Text.PlainText; text: String(item.row.number); color: AppDesignTheme.textSecondary }
            PButton {
                objectName: "dictation-summary-fav-" + item.row.key
                text: true
                iconOnly: true
                size: PSize.Small
                severity: PSeverity.Secondary
                icon: "star"
                foregroundColor: item.row.personal ? "#F59E0B" : AppDesignTheme.textPrimary
                tooltip: UiTexts.tr(item.row.personal ? "common.added.to.personalVocabulary"
                                                      : "common.collections.personal.dictionary")
                onPressed: item.summary.favoriteRow(item.row.key)
            }
        }
        RowLayout {
            visible: item.summary.visibleColumns.indexOf("word") >= 0
            Layout.fillWidth: true
            Layout.preferredWidth: 3
            spacing: 4
            Text { textFormat: Text.PlainText; text: item.row.word || ""; font.bold: true; color: AppDesignTheme.textPrimary; elide: Text.ElideRight; Layout.fillWidth: true }
            PButton {
                objectName: "dictation-summary-play-" + item.row.key
                text: true
                iconOnly: true
                size: PSize.Small
                severity: PSeverity.Secondary
                icon: item.row.playing ? "graphic_eq" : "volume_up"
                onPressed: item.summary.playRow(item.row.key)
            }
        }
        Row {
            objectName: "dictation-summary-input-" + item.row.key
            visible: item.summary.visibleColumns.indexOf("input") >= 0
            Layout.fillWidth: true
            Layout.preferredWidth: 3
            clip: true
            Repeater {
                model: item.row.input || []
                delegate: Text {
                    required property var modelData
                    textFormat: Text.PlainText
                    text: modelData.text
                    font.bold: true
                    color: modelData.wrong ? "#EF4444" : AppDesignTheme.primary
                }
            }
        }
        Rectangle {
            objectName: "dictation-summary-translation-" + item.row.key
            visible: item.summary.visibleColumns.indexOf("translation") >= 0
            Layout.fillWidth: true
            Layout.preferredWidth: 4
            Layout.fillHeight: true
            color: item.translationHovered ? Qt.rgba(AppDesignTheme.primary.r, AppDesignTheme.primary.g,
                                                     AppDesignTheme.primary.b, 0.08) : "transparent"
            Behavior on color { ColorAnimation { duration: 120 } }
            HoverHandler { onHoveredChanged: item.translationHovered = hovered }
            RowLayout {
                anchors.fill: parent
                spacing: 4
                TextField {
                    Layout.fillWidth: true
                    background: null
                    text: item.row.translation || ""
                    color: AppDesignTheme.textPrimary
                    onTextEdited: item.summary.setTranslation(item.row.key, text)
                }
                PButton {
                    objectName: "dictation-summary-translate-" + item.row.key
                    text: true
                    iconOnly: true
                    size: PSize.Small
                    severity: PSeverity.Secondary
                    icon: "translate"
                    loading: item.row.translating === true
                    disabled: item.row.translating === true
                    onPressed: {
                        const languages = item.summary.translationLanguagesFor(item.row.key)
                        translationPopup.sourceLanguage = languages.sourceLanguage
                        translationPopup.targetLanguage = languages.targetLanguage
                        translationPopup.open()
                    }
                    PersonalVocabularyTranslationPopup {
                        id: translationPopup
                        objectName: "dictation-summary-translation-popup-" + item.row.key
                        confirmName: "dictation-summary-translation-confirm-" + item.row.key
                        y: parent.height
                        x: parent.width - width
                        onSelected: selection => item.summary.translateRow(item.row.key, selection)
                    }
                }
            }
        }
    }
}
