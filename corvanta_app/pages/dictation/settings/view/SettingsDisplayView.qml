import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Tessera
import Corvanta.Shell
import Corvanta.DictationSettings
import Corvanta.DictationVoice

// The display tab: what the practice page shows; an article section gets its own rows.
SettingsBody {
    id: root

    property DictationSettingsTabsModel model
    readonly property var v: root.model ? root.model.values : ({})
    readonly property bool focusRows: root.v.activeMode === "focus" && !root.v.listenOnly
    // Label key, hint, hint shown as written, preference key, identifier.
    readonly property var wordRows: [
        ["pageStyle.transcribe.original", "Alt/Option+O", true, "dictation_show_original", ""],
        ["common.shortcut.toggle.translation", "Alt/Option+T", true, "dictation_show_translation", ""],
        ["example.sentence.label", "common.blank.original.wordDefault", false, "dictation_show_example_sentence", "dictation-example-sentence-switch"],
        ["common.images", "Alt/Option+G", true, "dictation_show_word_image", ""],
        ["audioWaveform.diagram", "common.displays.original.soundRecordedWaveform", false, "dictation_show_audio_waveform", ""],
        ["common.shortcut.toggle.originalAfterSkip", "Alt/Option+E", true, "dictation_show_original_on_jump", ""],
        ["common.shortcut.toggle.phonetic", "Alt/Option+P", true, "dictation_show_phonetic", ""],
        ["common.shortcut.toggle.syllables", "Alt/Option+S", true, "dictation_show_syllables", ""],
        ["input.box", "Alt/Option+I", true, "dictation_show_input_box", ""],
        ["common.shortcut.toggle.diffComparison", "Alt/Option+R", true, "dictation_show_error_compare", "dictation-error-compare-switch"],
        ["character.count.hint", "Alt/Option+N", true, "dictation_show_char_hint", ""],
        ["common.shortcut.toggle.progressTimer", "progress.and.timer.operations", false, "dictation_show_progress_timer", "dictation-progress-timer-switch"]
    ]

    component OptionRow: SettingsDisplayOptionRow {
        required property var modelData
        objectName: modelData[4] !== "" ? modelData[4] : "dictation-display-" + modelData[3]
        label: UiTexts.tr(modelData[0])
        hint: modelData[1]
        hintIsKey: modelData[2]
        value: !!root.v[modelData[3]]
        onToggled: (on) => root.model.setPreference(modelData[3], on)
        trailing: modelData[3] === "dictation_show_translation" ? translationLanguages : null
    }

    Component {
        id: translationLanguages
        DictationTranslationLanguageButton {
            selectedLanguages: root.v.translationLanguages || []
            pageWidth: root.Window.width
            onSelected: (languages) => root.model.chooseTranslationLanguages(languages)
        }
    }

    ColumnLayout {
        visible: !root.v.isArticle
        Layout.fillWidth: true
        spacing: 8
        Repeater {
            model: root.v.isArticle ? [] : root.wordRows
            delegate: OptionRow {}
        }
        Item { visible: root.focusRows; implicitHeight: 24 }
        Repeater {
            model: root.focusRows && !root.v.isArticle
                   ? [["common.long.sentence.dictation", "common.shortcut.split.longSentenceHint", false, "dictation_page_long_sentence_enabled", ""]]
                     .concat(root.v.dictation_page_long_sentence_enabled
                             ? [["common.first.letter.hint", "Alt/Option+F", true, "dictation_page_long_sentence_first_letter_hint", ""]] : [])
                   : []
            delegate: OptionRow {}
        }
    }
    ArticleDisplaySettings {
        visible: !!root.v.isArticle
        Layout.fillWidth: true
        model: root.model
    }
}
